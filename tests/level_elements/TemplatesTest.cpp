/*
 * Builds level-element templates by name in a test world and checks the wiring that play code
 * relies on: labels, layers, trigger flags and references between parts. The tests that read a
 * label step one frame first, then compare the text with the count the template carries. Pointers
 * that are dereferenced later are mostly guarded by asserts, while optional-looking parts such as
 * effects are just expected to be present. The last test takes the opposite path: it feeds in a
 * node with a wrongly typed field and checks what the error reports and that no object is left in
 * the world.
 */
#include "ElementsTestKit.h"
#include "engine/core/AssetError.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "level_elements/BlockPush.h"
#include "level_elements/CubeBlock.h"
#include "level_elements/ExitHole.h"
#include "level_elements/HarmfullCollider.h"
#include "level_elements/Hole.h"
#include "level_elements/MinusCircle.h"
#include "level_elements/MovingObstecles.h"
#include "level_elements/Multiplicator.h"
#include "level_elements/RotatingObstecles.h"
#include "level_elements/SenseSpikes.h"
#include "level_elements/WallBlock.h"

namespace burrow::testing {
namespace {

using TemplateTest = ElementsTest;

// Looks the index up by name, so the expectations follow the project's layer table instead of
// repeating numbers.
int Layer(const char* name) { return Project::LayerIndex(name); }

TEST_F(TemplateTest, GatesAreLabelledTriggersOnTheTriggersLayer) {
    struct Row {
        const char* name;
        int count;
        const char* label;
    };
    // The label has to agree with the count that is applied: GateX5 carries 5 and must read "x5".
    // Each message streams the template name, because the three rows share the same expectations.
    for (const Row& r : {Row{"Gate", 2, "x2"}, Row{"GateX3", 3, "x3"}, Row{"GateX5", 5, "x5"}}) {
        Multiplicator* gate = MakeElement<Multiplicator>(r.name);
        ASSERT_NE(gate, nullptr) << r.name;
        Frame();
        EXPECT_EQ(gate->Count, r.count) << r.name;
        EXPECT_EQ(gate->v_BallTag, "GoodGuy") << r.name;
        ASSERT_NE(gate->mul_Count_Text, nullptr) << r.name;
        EXPECT_EQ(gate->mul_Count_Text->text, r.label) << r.name;
        ASSERT_NE(gate->_collider2D, nullptr) << r.name;
        // A trigger reports contact without blocking, so guys can run through the gate. A solid
        // collider here would turn it into a wall.
        EXPECT_TRUE(gate->_collider2D->isTrigger()) << r.name;
        EXPECT_EQ(gate->gameObject->layer, Layer("Triggers")) << r.name;
        EXPECT_NE(gate->dublicate_vfx, nullptr) << r.name;
    }
}

TEST_F(TemplateTest, TheMinusRingIsWiredToItsVisualLabelEffectsAndShrink) {
    MinusCircle* ring = MakeElement<MinusCircle>("MinusRing");
    Frame();
    EXPECT_EQ(ring->mul_Count_Text->text, "-5");
    EXPECT_TRUE(ring->DetectMask.Contains(Layer("Guys")));
    EXPECT_NE(ring->detectPivot, nullptr);
    EXPECT_NE(ring->destroyEffect, nullptr);
    EXPECT_NE(ring->disableEffect, nullptr);
    ASSERT_NE(ring->DeactivateTweenAnimation, nullptr);
    // The tween has to sit on the visual's transform, so that shrinking it leaves the ring's own
    // transform alone.
    EXPECT_EQ(ring->DeactivateTweenAnimation->transform, ring->gfx);
    // With autoPlay on, the ring would start to shrink without being told to.
    EXPECT_FALSE(ring->DeactivateTweenAnimation->autoPlay);
}

TEST_F(TemplateTest, TheHolePairIsLinkedAndThePushBlockClosesItsOwnHole) {
    GameObject* pair = Make("HoleToExit");
    Hole* hole = pair->transform()->Find("Hole")->gameObject()->GetComponent<Hole>();
    ExitHole* exit = pair->transform()->Find("Exit")->gameObject()->GetComponent<ExitHole>();
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(hole->exitHole, exit);
    // A hole made on its own has no exit, and the guys it swallows die when their fall ends. Only
    // the pair template supplies the link.
    EXPECT_EQ(MakeElement<Hole>("Hole")->exitHole, nullptr);

    BlockPush* push = MakeElement<BlockPush>("PushBlock");
    ASSERT_NE(push->hole, nullptr);
    // The block closes the hole by sliding along y to its destination, so the two heights must
    // match or it would settle beside the pit.
    EXPECT_EQ(push->hole->transform->position().y, push->DistinationTransform->position().y);
    EXPECT_EQ(push->wallCollider->gameObject->layer, Layer("Walls"));
    EXPECT_TRUE(push->detectorTransform->IsChildOf(push->WallTransform));  // the box travels with the block
    Frame();
    EXPECT_EQ(push->countText->text, "0/10");
}

TEST_F(TemplateTest, WallsAndCubesAreSolidBlocksOnTheWallsLayerWithTheirLabels) {
    WallBlock* wall = MakeElement<WallBlock>("Wall");
    CubeBlock* cube = MakeElement<CubeBlock>("Cube");
    Frame();
    EXPECT_EQ(wall->countText->text, "0/10");
    EXPECT_FALSE(wall->wallCollider->isTrigger());
    EXPECT_EQ(wall->wallCollider->gameObject->layer, Layer("Walls"));
    EXPECT_NE(wall->WallTweenAnimation, nullptr);
    EXPECT_NE(wall->destroyEffect, nullptr);
    // The cube's label counts down from the full number, whereas the wall's counts up towards it
    // as "0/10".
    EXPECT_EQ(cube->countText->text, "10");
    EXPECT_FALSE(cube->_collider2D->isTrigger());
    EXPECT_EQ(cube->gameObject->layer, Layer("Walls"));
    EXPECT_TRUE(cube->WallGfx->activeSelf());
    EXPECT_NE(cube->ExplosionEffect, nullptr);
}

TEST_F(TemplateTest, HazardsCarryTheirParts) {
    SenseSpikes* spikes = MakeElement<SenseSpikes>("Spikes");
    EXPECT_TRUE(spikes->guysMask.Contains(Layer("Guys")));
    EXPECT_TRUE(spikes->guysMask.Contains(Layer("Enemies")));
    EXPECT_NE(spikes->SpikeUpAnimation, nullptr);
    EXPECT_NE(spikes->SpikeSenseEffect, nullptr);
    EXPECT_NE(spikes->SpikeUpEffect, nullptr);
    HarmfullCollider* solid = MakeElement<HarmfullCollider>("Harmful");
    HarmfullCollider* pool = MakeElement<HarmfullCollider>("HarmfulPool");
    // The component's flag and the collider's flag are separate values, so each template must set
    // both the same way: false for the solid hazard, true for the pool.
    EXPECT_FALSE(solid->isTrigger);
    EXPECT_FALSE(solid->GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(pool->isTrigger);
    EXPECT_TRUE(pool->GetComponent<Collider2D>()->isTrigger());
    MovingObstecles* mover = MakeElement<MovingObstecles>("MovingObstacle");
    ASSERT_NE(mover->root, nullptr);
    EXPECT_NE(mover->root->gameObject()->GetComponent<Collider2D>(), nullptr);
    EXPECT_NE(mover->untractableMat, nullptr);
    RotatingObstecles* spinner = MakeElement<RotatingObstecles>("RotatingObstacle");
    EXPECT_EQ(spinner->wallRenderer.size(), 2u);
    EXPECT_NE(spinner->untractableMat, nullptr);
}

TEST_F(TemplateTest, AMistypedFieldIsRefusedNamingItsFileAndField) {
    // Count is a number in the component, so the text "three" cannot be converted to it.
    Json node = {{"name", "BadGate"},
                 {"components", Json::array({{{"type", "Multiplicator"}, {"Count", "three"}}})}};
    try {
        InstantiateNode(node, "sections/Bad", nullptr, &world);
        FAIL() << "a count given as text was accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "sections/Bad");
        // Only part of the path is compared, so the test fixes which field is named but not how
        // the whole path is written.
        EXPECT_NE(e.jsonPath.find("Count"), std::string::npos);
    }
    // The object must not outlive the failed load, or a half-built gate would stay in the level.
    EXPECT_EQ(world.Find("BadGate"), nullptr);
}

}  // namespace
}  // namespace burrow::testing
