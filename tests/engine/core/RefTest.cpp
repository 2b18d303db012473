// References that know when their object is gone, and events whose destroyed listeners drop out.
#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

using namespace burrow;

namespace {
struct Counter : Component {
    int heard = 0;
    void Hear(int n) { heard += n; }
};

class RefTest : public ::testing::Test {
protected:
    World world;
};
}  // namespace

TEST_F(RefTest, ReadsNullFromTheMomentItsObjectIsDestroyed) {
    GameObject* go = world.CreateObject("a");
    Counter* c = go->AddComponent<Counter>();
    Ref<GameObject> object(go);
    Ref<Counter> component(c);
    Ref<Transform> transform(go->transform());
    EXPECT_EQ(object.get(), go);
    EXPECT_EQ(component.get(), c);
    world.Destroy(go);  // freed only at the end of the frame, gone for references at once
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(transform);
    world.FlushDestroyed();
    EXPECT_EQ(object.get(), nullptr);
}

TEST_F(RefTest, AComponentDestroyedAloneLeavesItsObjectReferenced) {
    GameObject* go = world.CreateObject("a");
    Ref<Counter> component(go->AddComponent<Counter>());
    Ref<GameObject> object(go);
    world.DestroyImmediate(component.get());
    EXPECT_FALSE(component);
    EXPECT_EQ(object.get(), go);
}

// The memory and the lifetime slot of a freed object are reused; an old reference must not wake up
// pointing at the newcomer.
TEST_F(RefTest, AStaleReferenceNeverMatchesWhatReusesItsMemoryOrSlot) {
    std::vector<Ref<Counter>> stale;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = world.CreateObject("a");
        stale.emplace_back(go->AddComponent<Counter>());
        world.DestroyImmediate(go);
    }
    for (int i = 0; i < 50; ++i) world.CreateObject("b")->AddComponent<Counter>();
    for (const Ref<Counter>& r : stale) EXPECT_EQ(r.get(), nullptr);
    EXPECT_TRUE(Ref<Counter>() == nullptr);
}

TEST_F(RefTest, RenewEndsReferencesOfTheWholeSubtreeButNotTheObject) {
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c", parent->transform());
    Ref<GameObject> p(parent), c(child);
    Ref<Counter> cc(child->AddComponent<Counter>());
    world.Renew(parent);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(cc);
    EXPECT_FALSE(parent->IsDestroyed());
    EXPECT_EQ(Ref<GameObject>(parent).get(), parent);  // a new reference sees the new life
}

TEST_F(RefTest, AnEventNeverCallsADestroyedListenerAndForgetsIt) {
    Event<int> ev;
    Counter* kept = world.CreateObject("kept")->AddComponent<Counter>();
    GameObject* doomed = world.CreateObject("doomed");
    ev.Add(kept, &Counter::Hear);
    ev.Add(doomed->AddComponent<Counter>(), &Counter::Hear);
    EXPECT_EQ(ev.Count(), 2);
    world.DestroyImmediate(doomed);  // its handler would now call into freed memory
    EXPECT_EQ(ev.Count(), 1);
    ev.Invoke(3);
    EXPECT_EQ(kept->heard, 3);
}

// A pooled listener keeps its subscription across lives: a pool's renewal is not a destruction.
TEST_F(RefTest, AnEventKeepsAListenerThatOnlyStartedANewLife) {
    Event<int> ev;
    GameObject* go = world.CreateObject("pooled");
    Counter* c = go->AddComponent<Counter>();
    ev.Add(c, &Counter::Hear);
    world.Renew(go);
    ev.Invoke(2);
    EXPECT_EQ(c->heard, 2);
    EXPECT_TRUE(ev.Contains(c, &Counter::Hear));
}
