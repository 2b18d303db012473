/*
 * Builds small object trees in a fresh World and checks that local placement, world placement and
 * hierarchy stay in agreement. The tests write through one transform and read through another,
 * mostly a child after its parent has changed, because world values are cached and must be
 * recomputed on the next read. Expected positions follow from scaling, then rotating, then
 * translating through each parent in turn. Objects belong to the World, so the raw pointers hold
 * until it destroys them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"

using namespace burrow;

namespace {
// Compares by component, since rotations leave small float errors; the default tolerance suits
// positions and directions of a few units.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, WorldPlacementComposesParentChain) {
    World w;
    GameObject* p = w.CreateObject("p");
    GameObject* c = w.CreateObject("c", p->transform());
    p->transform()->SetLocalPosition({1, 2, 3});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 2});
    c->transform()->SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0),
    // then moved by (1, 2, 3) to (1, 4, 3).
    ExpectNear(c->transform()->position(), {1, 4, 3});
    ExpectNear(c->transform()->right(), {0, 1, 0});
    ExpectNear(c->transform()->up(), {-1, 0, 0});
    ExpectNear(c->transform()->forward(), {0, 0, 1});
    ExpectNear(c->transform()->lossyScale(), {2, 2, 2});
    // The inverse has to undo all three steps, scale included, and so gives back the child's local
    // position.
    ExpectNear(p->transform()->InverseTransformPoint(c->transform()->position()), {1, 0, 0});
    // Moving the parent moves the cached child.
    p->transform()->SetLocalPosition({0, 0, 0});
    ExpectNear(c->transform()->position(), {0, 2, 0});
}

TEST(TransformTest, SetWorldPositionUnderRotatedParent) {
    World w;
    GameObject* p = w.CreateObject("p");
    p->transform()->SetPosition({5, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    GameObject* c = w.CreateObject("c", p->transform());
    // The child is one unit along world z from its parent. A 90 degree turn about y carries local
    // -x onto world +z, so the stored local position must become (-1, 0, 0).
    c->transform()->SetPosition({5, 0, 1});
    ExpectNear(c->transform()->position(), {5, 0, 1});
    ExpectNear(c->transform()->localPosition(), {-1, 0, 0});
}

TEST(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    World w;
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    a->transform()->SetPosition({10, 0, 0});
    b->transform()->SetPosition({1, 1, 1});
    // With true the world position stays and the local one is recomputed: 1 - 10 = -9. With false,
    // further down, the local (-9, 1, 1) stays and becomes the world position, as no parent is
    // left.
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 1});
    ExpectNear(b->transform()->localPosition(), {-9, 1, 1});
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), {-9, 1, 1});
}

TEST(TransformTest, HierarchyOrderFindAndCycles) {
    World w;
    GameObject* root = w.CreateObject("root");
    GameObject* a = w.CreateObject("a", root->transform());
    GameObject* b = w.CreateObject("b", root->transform());
    GameObject* c = w.CreateObject("c", b->transform());
    EXPECT_EQ(root->transform()->GetChild(0), a->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    // Moves b in front of a, so the child at index 0 changes although no parent does.
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(root->transform()->Find("b/c"), c->transform());
    // Each ".." climbs one parent: from c to b, then to root, where the name a is looked up.
    EXPECT_EQ(c->transform()->Find("../../a"), a->transform());
    EXPECT_EQ(root->transform()->Find("b/x"), nullptr);
    root->transform()->SetParent(c->transform());  // refused: would make a cycle
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    World w;
    GameObject* g = w.CreateObject("g");
    // The angles are chosen so that they come back in the same form: none is negative and the x
    // angles stay below 90. A result of -60 for 300 would fail although it is the same rotation.
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 0, 270), Vector3(45, 0, 0), Vector3(0, 300, 0)}) {
        g->transform()->SetEulerAngles(e);
        ExpectNear(g->transform()->eulerAngles(), e, 1e-2f);
    }
}

TEST(TransformTest, ReparentingKeepsTheRootListTrue) {
    World w;
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    b->transform()->SetParent(a->transform());
    // b has left the root list and a alone remains. If b were still listed, destroying a below
    // would reach b twice.
    EXPECT_EQ(w.roots().size(), 1u);
    w.DestroyImmediate(a);  // frees b with it, once
    EXPECT_EQ(w.objectCount(), 0);
    GameObject* c = w.CreateObject("c");
    GameObject* d = w.CreateObject("d", c->transform());
    d->transform()->SetParent(nullptr);
    // The opposite direction: a detached child has to be entered in the list again, beside its
    // former parent.
    EXPECT_EQ(w.roots().size(), 2u);
}

// What the physics sync relies on: a version read after any change, at any depth, differs from
// every version read before it, also when the change meets transforms already waiting for their
// world matrix (marking stops there).
TEST(TransformTest, VersionChangesWithEveryChangeUpTheChainAndNeverComesBack) {
    World w;
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b", a->transform());
    GameObject* c = w.CreateObject("c", b->transform());
    GameObject* other = w.CreateObject("other");
    Transform* ct = c->transform();
    // Holds every version read so far, so a number that returns after several changes is caught
    // too, not just one equal to its predecessor.
    std::vector<uint64_t> seen{ct->version()};
    auto expectNew = [&](const char* what) {
        // Reads the version without asking for a position first, so the change must show even
        // while the world matrix is still waiting to be rebuilt.
        const uint64_t v = ct->version();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), v), 0) << what;
        seen.push_back(v);
    };
    c->transform()->SetLocalPosition({1, 0, 0});  // c dirty, not read since
    expectNew("own move");
    a->transform()->SetLocalPosition({0, 2, 0});  // meets dirty b and c
    expectNew("root move over a dirty chain");
    ExpectNear(ct->position(), {1, 2, 0});
    b->transform()->SetLocalEulerAngles({0, 0, 90});
    expectNew("middle turn");
    // b now turns c's local (1, 0, 0) into (0, 1, 0), and a adds (0, 2, 0), giving (0, 3, 0).
    ExpectNear(ct->position(), {0, 3, 0});
    other->transform()->SetPosition({-7, 0, 0});
    // The new parent was changed earlier and has its own version history, so a number taken from
    // the parent alone might repeat one already seen. The position becomes (-7, 0, 0) + (0, 1, 0).
    b->transform()->SetParent(other->transform(), false);  // to a parent with older changes
    expectNew("re-parented");
    ExpectNear(ct->position(), {-7, 1, 0});
    const uint64_t still = ct->version();
    ct->position();
    EXPECT_EQ(ct->version(), still) << "reading changes nothing";
}

TEST(TransformTest, CachedWorldRotationAndScaleFollowTheParent) {
    World w;
    GameObject* p = w.CreateObject("p");
    GameObject* c = w.CreateObject("c", p->transform());
    c->transform()->SetLocalEulerAngles({0, 0, 30});
    // This read fills the child's cache before the parent changes; without it the later check
    // could pass with no invalidation at all.
    EXPECT_NEAR(c->transform()->eulerAngles().z, 30, 1e-3f);
    p->transform()->SetLocalEulerAngles({0, 0, 60});
    p->transform()->SetLocalScale({2, 3, 1});
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3f);
    // The expected scale is the product by component, (2, 3, 1) times (1, 1, 1), although the
    // child is turned 30 degrees inside an unevenly scaled parent.
    ExpectNear(c->transform()->lossyScale(), {2, 3, 1});
    // Both values are world values: the child must end at 10 degrees, not at the parent's 60 plus
    // 10.
    c->transform()->SetPositionAndRotation({4, 5, 0}, Euler(Vector3(0, 0, 10)));
    ExpectNear(c->transform()->position(), {4, 5, 0});
    EXPECT_NEAR(c->transform()->eulerAngles().z, 10, 1e-3f);
}
