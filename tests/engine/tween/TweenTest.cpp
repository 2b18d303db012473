/*
 * Checks single tweens from creation to their end: a table runs the factories against the
 * available eases, and separate tests cover delays, time scale, loops, callbacks, killing, lost
 * targets and handle reuse. Tests create tweens through Tweens, advance them with the fixture's
 * Frames, and read the result from a Transform, a Probe or captured locals. Callbacks capture
 * those locals by reference, so a tween must be finished or no longer stepped before they go out
 * of scope. The order of creation matters where several tweens fall due in one step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

// Lets rotations share the table's exact Vector4 comparison. q and -q are the same rotation but
// compare unequal, so a tween must also end on the expected sign.
Vector4 Pack(Quaternion q) { return Vector4(q.x, q.y, q.z, q.w); }

// What a value tween writes to, and where a getter reads its start from.
struct Probe {
    // The components differ so that a setter touching the wrong one is noticed: ValueFloat writes
    // x and must leave 0.5, 0.75 and 1 alone.
    Vector4 value{0.25f, 0.5f, 0.75f, 1.0f};
};

// Plain function pointers, so the table's lambdas cannot capture and receive the transform and
// probe as arguments. `make` keeps a reference to the probe inside the tween, which means the
// probe has to outlive it.
struct FactoryCase {
    const char* name;
    Tween (*make)(Transform* t, Probe& p, float duration);
    Vector4 (*read)(Transform* t, const Probe& p);
    Vector4 end;
};

// Declared ahead of kFactories because namespace-scope variables in one file are initialised in
// order and the table computes end rotations from it.
const Vector3 kEuler(20.0f, -75.0f, 130.0f);

// `end` is laid out as the matching `read` packs it: vectors carry 0 in w, rotations are
// normalised quaternions, and probe cases list the untouched components too.
const FactoryCase kFactories[] = {
    {"Move", [](Transform* t, Probe&, float d) { return Tweens::Move(t, {4, -2, 0.5f}, d); },
     [](Transform* t, const Probe&) { return Vector4(t->position(), 0); }, {4, -2, 0.5f, 0}},
    {"MoveLocal", [](Transform* t, Probe&, float d) { return Tweens::MoveLocal(t, {-3, 7, 1}, d); },
     [](Transform* t, const Probe&) { return Vector4(t->localPosition(), 0); }, {-3, 7, 1, 0}},
    {"Scale", [](Transform* t, Probe&, float d) { return Tweens::Scale(t, {2, 0.5f, 3}, d); },
     [](Transform* t, const Probe&) { return Vector4(t->localScale(), 0); }, {2, 0.5f, 3, 0}},
    {"ScaleUniform", [](Transform* t, Probe&, float d) { return Tweens::Scale(t, 1.7f, d); },
     [](Transform* t, const Probe&) { return Vector4(t->localScale(), 0); }, {1.7f, 1.7f, 1.7f, 0}},
    {"Jump", [](Transform* t, Probe&, float d) { return Tweens::Jump(t, {5, 0.3f, -1}, 2.0f, 3, d); },
     [](Transform* t, const Probe&) { return Vector4(t->position(), 0); }, {5, 0.3f, -1, 0}},
    {"Rotate", [](Transform* t, Probe&, float d) { return Tweens::Rotate(t, kEuler, d); },
     [](Transform* t, const Probe&) { return Pack(t->rotation()); }, Pack(glm::normalize(Euler(kEuler)))},
    {"RotateBeyond360",
     [](Transform* t, Probe&, float d) { return Tweens::Rotate(t, kEuler, d, RotateMode::FastBeyond360); },
     [](Transform* t, const Probe&) { return Pack(t->rotation()); }, Pack(glm::normalize(Euler(kEuler)))},
    {"RotateLocal", [](Transform* t, Probe&, float d) { return Tweens::RotateLocal(t, kEuler, d); },
     [](Transform* t, const Probe&) { return Pack(t->localRotation()); }, Pack(glm::normalize(Euler(kEuler)))},
    {"RotateQuaternion",
     [](Transform* t, Probe&, float d) { return Tweens::RotateQuaternion(t, Euler(kEuler), d); },
     [](Transform* t, const Probe&) { return Pack(t->rotation()); }, Pack(glm::normalize(Euler(kEuler)))},
    {"ValueFloat",
     [](Transform*, Probe& p, float d) { return Tweens::Value(3.0f, 7.0f, d, [&p](float v) { p.value.x = v; }); },
     [](Transform*, const Probe& p) { return p.value; }, {7.0f, 0.5f, 0.75f, 1.0f}},
    {"ValueVector",
     [](Transform*, Probe& p, float d) {
         // The setter puts 9 in w where the probe starts with 1, so the expected w of 9 shows that
         // the setter ran.
         return Tweens::Value(Vector3(1, 2, 3), Vector3(-1, 0.1f, 9), d, [&p](Vector3 v) { p.value = Vector4(v, 9); });
     },
     [](Transform*, const Probe& p) { return p.value; }, {-1, 0.1f, 9, 9}},
    {"ValueColor",
     [](Transform*, Probe& p, float d) {
         return Tweens::Value(Color(1, 0, 0, 1), Color(0.2f, 0.9f, 0.4f, 0.3f), d, [&p](Color c) { p.value = c; });
     },
     [](Transform*, const Probe& p) { return p.value; }, {0.2f, 0.9f, 0.4f, 0.3f}},
    {"ToFloat",
     [](Transform*, Probe& p, float d) {
         // The start comes from the getter, here 0.5, and the tween goes down to 0.1.
         return Tweens::To([&p] { return p.value.y; }, [&p](float v) { p.value.y = v; }, 0.1f, d);
     },
     [](Transform*, const Probe& p) { return p.value; }, {0.25f, 0.1f, 0.75f, 1.0f}},
    {"ToColor",
     [](Transform*, Probe& p, float d) {
         return Tweens::To([&p] { return Color(p.value); }, [&p](Color c) { p.value = c; }, Color(1, 1, 0, 0), d);
     },
     [](Transform*, const Probe& p) { return p.value; }, {1, 1, 0, 0}},
};

}  // namespace

TEST_F(TweenTest, EveryFactoryLandsExactlyOnItsEndValueAtItsDurationWithEveryEase) {
    const float duration = 0.5f;  // 30 frames of 1/60 s
    for (const FactoryCase& c : kFactories) {
        for (int e = 0; e < EaseCount; ++e) {
            const Ease ease = static_cast<Ease>(e);
            const std::string label = std::string(c.name) + " / " + EaseName(ease);
            Transform* t = Make("Box", {1, 2, 3});
            // The box starts turned and away from the origin, so the transform cases have a real
            // distance to cover and an untouched transform cannot pass.
            t->SetRotation(Euler({0, 30, 0}));
            Probe probe;
            int completions = 0;
            // -99 is not an end value in the table, so a callback that did not run, or read too
            // early, shows up in the comparison.
            Vector4 atCompletion(-99.0f);
            Tween tw = c.make(t, probe, duration).SetEase(ease).OnComplete([&] {
                ++completions;
                atCompletion = c.read(t, probe);
            });
            // One frame short of the duration. Thirty additions of 1/60 in float need not sum to
            // exactly 0.5, yet the tween must be alive after 29 frames and finished after 30.
            Frames(29);
            EXPECT_TRUE(tw.IsActive()) << label << ": finished early";
            EXPECT_EQ(completions, 0) << label;
            Frames(1);
            // Exact equality is intended: the last step has to leave the end value itself, not an
            // eased interpolation that comes close to it.
            EXPECT_EQ(c.read(t, probe), c.end) << label;
            EXPECT_EQ(atCompletion, c.end) << label << ": OnComplete ran before the final value was applied";
            EXPECT_EQ(completions, 1) << label;
            EXPECT_FALSE(tw.IsActive()) << label;
            Frames(3);
            EXPECT_EQ(completions, 1) << label;
            EXPECT_EQ(c.read(t, probe), c.end) << label << ": moved after completing";
            // Removes the box before its pointer and the probe go out of scope, so the next
            // combination starts from a fresh object.
            world.DestroyImmediate(t->gameObject());
        }
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Transform* t = Make("Box", {0, 0, 0});
    Tween tw = Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(3, 0.1f);
    EXPECT_EQ(t->position(), Vector3(0, 0, 0)) << "moved during its delay";
    t->SetPosition({4, 0, 0});  // something else moves it before the tween starts
    // 0.3 s were already spent, so 1.0 s have now passed: 0.5 s of delay and 0.5 s of tween. From
    // 4 to 10, halfway is 7.
    Frames(7, 0.1f);            // 0.5 s into the tween itself
    EXPECT_NEAR(t->position().x, 7.0f, 1e-4f) << "halfway from where it was when the delay ended";
    Frames(5, 0.1f);
    EXPECT_EQ(t->position(), Vector3(10, 0, 0));
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroWhileUnscaledOnesRun) {
    // -1 is outside both ranges, which tells a setter that has not run apart from one that wrote
    // the start value.
    float scaled = -1.0f, unscaled = -1.0f;
    int scaledDone = 0, unscaledDone = 0;
    Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).OnComplete([&] { ++scaledDone; });
    Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; })
        .SetUpdate(true)
        .OnComplete([&] { ++unscaledDone; });
    Time::timeScale = 0.0f;
    Frames(60);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDone, 1);
    // 0 rather than -1: the start value was written although no scaled time passed.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(scaledDone, 0);
    Time::timeScale = 2.0f;  // twice as fast: 15 frames cover 0.5 s
    Frames(14);
    EXPECT_EQ(scaledDone, 0);
    Frames(1);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct LoopCase {
        LoopType type;
        std::vector<float> expected;  // after each 0.25 s step of a 1 s, two-loop, linear 0 -> 1
    };
    // At 1.0 s, the fourth sample, Restart already shows the second loop's 0, while Yoyo shows the
    // peak of 1. The last Restart sample keeps 1 because no loop follows.
    const LoopCase cases[] = {
        {LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
    };
    for (const LoopCase& c : cases) {
        float v = -1.0f;
        int done = 0;
        Tween tw = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
                       .SetEase(Ease::Linear)
                       .SetLoops(2, c.type)
                       .OnComplete([&] { ++done; });
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Checked before stepping, so a completion at the end of the first loop would be
            // caught; OnComplete belongs to the last loop.
            EXPECT_EQ(done, 0) << "step " << i;
            Frames(1, 0.25f);
            EXPECT_FLOAT_EQ(v, c.expected[i]) << (c.type == LoopType::Yoyo ? "yoyo" : "restart") << " step " << i;
        }
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Transform* t = Make();
    int done = 0;
    Tween tw = Tweens::Scale(t, 2.0f, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
    // 600 frames are 10 s, or about 50 passes of 0.2 s.
    Frames(600);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(done, 0);
    // An endless tween has no natural end, yet killing it with `true` still runs OnComplete once.
    tw.Kill(true);
    EXPECT_EQ(done, 1) << "killing with complete runs OnComplete";
}

TEST_F(TweenTest, JumpHopsAndLandsOnTarget) {
    Transform* t = Make("Frog", {0, 0, 0});
    Tween tw = Tweens::Jump(t, {8, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    // Two hops share 1 s, so one lasts 0.5 s and peaks at 0.25 s and 0.75 s with height 2. x runs
    // evenly, 8 x 0.25 = 2 a step.
    const Vector3 expected[] = {{2, 2, 0}, {4, 0, 0}, {6, 2, 0}, {8, 0, 0}};  // peaks between landings
    for (const Vector3& e : expected) {
        Frames(1, 0.25f);
        EXPECT_NEAR(t->position().x, e.x, 1e-5f);
        EXPECT_NEAR(t->position().y, e.y, 1e-5f);
    }
    EXPECT_EQ(t->position(), Vector3(8, 0, 0));
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, RelativeTweensAddToTheStartValue) {
    Transform* t = Make("Box", {1, 1, 0});
    // The end is the start plus the given offset: {1, 1, 0} + {2, 0, 0} = {3, 1, 0}.
    Tweens::Move(t, {2, 0, 0}, 0.1f).SetRelative();
    Tweens::Rotate(t, {0, 0, 360}, 0.1f).SetRelative().SetEase(Ease::Linear);
    Frames(3, 0.05f);
    EXPECT_EQ(t->position(), Vector3(3, 1, 0));
    // A relative whole turn goes round rather than standing still.
    t->SetRotation(Quaternion(1, 0, 0, 0));
    // The start and end orientations are the same, so interpolating between quaternions would not
    // move at all. Reading 180 degrees halfway shows that the angle itself is tweened.
    Tween spin = Tweens::Rotate(t, {0, 0, 360}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(1, 0.5f);
    EXPECT_NEAR(t->eulerAngles().z, 180.0f, 1e-3f);
    Frames(1, 0.5f);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, CompletionsRunOnceEachAfterUpdatesInCreationOrder) {
    std::vector<std::string> log;
    Tweens::Value(0.0f, 1.0f, 0.1f, [](float) {})
        .OnUpdate([&] { log.push_back("a update"); })
        .OnComplete([&] { log.push_back("a done"); });
    // Placed between the other two and due at the same 0.1 s, so the log reveals whether delayed
    // calls keep their place in creation order.
    Tweens::DelayedCall(0.1f, [&] { log.push_back("b call"); });
    Tweens::Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] { log.push_back("c done"); });
    Frames(1, 0.1f);
    // Half a second more in which a second firing would add to the log.
    Frames(5, 0.1f);
    const std::vector<std::string> expected = {"a update", "a done", "b call", "c done"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensThemselvesIncluded) {
    float a = 0.0f, b = 0.0f, late = 0.0f;
    int aUpdates = 0, bDone = 0, lateDone = 0;
    // Declared before the tweens are made because the callbacks capture these handles by reference
    // and use them to reach their own tween.
    Tween ta, tb;
    // A kills itself from its own update halfway.
    ta = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnUpdate([&] {
        // Five updates of 0.1 s bring A to 0.5 s. The kill happens while A is being stepped, so
        // the manager has to cope with its current tween dying.
        if (++aUpdates == 5) ta.Kill();
    });
    // B completes and kills C (due the same frame, later in the list) and starts a new tween.
    tb = Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { b = v; });
    int cDone = 0;
    Tween tc = Tweens::DelayedCall(0.2f, [&] { ++cDone; });
    tb.OnComplete([&] {
        ++bDone;
        tc.Kill();
        tb.Kill();  // already completing: harmless
        // Creating a tween here adds to the manager in the middle of a step. The newcomer waits
        // for the next one, so `late` is still 0 after this frame.
        Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { late = v; }).OnComplete([&] { ++lateDone; });
    });
    Frames(2, 0.1f);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(cDone, 0) << "killed by an earlier callback in the same step";
    EXPECT_EQ(late, 0.0f) << "a tween made in a callback first moves in the next step";
    // Ten steps give A time to reach its fifth update and would take it to its end at 1 s had it
    // lived; the late tween needs two.
    Frames(10, 0.1f);
    EXPECT_EQ(aUpdates, 5) << "no update after killing itself";
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(lateDone, 1);
    EXPECT_EQ(late, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    // Its address alone serves as the target, showing that a target need not be a scene object.
    int tag = 0;
    int completions = 0;
    Tweens::Move(a, {5, 0, 0}, 1.0f);
    Tweens::Scale(a, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween other = Tweens::Move(b, {5, 0, 0}, 1.0f);
    Tween tagged = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(&tag);
    Frames(6, 0.05f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Kill returns how many tweens it ended: the move and the scale. One of them has an
    // OnComplete, so `completions` is 1.
    EXPECT_EQ(Tweens::Kill(a, true), 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->localScale(), Vector3(3.0f)) << "completed, not just stopped";
    EXPECT_EQ(a->position(), Vector3(5, 0, 0));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    // Without the second argument tweens stop where they are and do not jump to the end.
    EXPECT_EQ(Tweens::Kill(&tag), 1);
    EXPECT_FALSE(tagged.IsActive());
    EXPECT_TRUE(other.IsActive());
    const Vector3 bAt = b->position();
    EXPECT_EQ(Tweens::Kill(b), 1);
    Frames(3);
    EXPECT_EQ(b->position(), bAt) << "killed without completing stays where it was";
}

TEST_F(TweenTest, DestroyedTargetsStopTheirTweensWithoutTouchingThem) {
    // One destroyed the usual way (stops in the next step, freed at the end of that frame), one
    // freed at once, one a child whose parent goes, one linked value tween.
    Transform* deferred = Make("Deferred");
    Transform* immediate = Make("Immediate");
    Transform* parent = Make("Parent");
    Transform* child = world.CreateObject("Child", parent)->transform();
    float linkedValue = 0.0f;
    int updates = 0;
    Tween t1 = Tweens::Move(deferred, {9, 9, 9}, 1.0f).OnUpdate([&] { ++updates; });
    Tween t2 = Tweens::Scale(immediate, 4.0f, 1.0f).OnUpdate([&] { ++updates; });
    Tween t3 = Tweens::Rotate(child, {0, 90, 0}, 1.0f).OnUpdate([&] { ++updates; });
    Tween t4 = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { linkedValue = v; }).SetLink(immediate->gameObject());
    Frames(2);
    // Two frames times three tweens with OnUpdate make 6; the linked value tween has no such
    // callback.
    EXPECT_EQ(updates, 6);
    world.Destroy(deferred->gameObject());
    // Freed inside the call, so t2 and t4 must be dead before another frame runs. The deferred
    // objects are not checked until frames have passed.
    world.DestroyImmediate(immediate->gameObject());
    world.Destroy(parent->gameObject());
    EXPECT_FALSE(t2.IsActive());
    EXPECT_FALSE(t4.IsActive());
    const float frozen = linkedValue;
    // Ten frames let the deferred destruction take effect. The count staying at 6 means their
    // tweens were dropped before an update, including the child's, whose parent was the one
    // destroyed.
    Frames(10);
    EXPECT_EQ(updates, 6) << "a tween stepped a destroyed target";
    EXPECT_FALSE(t1.IsActive());
    EXPECT_FALSE(t3.IsActive());
    EXPECT_EQ(linkedValue, frozen);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A pooled object going back (or out again) starts a new life: what its last life had running
// must not move it, nor call back into it.
TEST_F(TweenTest, ANewLifeFromAPoolEndsTheTweensOfTheLastOne) {
    Transform* guy = Make("Guy");
    Transform* bone = world.CreateObject("Bone", guy)->transform();
    bool called = false;
    Tween move = Tweens::Move(bone, {5, 0, 0}, 1.0f);
    Tween linked = Tweens::DelayedCall(0.5f, [&] { called = true; }).SetLink(guy->gameObject());
    Frames(2);
    // Called on the parent: it must also end the move on the child bone and the call linked to the
    // parent object.
    world.Renew(guy->gameObject());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    const Vector3 at = bone->position();
    // 60 frames are 1 s, enough for the 0.5 s call to have fired and the move to have finished if
    // either had survived.
    Frames(60);
    EXPECT_EQ(bone->position(), at);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, ATargetFreedInsideACallbackIsSafe) {
    Transform* victim = Make("Victim");
    Tween moving = Tweens::Move(victim, {3, 0, 0}, 1.0f);
    // The move was created first and is still running when this call falls due, so its target is
    // freed while the manager is in the middle of a step.
    Tweens::DelayedCall(0.1f, [&] { world.DestroyImmediate(victim->gameObject()); });
    Frames(20);
    EXPECT_FALSE(moving.IsActive());
}

TEST_F(TweenTest, DelayedCallFiresOnceWhenItsDelayIsUp) {
    int scaled = 0, unscaled = 0;
    Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    // The third argument selects unscaled time; at a time scale of 1 both calls fire in the same
    // step.
    Tweens::DelayedCall(0.5f, [&] { ++unscaled; }, true);
    Frames(4, 0.1f);
    EXPECT_EQ(scaled + unscaled, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
    Frames(10, 0.1f);
    EXPECT_EQ(scaled, 1);

    scaled = unscaled = 0;
    // Time stands still for the first call, while five frames of 0.1 s take the second past its
    // 0.2 s.
    Time::timeScale = 0.0f;
    Tweens::DelayedCall(0.2f, [&] { ++scaled; });
    Tweens::DelayedCall(0.2f, [&] { ++unscaled; }, true);
    Frames(5, 0.1f);
    EXPECT_EQ(scaled, 0) << "waits in game time";
    EXPECT_EQ(unscaled, 1) << "waits in real time";
}

TEST_F(TweenTest, PauseRewindRestartAndBackwards) {
    float v = -1.0f;
    int done = 0;
    Tween tw = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
                   .SetEase(Ease::Linear)
                   .SetAutoKill(false)
                   .OnComplete([&] { ++done; });
    Frames(2, 0.25f);
    EXPECT_EQ(v, 0.5f);
    tw.Pause();
    // A full second passes while paused, longer than the half that remains, so a clock still
    // running would show.
    Frames(4, 0.25f);
    EXPECT_EQ(v, 0.5f);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    Frames(2, 0.25f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(tw.IsActive()) << "kept alive without auto-kill";
    EXPECT_TRUE(tw.IsComplete());
    tw.PlayBackwards();
    Frames(1, 0.25f);
    EXPECT_EQ(v, 0.75f);
    // 0.75 is left and the steps cover 1.25 s, so the tween must stop at 0 and pause there.
    Frames(5, 0.25f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_EQ(done, 1) << "reaching the start is not a completion";
    // Starts from 0 and plays forward even though the tween last ran backwards; four steps make
    // the full second and a second completion.
    tw.Restart();
    Frames(4, 0.25f);
    EXPECT_EQ(done, 2);
    tw.Rewind();
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(tw.IsPlaying());
}

TEST_F(TweenTest, DeadHandlesAreInertEvenAfterTheirRecordIsReused) {
    float first = 0.0f, second = 0.0f;
    Tween old = Tweens::Value(0.0f, 1.0f, 0.1f, [&](float v) { first = v; });
    Frames(10);
    ASSERT_FALSE(old.IsActive());
    // May be given the record `old` used, so the three calls through `old` must be recognised as
    // stale and leave this tween alone.
    Tween fresh = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { second = v; }).SetEase(Ease::Linear);
    old.Pause();
    old.SetEase(Ease::InExpo);
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    // Had SetEase reached the new tween, InExpo would give a value far below 0.5 at halfway; Pause
    // would have held it back.
    Frames(1, 0.5f);
    EXPECT_EQ(second, 0.5f);
}

TEST_F(TweenTest, SetFromShowsTheStartValueAtOnce) {
    Transform* t = Make("Popup", {0, 0, 0});
    t->SetLocalScale(Vector3(1.0f));
    // The scale already equals the target of 1, so without SetFrom there would be no visible
    // change.
    Tween tw = Tweens::Scale(t, 1.0f, 0.3f).SetFrom(Vector3(0.0f)).SetDelay(1.0f);
    EXPECT_EQ(t->localScale(), Vector3(0.0f)) << "waits its delay at the start value, not the old one";
    // One long frame uses up the 1 s delay, then three steps of 0.1 s cover the 0.3 s tween.
    Frames(1, 1.0f);
    Frames(3, 0.1f);
    EXPECT_EQ(t->localScale(), Vector3(1.0f));
    EXPECT_FALSE(tw.IsActive());
}
