/*
 * Exercises the TweenAnimation component, which turns authored fields into a tween and ties that
 * tween to its object being enabled, disabled or destroyed. Objects are built inactive, given
 * their fields and then activated, since activation is what starts autoPlay. The tests then step
 * time and read the scale or alpha the tween writes, counting completions through onComplete.
 * Fading reaches its alpha through a finder registered in shared TweenProperties state, so the
 * fixture clears that state around a test. The last test reads the fields from JSON and checks how
 * bad values are reported.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

// Stands in for the UI's CanvasGroup: something with an alpha the tween module cannot see.
class Fader : public Component {
public:
    float alpha = 1.0f;
};

class TweenAnimationTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        // Finders are held statically, so one left by an earlier test could answer first; TearDown
        // clears them again for the same reason.
        TweenProperties::ClearFinders();
        // Returning false means the object has no alpha here, which is how the bare object below
        // ends up without a tween. The accessors keep a raw Fader pointer, so they must not be
        // called once that component is gone.
        TweenProperties::AddAlphaFinder([](GameObject* go, TweenProperties::FloatProperty& p) {
            Fader* f = go->GetComponent<Fader>();
            if (!f) return false;
            p.get = [f] { return f->alpha; };
            p.set = [f](float a) { f->alpha = a; };
            return true;
        });
    }
    void TearDown() override {
        TweenProperties::ClearFinders();
        TweenTest::TearDown();
    }

    // A scale-in from 0 to 1 over 0.5 s, set up before the object wakes.
    TweenAnimation* Popup(bool autoPlay = true) {
        GameObject* go = world.CreateObject("Popup");
        // Kept inactive while the fields are filled in: with autoPlay the tween is made on
        // activation, and would otherwise be built from default values.
        go->SetActive(false);
        auto* a = go->AddComponent<TweenAnimation>();
        a->animation = TweenAnimationType::Scale;
        a->from.value = Vector4(0.0f);
        a->to.value = Vector4(1.0f);
        a->useFrom = true;
        a->duration = 0.5f;
        a->ease = Ease::Linear;
        a->autoPlay = autoPlay;
        // The listener is added before activation, so it is in place by the time autoPlay starts
        // the tween.
        a->onComplete.Add(this, [this] { ++completions; });
        go->SetActive(true);
        return a;
    }
    float ScaleOf(TweenAnimation* a) { return a->transform->localScale().x; }

    int completions = 0;
};

}  // namespace

TEST_F(TweenAnimationTest, AutoPlayStartsOnEnableAndRestartReplays) {
    TweenAnimation* a = Popup();
    EXPECT_EQ(ScaleOf(a), 0.0f) << "starts at `from` at once";
    Frames(1, 0.25f);
    EXPECT_EQ(ScaleOf(a), 0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(ScaleOf(a), 1.0f);
    EXPECT_EQ(completions, 1);
    Frames(4, 0.25f);
    EXPECT_EQ(completions, 1);

    // The jump back to `from` happens inside the call, so the scale reads 0 before a frame has
    // run.
    a->DORestart();
    EXPECT_EQ(ScaleOf(a), 0.0f);
    Frames(2, 0.25f);
    EXPECT_EQ(ScaleOf(a), 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenAnimationTest, PlayForwardBackwardsPauseCompleteAndRewind) {
    TweenAnimation* a = Popup(false);
    // The scale is still the default 1 although useFrom is set: `from` is not applied until
    // something plays the tween.
    EXPECT_EQ(ScaleOf(a), 1.0f) << "without autoPlay nothing happens on enable";
    a->DOPlayForward();
    Frames(1, 0.25f);
    EXPECT_EQ(ScaleOf(a), 0.5f);
    a->DOPause();
    Frames(3, 0.25f);
    EXPECT_EQ(ScaleOf(a), 0.5f);
    // Playing on after the pause continues from 0.25 s rather than starting over, so one more step
    // of 0.25 s finishes it.
    a->DOPlayForward();
    Frames(1, 0.25f);
    EXPECT_EQ(ScaleOf(a), 1.0f);
    EXPECT_EQ(completions, 1);

    a->DOPlayBackwards();
    Frames(1, 0.25f);
    EXPECT_EQ(ScaleOf(a), 0.5f);
    // Three steps are 0.75 s where 0.25 s is left, so this also checks that running backwards
    // stops at the start value.
    Frames(3, 0.25f);
    EXPECT_EQ(ScaleOf(a), 0.0f);
    EXPECT_EQ(completions, 1) << "playing back to the start raises nothing";

    // Completing from the start position jumps to the end and counts as a completion, which brings
    // the total to 2.
    a->DOComplete();
    EXPECT_EQ(ScaleOf(a), 1.0f);
    EXPECT_EQ(completions, 2);
    a->DORewind();
    EXPECT_EQ(ScaleOf(a), 0.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(ScaleOf(a), 0.0f) << "rewound is paused";
}

TEST_F(TweenAnimationTest, DisablingPausesAndEnablingRestarts) {
    TweenAnimation* a = Popup();
    Frames(1, 0.25f);
    a->gameObject->SetActive(false);
    Frames(4, 0.25f);
    // A second passed while disabled, yet the scale stays at the value of the 0.25 s already
    // played.
    EXPECT_EQ(ScaleOf(a), 0.5f);
    a->gameObject->SetActive(true);
    EXPECT_EQ(ScaleOf(a), 0.0f);
    // The two steps cover the full 0.5 s from the new start. The interrupted first run raised no
    // completion, so the count is 1.
    Frames(2, 0.25f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenAnimationTest, DestroyingTheObjectKillsItsTween) {
    TweenAnimation* a = Popup();
    // The handle is copied out first because the component is freed with its object, while the
    // handle can still be asked whether its tween lives.
    Tween t = a->tween();
    ASSERT_TRUE(t.IsActive());
    world.Destroy(a->gameObject);
    // Destroy is deferred, so a frame has to pass before the tween is gone.
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenAnimationTest, FadeGoesThroughTheRegisteredFinder) {
    GameObject* go = world.CreateObject("Hint");
    go->SetActive(false);
    Fader* f = go->AddComponent<Fader>();
    auto* a = go->AddComponent<TweenAnimation>();
    a->animation = TweenAnimationType::Fade;
    // useFrom is left unset, so the fade starts from the Fader's current alpha of 1. Two yoyo
    // loops of 0.5 s take it to 0 and back to 1 after 1 s.
    a->to.value = Vector4(0.0f);
    a->duration = 0.5f;
    a->ease = Ease::Linear;
    a->loops = 2;
    a->loopType = LoopType::Yoyo;
    go->SetActive(true);
    Frames(1, 0.25f);
    EXPECT_EQ(f->alpha, 0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(f->alpha, 0.0f);
    Frames(2, 0.25f);
    EXPECT_EQ(f->alpha, 1.0f);

    // Nothing to fade: a warning, no tween, no crash.
    GameObject* bare = world.CreateObject("Bare");
    bare->SetActive(false);
    auto* b = bare->AddComponent<TweenAnimation>();
    b->animation = TweenAnimationType::Fade;
    bare->SetActive(true);
    EXPECT_FALSE(b->tween().IsActive());
    // With no tween behind the component, this call has to do nothing.
    b->DOComplete();
    EXPECT_FALSE(Tweens::Fade(bare, 0.0f, 1.0f).IsActive());
}

TEST_F(TweenAnimationTest, AuthoredFieldsReadByNameAndBadOnesAreRefusedWithTheirPath) {
    RegisterTweenComponents();
    const TypeInfo* info = TypeRegistry::Find("TweenAnimation");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(dynamic_cast<TweenAnimation*>(info->create().get()), nullptr);

    const Json good = Json::parse(R"({"animation": "LocalRotate", "from": 0.5, "to": [0, 0, 360], "useFrom": true,
        "duration": 0.3, "delay": 0.1, "ease": "OutBack", "loops": -1, "loopType": "Yoyo",
        "isRelative": true, "autoPlay": false, "ignoreTimeScale": true})");
    TweenAnimation a;
    Reflector r = Reflector::Reader(good, ReadContext{"templates/Arrow.json", "/components/1", nullptr, nullptr});
    a.Reflect(r);
    r.CheckAllUsed({});
    EXPECT_EQ(a.animation, TweenAnimationType::LocalRotate);
    // A single number fills all four components.
    EXPECT_EQ(a.from.value, Vector4(0.5f));
    // Three numbers leave w at 1, so a colour written as RGB would be opaque.
    EXPECT_EQ(a.to.value, Vector4(0, 0, 360, 1));
    EXPECT_EQ(a.ease, Ease::OutBack);
    EXPECT_EQ(a.loops, -1);
    EXPECT_EQ(a.loopType, LoopType::Yoyo);
    EXPECT_TRUE(a.useFrom && a.isRelative && a.ignoreTimeScale && !a.autoPlay);

    struct BadCase {
        const char* json;
        const char* path;
        const char* says;
    };
    // Paths are the component's own path plus the field name, and `says` is a fragment searched
    // for in the message, so its wording may change around that fragment.
    const BadCase bad[] = {
        {R"({"ease": "OutBounceish"})", "/components/1/ease", "unknown ease \"OutBounceish\""},
        {R"({"ease": 3})", "/components/1/ease", "name of an ease"},
        {R"({"to": [1]})", "/components/1/to", "2 to 4 numbers"},
        {R"({"to": "red"})", "/components/1/to", "#RRGGBB"},
        {R"({"loopType": "PingPong"})", "/components/1/loopType", "unknown value"},
        {R"({"animation": "Wobble"})", "/components/1/animation", "unknown value"},
    };
    for (const BadCase& c : bad) {
        TweenAnimation t;
        const Json j = Json::parse(c.json);
        Reflector br = Reflector::Reader(j, ReadContext{"templates/Arrow.json", "/components/1", nullptr, nullptr});
        try {
            t.Reflect(br);
            // Reached when Reflect returns normally, so a bad value that is silently accepted
            // fails the test.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, "templates/Arrow.json");
            EXPECT_EQ(e.jsonPath, c.path) << c.json;
            EXPECT_NE(e.problem.find(c.says), std::string::npos) << e.what();
        }
    }
}
