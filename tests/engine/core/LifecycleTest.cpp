/*
 * Fixes the order in which a World calls its components. Probe appends a line such as "a.Update"
 * to gLog from each callback, and most tests compare that log after running whole frames with
 * Frame, or single phases with RunUpdate and FlushDestroyed. Small local components make changes
 * from inside callbacks, where the lists being walked are most easily upset. Each test has its own
 * World, but gLog, gNextId and Time::timeScale outlive it, so the log is cleared in SetUp and the
 * time scale is put back by the test that changes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace burrow;

namespace {
std::vector<std::string> gLog;
std::string gNextId;  // Awake runs inside AddComponent, so the name is handed over beforehand

struct Probe : Component {
    // Initialised during construction, so the name is there when Awake logs. Assigning id after
    // AddComponent would be too late for Awake and OnEnable on an active object.
    std::string id = gNextId;
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};
// Separate types, because the execution order is registered per type and not per object.
struct Early : Probe {};
struct Late : Probe {};

Probe* AddProbe(GameObject* go, const std::string& id) {
    gNextId = id;
    return go->AddComponent<Probe>();
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    World world;
};
}  // namespace

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    GameObject* go = world.CreateObject("a");
    AddProbe(go, "a");
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    // Start comes once, ahead of the first Update; the second frame has only Update and
    // LateUpdate.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                              "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivatedOnlyOnce) {
    GameObject* parent = world.CreateObject("p");
    parent->SetActive(false);
    // The child's own flag is on, but its parent is inactive, so the probe added to it gets no
    // callback yet.
    GameObject* child = world.CreateObject("c", parent->transform());
    auto* p = AddProbe(child, "c");
    EXPECT_TRUE(gLog.empty());
    p->SetEnabled(false);
    parent->SetActive(true);  // awoken though disabled
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake"}));
    p->SetEnabled(true);
    // Switching an ancestor off and on repeats OnDisable and OnEnable, but not Awake.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ChildActiveFlagsAreConsistentWhenCallbacksRun) {
    // Sits on the first child and looks at the second from OnEnable. The flags of the whole
    // subtree have to be updated before the first callback runs, or it would still see its sibling
    // as inactive.
    struct Checker : Component {
        GameObject* other = nullptr;
        bool sawOtherActive = false;
        void OnEnable() override { sawOtherActive = other->activeInHierarchy(); }
    };
    GameObject* root = world.CreateObject("root");
    root->SetActive(false);
    GameObject* a = world.CreateObject("a", root->transform());
    GameObject* b = world.CreateObject("b", root->transform());
    auto* c = a->AddComponent<Checker>();
    // The root is still inactive, so OnEnable has not run yet and `other` can be filled in before
    // it is used.
    c->other = b;
    root->SetActive(true);
    EXPECT_TRUE(c->sawOtherActive);
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    // Lower numbers run first. Probe is not given an order here and falls between -100 and 100.
    TypeRegistry::Register<Early>("Early", -100);
    TypeRegistry::Register<Late>("Late", 100);
    GameObject* go = world.CreateObject("x");
    // Components are added as late, p1, early, p2, so the expected log can come neither from
    // creation order alone nor from its reverse. The two Probes share one order and keep their
    // creation order.
    auto* l = go->AddComponent<Late>();
    l->id = "late";
    auto* p1 = go->AddComponent<Probe>();
    p1->id = "p1";
    auto* e = go->AddComponent<Early>();
    e->id = "early";
    auto* p2 = go->AddComponent<Probe>();
    p2->id = "p2";
    // Gets the Start calls out of the way. RunUpdate alone then leaves LateUpdate out of the log.
    world.Frame(1 / 60.f);
    gLog.clear();
    world.RunUpdate();
    EXPECT_EQ(gLog, (std::vector<std::string>{"early.Update", "p1.Update", "p2.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButDisablesAtOnce) {
    GameObject* go = world.CreateObject("a");
    GameObject* kid = world.CreateObject("k", go->transform());
    AddProbe(go, "a");
    AddProbe(kid, "k");
    world.Frame(1 / 60.f);
    gLog.clear();
    // Marks the whole subtree and sends OnDisable at once, parent first. The objects stay
    // allocated and counted until FlushDestroyed, so the pointers may still be asked below.
    world.Destroy(go);
    EXPECT_TRUE(go->IsDestroyed());
    EXPECT_TRUE(kid->IsDestroyed());
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.OnDisable", "k.OnDisable"}));
    int before = world.objectCount();
    world.RunUpdate();  // destroyed components get no Update
    EXPECT_EQ(gLog.size(), 2u);
    world.FlushDestroyed();
    EXPECT_EQ(world.objectCount(), before - 2);
    // OnDestroy goes the other way round, child before parent.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.OnDisable", "k.OnDisable", "k.OnDestroy", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafe) {
    // A component that frees the next one in the list, and itself, while Update runs.
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) gameObject->world()->DestroyImmediate(victim);
            // Cleared while this component still exists, as the next call destroys it too.
            victim = nullptr;
            // Has to stay the last statement: it destroys the object this component belongs to, so
            // no member may be touched afterwards.
            gameObject->world()->DestroyImmediate(gameObject);
        }
    };
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->AddComponent<Killer>()->victim = b;
    AddProbe(b, "b");
    world.Frame(1 / 60.f);
    EXPECT_EQ(world.objectCount(), 0);
    // b's probe comes after the killer in the same Update pass, so the running loop has to notice
    // that it is gone.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.Update"), 0);
    world.Frame(1 / 60.f);  // nothing dangling left in the update list
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        // Keeps the second frame from adding another probe.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            AddProbe(gameObject, "new");
        }
    };
    GameObject* go = world.CreateObject("s");
    go->AddComponent<Spawner>();
    world.Frame(1 / 60.f);
    // Awake and OnEnable run inside AddComponent. LateUpdate is missing although that phase still
    // came later in this frame: a component that has not started gets neither update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"new.Awake", "new.OnEnable"}));
    world.Frame(1 / 60.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"new.Awake", "new.OnEnable", "new.Start", "new.Update",
                                              "new.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Counter : Subsystem {
        int steps = 0;
        void FixedStep(float) override { ++steps; }
    } counter;
    world.AddSubsystem(&counter);
    for (int i = 0; i < 60; ++i) world.Frame(1 / 60.f);
    // 60 frames of 1/60 s make one second, and 50 steps in it mean a fixed step of 0.02 s. At half
    // the time scale the same frames cover 0.5 s and give 25.
    EXPECT_EQ(counter.steps, 50);
    Time::timeScale = 0.5f;
    counter.steps = 0;
    for (int i = 0; i < 60; ++i) world.Frame(1 / 60.f);
    EXPECT_EQ(counter.steps, 25);
    // The scale is static, so leaving it at 0.5 would slow down the tests that run after this one.
    Time::timeScale = 1.0f;
    // The counter is a local and the world outlives this function, so it has to be taken out
    // before it goes out of scope.
    world.RemoveSubsystem(&counter);
}

TEST_F(LifecycleTest, ComponentSearchIncludesInactiveOnlyWhenAsked) {
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("a", root->transform());
    GameObject* b = world.CreateObject("b", root->transform());
    AddProbe(a, "a");
    AddProbe(b, "b");
    b->SetActive(false);
    // The root has no Probe itself, so the counts come from the children: a alone, or a and b when
    // inactive ones are asked for.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    // The search upwards begins at the object itself, and b is found although it is inactive.
    EXPECT_EQ(b->GetComponentInParent<Probe>(), b->GetComponent<Probe>());
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
    // Lookup by name passes over inactive objects, unlike the type search above with its `true`.
    EXPECT_EQ(world.Find("b"), nullptr);
    EXPECT_EQ(world.Find("a"), a);
}

TEST_F(LifecycleTest, OnDestroyMayTouchNeighboursFreedEarlierInTheSameTeardown) {
    // The listener sits in the first child, the event's owner in the last, which is freed first.
    struct Owner : Component {
        Event<int> changed;
    };
    struct Listener : Component {
        Owner* owner = nullptr;
        void OnHeard(int) {}
        void Start() override { owner->changed.Add(this, &Listener::OnHeard); }
        // The owner's object has already been torn down at this point, yet its event is still
        // used. Teardown therefore has to keep a component's memory valid until the OnDestroy
        // calls of the others are over.
        void OnDestroy() override { owner->changed.Remove(this, &Listener::OnHeard); }
    };
    // Both ways of tearing down must hold to this: destroying one root, and clearing the whole
    // world.
    for (int way = 0; way < 2; ++way) {
        GameObject* root = world.CreateObject("root");
        auto* l = world.CreateObject("l", root->transform())->AddComponent<Listener>();
        auto* o = world.CreateObject("o", root->transform())->AddComponent<Owner>();
        // Set before the first frame, because Start subscribes through it.
        l->owner = o;
        world.Frame(1 / 60.f);
        if (way == 0)
            world.DestroyImmediate(root);
        else
            world.Clear();
        EXPECT_EQ(world.objectCount(), 0);
    }
}

// Components without an Update or LateUpdate of their own leave the frame loop once started;
// the others keep their order around them, and one enabled later still starts.
TEST_F(LifecycleTest, ComponentsWithoutPerFrameWorkStartOnceAndTheRestKeepTicking) {
    struct StartOnly : Component {
        void Start() override { gLog.push_back("startOnly.Start"); }
    };
    struct LateOnly : Component {
        void LateUpdate() override { gLog.push_back("lateOnly.LateUpdate"); }
    };
    GameObject* go = world.CreateObject("x");
    AddProbe(go, "a");
    go->AddComponent<StartOnly>();
    go->AddComponent<LateOnly>();
    // A second StartOnly, disabled before its first frame, so it has not started when the one
    // above leaves the loop.
    auto* waiting = go->AddComponent<StartOnly>();
    waiting->SetEnabled(false);
    AddProbe(go, "b");
    gLog.clear();
    for (int i = 0; i < 3; ++i) world.Frame(1 / 60.f);
    // One Start in three frames: the enabled StartOnly does not start again, and the waiting one
    // is not started while disabled.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "startOnly.Start"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "lateOnly.LateUpdate"), 3);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.Update"), 3);
    gLog.clear();
    world.Frame(1 / 60.f);
    // All Update calls come before the first LateUpdate, and lateOnly keeps its place between a
    // and b after the StartOnly beside it has left the loop.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "lateOnly.LateUpdate",
                                              "b.LateUpdate"}));
    waiting->SetEnabled(true);
    gLog.clear();
    world.Frame(1 / 60.f);
    // The log was cleared after the first one started, so this Start belongs to `waiting`.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "startOnly.Start"), 1);
}

// The frame loops skip disabled components by a flag kept beside the list: it must follow every
// switch, also one made during the loop and one made after the list closed up around freed ones.
TEST_F(LifecycleTest, SwitchingComponentsOnAndOffReachesTheFrameLoopsAtOnce) {
    struct Switcher : Component {
        Component* off = nullptr;
        Component* on = nullptr;
        void Update() override {
            if (off) off->SetEnabled(false);
            if (on) on->SetEnabled(true);
            // Makes the switch happen once. Otherwise the next frames would repeat it and undo the
            // opposite switch made at the end of the test.
            off = on = nullptr;
        }
    };
    // -100 puts the switcher ahead of the probes, so its changes come before their turn in the
    // same pass.
    TypeRegistry::Register<Switcher>("Switcher", -100);
    GameObject* first = world.CreateObject("first");
    auto* switcher = first->AddComponent<Switcher>();
    // Created before b and c, so that freeing its probe later shifts both of them in the list.
    GameObject* doomed = world.CreateObject("doomed");
    AddProbe(doomed, "doomed");
    GameObject* go = world.CreateObject("x");
    Probe* b = AddProbe(go, "b");
    Probe* c = AddProbe(go, "c");
    c->SetEnabled(false);
    world.Frame(1 / 60.f);
    switcher->off = b;  // later in the list than the switcher: this frame already
    switcher->on = c;
    gLog.clear();
    world.Frame(1 / 60.f);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.Update"), 0);
    // A component added during Update waits for the next frame, but one that is switched on before
    // its turn is updated in this one.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "c.Update"), 1);
    world.DestroyImmediate(doomed);
    world.Frame(1 / 60.f);  // the list closes up over the freed probe
    gLog.clear();
    b->SetEnabled(true);
    c->SetEnabled(false);
    world.Frame(1 / 60.f);
    // OnEnable and OnDisable are logged by SetEnabled itself, before the frame runs. Flags left at
    // their old positions when the list closed up would let the wrong probe run here. b has no
    // Start, having started in the first frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"b.OnEnable", "c.OnDisable", "b.Update", "b.LateUpdate"}));
}
