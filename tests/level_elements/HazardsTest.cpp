/*
 * Checks what harms or hinders a guy: harmful colliders, cube blocks, spike traps, and moving or
 * rotating obstacles. The contact rules are tested by calling the handlers directly with each
 * combination of mode, contact, tag and target, while other tests let a guy run into the obstacle
 * through real physics. The spike tests follow a time line of sensing, a warning of about three
 * seconds and a strike, so their waits add up and cannot be changed one at a time. The obstacle
 * tests compare positions with a formula over a fixed number of 1/60 s frames, then check that a
 * guy's contact freezes the motion.
 */
#include <cmath>

#include "ElementsTestKit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "level_elements/CubeBlock.h"
#include "level_elements/HarmfullCollider.h"
#include "level_elements/MovingObstecles.h"
#include "level_elements/RotatingObstecles.h"
#include "level_elements/SenseSpikes.h"

namespace burrow::testing {
namespace {

// [SECTION] harmful collider and the cube's contact rule

enum class Kind { Harmful, Cube };
// Which handler the test calls; whether it matches the element's isTrigger is what decides the
// outcome.
enum class Contact { Trigger, Collision };

// One row of the rule table. The contact kills only if its kind matches triggerMode, the tag is
// "GoodGuy" and the target really carries a guy.
struct ContactCase {
    Kind kind;
    bool triggerMode;
    Contact contact;
    const char* tag;
    bool withEntity;
    bool kills;
};

class ContactRuleTest : public ElementsTest, public ::testing::WithParamInterface<ContactCase> {};

// Both kinds of element are driven through the Component base pointer, so the same calls serve the
// harmful collider and the cube.
TEST_P(ContactRuleTest, OnlyTheSelectedKindOfContactFromATaggedCharacterKills) {
    const ContactCase c = GetParam();
    GameObject* go = world.CreateObject("Hazard");
    Component* element = nullptr;
    if (c.kind == Kind::Harmful) {
        auto* h = go->AddComponent<HarmfullCollider>();
        h->isTrigger = c.triggerMode;
        element = h;
    } else {
        auto* cube = go->AddComponent<CubeBlock>();
        cube->isTrigger = c.triggerMode;
        // Set before the first frame, so the cube's counter starts at 5.
        cube->DoorCount = 5;
        element = cube;
    }
    // A bystander, so that the crowd is not empty when the tested guy dies.
    SpawnGuy(Vector2(3, -3));
    GuyController* g = SpawnGuy(Vector2(-3, -3));
    Frame();
    g->gameObject->tag = c.tag;
    GameObject* target = g->gameObject;
    // Replaces the target with an object that has the tag and a collider but no guy. The guy
    // himself is then never touched and has to stay alive.
    if (!c.withEntity) {
        target = world.CreateObject("Crate");
        target->tag = c.tag;
        target->AddComponent<BoxCollider2D>();
    }
    if (c.contact == Contact::Trigger) {
        element->OnTriggerEnter2D(target->GetComponent<Collider2D>());
    } else {
        element->OnCollisionEnter2D(CollisionWith(target->GetComponent<Collider2D>()));
    }
    EXPECT_EQ(g->isDeath, c.kills);
    // The cube counts down only for a guy it kills, from 5 to 4; a contact it ignores must not use
    // up the count.
    if (c.kind == Kind::Cube) {
        EXPECT_EQ(static_cast<CubeBlock*>(element)->_EnterdCrowdCount, c.kills ? 4 : 5);
    }
}

// For each kind the first four rows cross the mode with the contact, and only matching pairs kill.
// The last two keep a matching pair but spoil the tag or leave out the guy.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContactRuleTest,
    ::testing::Values(ContactCase{Kind::Harmful, false, Contact::Collision, "GoodGuy", true, true},
                      ContactCase{Kind::Harmful, false, Contact::Trigger, "GoodGuy", true, false},
                      ContactCase{Kind::Harmful, true, Contact::Trigger, "GoodGuy", true, true},
                      ContactCase{Kind::Harmful, true, Contact::Collision, "GoodGuy", true, false},
                      ContactCase{Kind::Harmful, false, Contact::Collision, "Untagged", true, false},
                      ContactCase{Kind::Harmful, false, Contact::Collision, "GoodGuy", false, false},
                      ContactCase{Kind::Cube, false, Contact::Collision, "GoodGuy", true, true},
                      ContactCase{Kind::Cube, false, Contact::Trigger, "GoodGuy", true, false},
                      ContactCase{Kind::Cube, true, Contact::Trigger, "GoodGuy", true, true},
                      ContactCase{Kind::Cube, true, Contact::Collision, "GoodGuy", true, false},
                      ContactCase{Kind::Cube, false, Contact::Collision, "BadGuy", true, false},
                      ContactCase{Kind::Cube, false, Contact::Collision, "GoodGuy", false, false}));

TEST_F(ElementsTest, AGuyRunningIntoASolidHazardDiesWithItsSound) {
    MakeElement<HarmfullCollider>("Harmful", Vector3(0, 1.5f, 0));
    // The hazard's centre is 2 units ahead, so at 3 units a second he meets it in less than 0.7 s.
    GuyController* g = SpawnGuy(Vector2(0, -0.5f), Vector2(0, 3));
    SpawnGuy(Vector2(-4, -3));
    Seconds(1.0f);
    EXPECT_TRUE(g->isDeath);
    EXPECT_EQ(Plays("Smash"), 1);
}

TEST_F(ElementsTest, AGuyRunningThroughAHazardousPoolDies) {
    MakeElement<HarmfullCollider>("HarmfulPool", Vector3(0, 1.5f, 0));
    GuyController* g = SpawnGuy(Vector2(0, -0.5f), Vector2(0, 3));
    // Runs at the same speed and from the same height but 4 units to the side, so he shows that
    // the pool kills by touch and not by how far a guy has run.
    GuyController* beside = SpawnGuy(Vector2(-4, -0.5f), Vector2(0, 3));
    Seconds(1.0f);
    EXPECT_TRUE(g->isDeath);
    EXPECT_FALSE(beside->isDeath);
}

// [SECTION] spike trap

class SpikesTest : public ElementsTest {
protected:
    // A 2 x 1.2 trap at the origin.
    SenseSpikes* MakeSpikes() { return MakeElement<SenseSpikes>("Spikes"); }
    // The trap reaches 1 unit to each side of the origin, so x = 3 is well clear of it.
    void Off(GuyController* g) { g->transform->SetPosition(Vector3(3, 0, 0)); }
};

// On the test's clock the first guy stands in the trap from 0 to 1.0 s and the second from 2.0 s
// on. The strike falls between 2.9 and 3.2 s and kills whoever is inside at that moment, not the
// one who set it off.
TEST_F(SpikesTest, AGuyThatLeavesInTimeSurvivesAndOneThatArrivesDuringTheWarningDies) {
    SenseSpikes* spikes = MakeSpikes();
    SpawnGuy(Vector2(-3, -3));
    GuyController* leaves = SpawnGuy(Vector2(-0.5f, 0));
    Seconds(0.2f);
    ASSERT_TRUE(spikes->isActivated);
    EXPECT_TRUE(spikes->SpikeSenseEffect->isPlaying());
    Seconds(0.8f);
    Off(leaves);
    Seconds(1.0f);
    GuyController* arrives = SpawnGuy(Vector2(0.5f, 0));
    Seconds(0.9f);  // 2.9 s into the warning
    EXPECT_FALSE(arrives->isDeath);
    EXPECT_EQ(Plays("SpikeUp"), 0);
    Seconds(0.3f);
    EXPECT_TRUE(arrives->isDeath);
    EXPECT_FALSE(leaves->isDeath);
    EXPECT_EQ(Plays("SpikeUp"), 1);
    EXPECT_EQ(Plays("Smash"), 0);  // killed without their hit sound
    EXPECT_TRUE(spikes->SpikeUpAnimation->tween().IsPlaying());
    EXPECT_TRUE(spikes->SpikeUpEffect->isPlaying());
    // Both flags are cleared by the strike, which lets the trap sense again.
    EXPECT_FALSE(spikes->isActivated);
    EXPECT_FALSE(spikes->isDetected);
}

TEST_F(SpikesTest, TwoGuysArrivingASecondApartDieInOneStrikeAndSensingRestarts) {
    SenseSpikes* spikes = MakeSpikes();
    SpawnGuy(Vector2(-3, -3));
    GuyController* first = SpawnGuy(Vector2(-0.5f, 0));
    Seconds(1.0f);
    GuyController* second = SpawnGuy(Vector2(0.5f, 0));
    // Had the second arrival started the warning anew, the strike would come about 4 s after the
    // first one, and both guys would still be alive here.
    Seconds(2.2f);  // 3.2 s after the first arrival
    EXPECT_TRUE(first->isDeath);
    EXPECT_TRUE(second->isDeath);
    EXPECT_EQ(Plays("SpikeUp"), 1);
    // Sensing again: a newcomer gets its own warning and strike.
    GuyController* third = SpawnGuy(Vector2(0, 0.3f));
    Seconds(0.3f);
    EXPECT_TRUE(spikes->isActivated);
    // Brings the third guy to 2.9 s after his arrival, still inside his own full warning; the next
    // 0.3 s carry him past the strike.
    Seconds(2.6f);
    EXPECT_FALSE(third->isDeath);
    Seconds(0.3f);
    EXPECT_TRUE(third->isDeath);
    EXPECT_EQ(Plays("SpikeUp"), 2);
}

TEST_F(SpikesTest, AStrikeOnAnEmptyTrapOnlyShowsAndSounds) {
    SenseSpikes* spikes = MakeSpikes();
    SpawnGuy(Vector2(-3, -3));
    GuyController* g = SpawnGuy(Vector2(0, 0));
    Seconds(0.2f);
    ASSERT_TRUE(spikes->isActivated);
    // He leaves right after setting off the trap. The warning is not called off, so the strike
    // still comes within the next 3 s and finds nobody.
    Off(g);
    Seconds(3.0f);
    EXPECT_FALSE(g->isDeath);
    EXPECT_EQ(Plays("SpikeUp"), 1);
    EXPECT_FALSE(spikes->isActivated);
    // No collider from the earlier sensing may stay in the buffer, or a strike could reach a guy
    // who has left.
    EXPECT_EQ(spikes->colliderBuffer[0], nullptr);
}

TEST_F(SpikesTest, SensingPausesDuringTheWarning) {
    SenseSpikes* spikes = MakeSpikes();
    SpawnGuy(Vector2(-3, -3));
    SpawnGuy(Vector2(0, 0));
    Seconds(0.2f);
    ASSERT_TRUE(spikes->isActivated);
    // The guy stays inside for the whole wait, so a sensing pass that still ran could record a new
    // time. The exact comparison shows that nothing was written.
    float t = spikes->DetectedTime;
    Seconds(1.0f);
    EXPECT_EQ(spikes->DetectedTime, t);
    EXPECT_EQ(Plays("SpikeUp"), 0);
}

// [SECTION] moving and rotating obstacles

struct PhaseCase {
    // The phase in radians at which the motion starts, added to speed times the elapsed time.
    float startTime;
    float speed;   // radians of phase per second
    int frames;
    float offset;  // along up, in units of movingLenght
};

class MovingPhaseTest : public ElementsTest, public ::testing::WithParamInterface<PhaseCase> {};

// Expects the height 2 + 1.5 * (1 - cos(phase)). With speed pi, 30 frames are 0.5 s and a phase of
// pi/2, so the offset is 1 and y is 3.5; 60 frames give the offset 2 and y = 5.
TEST_P(MovingPhaseTest, TheMovingPartFollowsOneMinusCosineOfThePhase) {
    const PhaseCase c = GetParam();
    MovingObstecles* mover = MakeElement<MovingObstecles>("MovingObstacle", Vector3(1, 2, 0));
    mover->movingLenght = 1.5f;
    mover->MovementSpeed = c.speed;
    mover->StartTime = c.startTime;
    Frames(c.frames);
    Vector3 p = mover->root->position();
    // The up axis is vertical here, so x must keep its base value.
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f + 1.5f * c.offset, 2e-3f);
}

constexpr float kPi = 3.14159265f;
// The first and last rows have speed 0, so their offset comes from StartTime alone and the number
// of frames does not matter.
INSTANTIATE_TEST_SUITE_P(Phases, MovingPhaseTest,
                         ::testing::Values(PhaseCase{0.0f, 0.0f, 5, 0.0f},       // at its base
                                           PhaseCase{0.0f, kPi, 30, 1.0f},       // phase pi/2
                                           PhaseCase{0.0f, kPi, 60, 2.0f},       // phase pi: the far end
                                           PhaseCase{0.0f, kPi, 120, 0.0f},      // and back
                                           PhaseCase{kPi / 2, 0.0f, 5, 1.0f}));  // offset start

TEST_F(ElementsTest, AMovingObstacleAlongATurnedUpAxis) {
    MovingObstecles* mover = MakeElement<MovingObstecles>("MovingObstacle");
    // A quarter turn about z points the up axis along -x. After 60 frames the phase is pi and the
    // offset 2, so the part is expected at x = -2 with y unchanged.
    mover->transform->SetEulerAngles(Vector3(0, 0, 90));
    mover->MovementSpeed = kPi;
    Frames(60);
    EXPECT_NEAR(mover->root->position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(mover->root->position().y, 0.0f, 1e-3f);
}

TEST_F(ElementsTest, AMovingObstacleHitByAGuyStopsWhereItIsForGood) {
    MovingObstecles* mover = MakeElement<MovingObstecles>("MovingObstacle");
    GuyController* g = SpawnGuy(Vector2(-4, -3));
    // Lets the part get under way, so that it is stopped in the middle of its motion.
    Frames(20);
    GameObject* crate = world.CreateObject("Crate");
    crate->AddComponent<BoxCollider2D>();
    // The crate has to come first, because the stop is final: after the guy's contact a wrong
    // reaction to the crate could no longer be seen.
    mover->OnCollisionEnter2D(CollisionWith(crate->GetComponent<Collider2D>()));
    EXPECT_FALSE(mover->iStopped);
    mover->OnCollisionEnter2D(CollisionWith(g));
    ASSERT_TRUE(mover->iStopped);
    EXPECT_EQ(mover->wallRenderer->sharedMaterial(), mover->untractableMat.get());
    EXPECT_TRUE(mover->tweenAnimation->tween().IsPlaying());
    Vector3 at = mover->root->position();
    Seconds(1.0f);
    // Compared exactly, so even a slow drift after the stop would fail.
    EXPECT_EQ(mover->root->position(), at);
}

TEST_F(ElementsTest, AGuyBumpingIntoTheMovingPartStopsIt) {
    MovingObstecles* mover = MakeElement<MovingObstecles>("MovingObstacle", Vector3(0, 1, 0));
    // Keeps the part at its base, so the guy reaches it after a known distance: 1.5 units between
    // the centres, at most half a second at his speed.
    mover->MovementSpeed = 0.0f;
    GuyController* g = SpawnGuy(Vector2(0, -0.5f), Vector2(0, 3));
    Seconds(1.0f);
    EXPECT_TRUE(mover->iStopped);
    EXPECT_FALSE(g->isDeath);  // it hinders, it does not kill
}

TEST_F(ElementsTest, ARotatingObstacleTurnsAboutItsForwardAxisUntilAGuyBumpsIt) {
    RotatingObstecles* spinner = MakeElement<RotatingObstecles>("RotatingObstacle", Vector3(0, 1.5f, 0));
    spinner->RotateSpeed = 90.0f;
    // Sixty frames at 90 degrees a second make a quarter turn. The guy is spawned only afterwards,
    // so he cannot stop the obstacle before the turn is measured.
    Frames(60);
    EXPECT_NEAR(spinner->transform->eulerAngles().z, 90.0f, 0.05f);
    GuyController* g = SpawnGuy(Vector2(0, -0.5f), Vector2(0, 3));
    Seconds(1.0f);
    ASSERT_TRUE(spinner->iStopped);
    EXPECT_FALSE(g->isDeath);
    // This obstacle has several wall renderers, and each of them must take the stopped material.
    for (MeshRenderer* r : spinner->wallRenderer) EXPECT_EQ(r->sharedMaterial(), spinner->untractableMat.get());
    EXPECT_TRUE(spinner->tweenAnimation->tween().IsActive());
    // Taken after the stop; half a second at the old speed would add 45 degrees.
    Quaternion q = spinner->transform->rotation();
    Seconds(0.5f);
    EXPECT_EQ(spinner->transform->rotation(), q);
}

}  // namespace
}  // namespace burrow::testing
