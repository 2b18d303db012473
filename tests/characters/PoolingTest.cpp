// Guys, enemies and splats come from pools: a played stretch of course with a fight, gates and
// deaths neither makes nor frees a single object.
#include <gtest/gtest.h>

#include "CharactersTestKit.h"
#include "level_elements/Multiplicator.h"

namespace burrow::testing {
namespace {

TEST_F(CharactersTest, APlayedSectionMakesAndFreesNothing) {
    crowd->PoolPreload = 210;
    crowd->Space = 0.03f;  // 0.3 between guys
    EnemeyCrowd* enemies = MakeEnemyCrowd(Vector3(0.0f, 4.0f, 0.0f), 30);
    Multiplicator* gate = world.CreateObject("Gate")->AddComponent<Multiplicator>();
    gate->Count = 2;
    // The level build and reset: the start crowd, then the pools the level will draw from.
    crowd->ReCreate(40, false);
    crowd->reset();
    Frame();  // the enemy crowd starts and tops its pool up
    const int objects = world.objectCount();
    const int splatsMade = redSplats->countAll() + blueSplats->countAll();

    int killedByHazard = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        if (frame == 30)  // a gate on the way down doubles the first ten guys
            for (int i = 0; i < 10 && i < crowd->guysCount(); ++i) gate->doDublicate(crowd->guys[static_cast<size_t>(i)]);
        if (frame == 90 && crowd->guysCount() > 5) {  // a hazard takes a few
            for (int i = 0; i < 5; ++i) crowd->guys[static_cast<size_t>(i)]->DoDestroy(true, 0);
            killedByHazard = 5;
        }
        Frame();
        ASSERT_EQ(world.objectCount(), objects) << "frame " << frame;
    }
    EXPECT_EQ(killedByHazard, 5);
    EXPECT_TRUE(enemies->isIntantiated);
    EXPECT_LT(enemies->enemeysCount(), 30);  // the crowds met and fought
    EXPECT_GT(blueSplats->countAll() - blueSplats->countInactive() + (30 - enemies->enemeysCount()), 0);
    EXPECT_EQ(redSplats->countAll() + blueSplats->countAll(), splatsMade);
}

}  // namespace
}  // namespace burrow::testing
