/*
 * Drives LevelGenerator and GuyCrowd in a small hand-made world and checks what a build leaves
 * behind. SetUp writes section templates to temporary assets and wires a generator to them; Build
 * runs one level and returns the latest level_built trace event, which the tests compare with the
 * generator's own fields. The world, the generator and its saved layout last for a whole test, so
 * several cases build repeatedly and look at what carries over. EndKind and DifficultyFactor are
 * static and need no fixture. Template heights and crowd counts are picked so that the expected
 * numbers can be worked out by hand.
 */
#include <set>

#include "GameFlowFixture.h"
#include "TempAssets.h"
#include "characters/AddedGuy.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "economy/CoinsManager.h"
#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"
#include "game_flow/GameModule.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/SectionPart.h"
#include "level_elements/FinalBonus.h"
#include "level_elements/PushElevation.h"

namespace burrow::testing {
namespace {

using nlohmann::json;

class LevelGeneratorTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        RegisterGameComponents();
        Random::InitState(1);
        // Tutorial templates sorted by name: T0..T4 with half-heights 3, 5, 1, 2, 4.
        float halves[] = {3, 5, 1, 2, 4};
        // The five heights differ, so a section's position in the stack also tells which template
        // was placed there.
        for (int i = 0; i < 5; ++i)
            assets.Write("resources/SectionPartsTutorial/T" + std::to_string(i), SectionNode("T" + std::to_string(i), halves[i]));
        for (int i = 0; i < 6; ++i)
            assets.Write("resources/SectionPartsEasy/E" + std::to_string(i), SectionNode("E" + std::to_string(i), 1.0f + i));
        // The only bonus template, which is why a bonus level with three sections must come out as
        // B0 three times.
        assets.Write("resources/SectionPartsBonus/B0", SectionNode("B0", 2));
        assets.Write("templates/Boss", SectionNode("Boss", 4, json::array({{{"type", "PushElevation"}}})));
        assets.Write("templates/Bonus", SectionNode("Bonus", 3, json::array({{{"type", "FinalBonus"}}})));
        assets.Write("templates/Guy", json{{"name", "Guy"}, {"components", {{{"type", "GuyController"}}}}});

        GameObject* root = world.CreateObject("Level");
        gen = root->AddComponent<LevelGenerator>();
        gen->Container = world.CreateObject("Container", root->transform())->transform();
        GameObject* start = world.CreateObject("Start");
        gen->InitialePart = start->AddComponent<SectionPart>();
        // The second Bounds argument acts as half-extents: the stacking test only adds up if this
        // part reaches 2 above its centre and the final part reaches 1.
        gen->InitialePart->SectionBounds = Bounds{Vector3(0), Vector3(2, 2, 1)};
        gen->InitialPoint = world.CreateObject("InitialPoint")->transform();
        GameObject* ends = world.CreateObject("Ends");
        GameObject* fin = world.CreateObject("Final", ends->transform());
        gen->FinalPart = fin->AddComponent<SectionPart>();
        gen->FinalPart->SectionBounds = Bounds{Vector3(0), Vector3(2, 1, 1)};
        GameObject* fec = world.CreateObject("FinalCrowd", fin->transform());
        gen->finalEnemeyCrowd = fec->AddComponent<EnemeyCrowd>();
        // Templates are loaded after the last asset has been written, because a later Write would
        // drop them from the template cache. Tests that write more assets have to load these three
        // again.
        gen->BossPartPrefab = Template::Load("templates/Boss");
        gen->BonusPartPrefab = Template::Load("templates/Bonus");
        GameObject* crowd = world.CreateObject("Crowd");
        gen->guyCrowd = crowd->AddComponent<GuyCrowd>();
        gen->guyCrowd->PrefabGuyCrowd = Template::Load("templates/Guy");
        gm = MakeManager();
    }

    // Runs one build, taking difficulty and section count from the record so that the separate
    // arguments cannot disagree with it. The trace keeps the events of earlier builds, hence
    // back() for the newest; with no event at all the result is a null json.
    json Build(int level, LevelsSectionInfo info, bool useSaved = false) {
        gen->InstitateLevel(level, info.difficultyState, info.SectionCount, info, useSaved);
        auto built = trace.Events("level_built");
        return built.empty() ? json() : built.back();
    }
    // Needs a real level_built event, since a null json has no "sections" entry to read.
    std::vector<std::string> Sections(const json& built) { return built["sections"].get<std::vector<std::string>>(); }

    TempAssets assets;
    // Both pointers are borrowed: the objects belong to the fixture's world and are made anew by
    // SetUp for each test.
    LevelGenerator* gen = nullptr;
    GameManager* gm = nullptr;
};

// The C++ remainder keeps the sign of the dividend, so -2 % 5 is -2 and not 3. Only a remainder of
// exactly 3 gives a boss and 4 a bonus: 13 % 5 = 3 is a boss, while -7 % 5 = -2 is a plain final.
// A floored modulo would turn -2 and -7 into boss levels.
TEST(EndKindTest, RemainderOfTheIndexWithItsSign) {
    struct Case {
        int level;
        const char* end;
    } cases[] = {{0, "final"}, {2, "final"}, {3, "boss"}, {4, "bonus"}, {5, "final"}, {8, "boss"},
                 {9, "bonus"}, {13, "boss"}, {-1, "final"}, {-2, "final"}, {-3, "final"}, {-4, "final"},
                 {-6, "final"}, {-7, "final"}, {-8, "final"}, {-9, "final"}};
    for (const Case& c : cases) EXPECT_STREQ(LevelGenerator::EndKind(c.level), c.end) << "level " << c.level;
}

TEST_F(LevelGeneratorTest, SectionsStackHalfHeightOnHalfHeight) {
    gen->SectionPartsTutorial.resize(1);
    json built = Build(0, Record(0, 2, DifficultyState::Tutoriale));
    ASSERT_EQ(gen->CurrentSectionParts.size(), 2u);
    // The start part is centred on 0 with half-height 2, so T0 (3) sits at 0 + 2 + 3 = 5 and T1
    // (5) at 5 + 3 + 5 = 13.
    EXPECT_FLOAT_EQ(gen->CurrentSectionParts[0]->transform->position().y, 5.0f);
    EXPECT_FLOAT_EQ(gen->CurrentSectionParts[1]->transform->position().y, 13.0f);
    EXPECT_FLOAT_EQ(gen->FinalPart->transform->position().y, 13.0f + 5.0f + 1.0f);
    EXPECT_EQ(gen->FirstSection, gen->CurrentSectionParts[0]->transform);
    // The length is the top edge of the last section, 13 + 5 = 18; the final part standing above
    // it is not counted.
    EXPECT_FLOAT_EQ(gen->courseLength, 18.0f);
    EXPECT_EQ(built["course_length"], 18.0);
    EXPECT_EQ(built["chunks"], 18);
    EXPECT_EQ(built["end"], "final");
    EXPECT_EQ(Sections(built), (std::vector<std::string>{"T0", "T1"}));
}

TEST_F(LevelGeneratorTest, TutorialLevelsWalkTheTutorialSequence) {
    // With four entries here, levels 0, 2 and 3 take the T sections although the record says Easy.
    // The level index is also the first template, and the walk wraps after T4: level 3 gives T3,
    // T4, T0.
    gen->SectionPartsTutorial.resize(4);
    LevelsSectionInfo r = Record(0, 3, DifficultyState::Easy);
    EXPECT_EQ(Sections(Build(0, r)), (std::vector<std::string>{"T0", "T1", "T2"}));
    EXPECT_EQ(Sections(Build(2, r)), (std::vector<std::string>{"T2", "T3", "T4"}));
    json boss = Build(3, r);
    EXPECT_EQ(Sections(boss), (std::vector<std::string>{"T3", "T4", "T0"}));
    EXPECT_EQ(boss["end"], "boss");
    json bonus = Build(4, r);
    EXPECT_EQ(bonus["code"], 4);
    EXPECT_EQ(Sections(bonus), (std::vector<std::string>{"B0", "B0", "B0"}));
    // A bonus level has no final enemy crowd, so the event carries null rather than 0.
    EXPECT_TRUE(bonus["final_enemies"].is_null());
}

TEST_F(LevelGeneratorTest, EndPartsFollowTheGroupOfFive) {
    LevelsSectionInfo r = Record(0, 1);
    Build(3, r);
    // On boss and bonus levels InitFinalPart is a copy of the prefab placed beside FinalPart,
    // which is hidden but kept for later levels. On other levels both pointers name the same part.
    ASSERT_NE(gen->InitFinalPart, gen->FinalPart);
    EXPECT_NE(gen->InitFinalPart->GetComponent<PushElevation>(), nullptr);
    EXPECT_FALSE(gen->FinalPart->gameObject->activeSelf());
    EXPECT_EQ(gen->InitFinalPart->transform->parent(), gen->FinalPart->transform->parent());

    Build(4, r);
    EXPECT_EQ(world.FindObjectOfType<PushElevation>(true), nullptr) << "the boss copy is destroyed";
    ASSERT_NE(gen->InitFinalPart->GetComponent<FinalBonus>(), nullptr);
    EXPECT_FALSE(gen->FinalPart->gameObject->activeSelf());

    Build(5, r);
    EXPECT_EQ(world.FindObjectOfType<FinalBonus>(true), nullptr);
    EXPECT_EQ(gen->InitFinalPart, gen->FinalPart);
    EXPECT_TRUE(gen->FinalPart->gameObject->activeSelf());
    // The part itself is the one hit, so no boss or bonus copy has been left beneath it.
    EXPECT_EQ(gen->FinalPart->gameObject->GetComponentsInChildren<SectionPart>(true).size(), 1u);
}

// -2 and -1 are the levels that would become boss and bonus if the remainder were made positive.
TEST_F(LevelGeneratorTest, NegativeLevelsEndWithTheFinalPart) {
    Build(-2, Record(0, 1));
    EXPECT_EQ(gen->InitFinalPart, gen->FinalPart);
    Build(-1, Record(0, 1));
    EXPECT_EQ(gen->InitFinalPart, gen->FinalPart);
}

// Here count tracks replays of the saved layout: it goes 1, 2, then back to 0 when a new layout is
// drawn. That new layout replaces the saved one, which is why the fourth restart equals the third.
TEST_F(LevelGeneratorTest, ASavedLayoutIsReplayedAtMostTwiceInARow) {
    LevelsSectionInfo r = Record(0, 4, DifficultyState::Easy);
    std::vector<std::string> first = Sections(Build(7, r));
    EXPECT_EQ(Sections(Build(7, r, true)), first);
    EXPECT_EQ(gen->count, 1);
    EXPECT_EQ(Sections(Build(7, r, true)), first);
    EXPECT_EQ(gen->count, 2);
    std::vector<std::string> third = Sections(Build(7, r, true));
    EXPECT_EQ(gen->count, 0);
    // The level is still 7, so a fresh draw on restart cannot simply repeat the picks a plain
    // Build(7, r) makes.
    EXPECT_NE(third, first) << "the third restart builds a fresh layout";
    EXPECT_EQ(Sections(Build(7, r, true)), third);
}

// Levels of one record must not all look alike, yet a level is the same whenever it is met again.
TEST_F(LevelGeneratorTest, EachLevelDrawsItsOwnLayout) {
    LevelsSectionInfo r = Record(0, 4, DifficultyState::Easy);
    std::vector<std::string> seven = Sections(Build(7, r));
    std::vector<std::string> eight = Sections(Build(8, r));
    EXPECT_NE(seven, eight);
    EXPECT_EQ(Sections(Build(7, r)), seven);
}

// A build and the play share nothing random. Play used to restart from the same point at every
// build (the build reseeded the shared generator), and anything a section drew as it was made
// moved the picks of the sections after it.
TEST_F(LevelGeneratorTest, ABuildTakesNothingFromTheSharedGeneratorAndPlayDoesNotMoveALayout) {
    LevelsSectionInfo r = Record(0, 4, DifficultyState::Easy);
    Random::InitState(5);
    std::vector<uint32_t> play;
    for (int i = 0; i < 8; ++i) play.push_back(Random::NextUInt());
    // Back to the same seed: if the build drew even one number or reseeded the generator, the
    // eight values read after it would differ from those in play.
    Random::InitState(5);
    std::vector<std::string> seven = Sections(Build(7, r));
    std::vector<uint32_t> after;
    for (int i = 0; i < 8; ++i) after.push_back(Random::NextUInt());
    EXPECT_EQ(after, play);

    Build(8, r);
    // Moves the shared generator far along, as a long play would, before level 7 is built again.
    for (int i = 0; i < 1000; ++i) Random::NextUInt();
    EXPECT_EQ(Sections(Build(7, r)), seven);
}

// Stands for a section whose components use randomness while being created: each instance advances
// the shared generator in Awake.
struct DrawsWhenMade : Component {
    int draws = 3;
    void Awake() override {
        for (int i = 0; i < draws; ++i) Random::NextUInt();
    }
    void Reflect(Reflector& r) override {
        Component::Reflect(r);
        r("draws", draws);
    }
};

TEST_F(LevelGeneratorTest, WhatTheSectionsDrawAsTheyAreMadeDoesNotMoveTheLayout) {
    // Templates name component types by string, so the type has to be registered before a template
    // that uses it is instantiated.
    TypeRegistry::Register<DrawsWhenMade>("DrawsWhenMade");
    LevelsSectionInfo r = Record(0, 4, DifficultyState::Easy);
    // The final crowd's size shows its random factor: 5 + trunc(f x 1000).
    for (int i = 0; i < 1000; ++i) world.CreateObject("Idle", gen->Container)->AddComponent<AddedGuy>();
    std::vector<std::string> plain = Sections(Build(7, r));
    int plainFinal = gen->avrgFinalGuys;
    Build(8, r);

    for (int i = 0; i < 6; ++i) {
        std::string name = "E";
        name += std::to_string(i);
        assets.Write("resources/SectionPartsEasy/" + name,
                     SectionNode(name, 1.0f + i, json::array({{{"type", "DrawsWhenMade"}}})));
    }
    // Writing an asset forgets every loaded template: fetch the ones the level holds again.
    gen->LoadedSectionPartsEasy.clear();
    gen->BossPartPrefab = Template::Load("templates/Boss");
    gen->BonusPartPrefab = Template::Load("templates/Bonus");
    gen->guyCrowd->PrefabGuyCrowd = Template::Load("templates/Guy");
    EXPECT_EQ(Sections(Build(7, r)), plain);
    EXPECT_EQ(gen->avrgFinalGuys, plainFinal);
}

TEST_F(LevelGeneratorTest, OldSectionsAreGoneBeforeTheNewOnesArePlaced) {
    LevelsSectionInfo r = Record(0, 3, DifficultyState::Easy);
    Build(1, r);
    Build(2, r);
    // Two builds of three sections must leave three, not six. Inactive objects are included so
    // that a section merely switched off would show up as well.
    EXPECT_EQ(gen->Container->gameObject()->GetComponentsInChildren<SectionPart>(true).size(), 3u);
}

TEST_F(LevelGeneratorTest, FinalCrowdIsNeverBelowTheRecordsFloor) {
    LevelsSectionInfo r = Record(0, 1, DifficultyState::Tutoriale);
    r.StartGuyCount = 5;
    r.StartEnemeyCount = 30;
    // Ten added guys against forty enemies make the balance 10 - 40 = -30. The Tutoriale factor is
    // exactly 0.3, which keeps the result free of chance.
    for (int i = 0; i < 10; ++i) world.CreateObject("Idle", gen->Container)->AddComponent<AddedGuy>();
    EnemeyCrowd* crowd = world.CreateObject("Enemies", gen->Container)->AddComponent<EnemeyCrowd>();
    crowd->enemeys.resize(40);
    json built = Build(1, r);
    EXPECT_EQ(gen->avrgFinalGuys, 30);  // 5 + trunc(0.3 x -30) = -4, raised to 30
    EXPECT_EQ(built["final_enemies"], 30);
}

TEST_F(LevelGeneratorTest, FinalCrowdGrowsWithTheAddedGuysAndIsCapped) {
    LevelsSectionInfo r = Record(0, 1, DifficultyState::Tutoriale);
    r.StartEnemeyCount = 10;
    for (int i = 0; i < 50; ++i) world.CreateObject("Idle", gen->Container)->AddComponent<AddedGuy>();
    Build(1, r);
    // 0.3 x 50 = 15 on top of the 5 starting guys gives 20, above the record's floor of 10.
    EXPECT_EQ(gen->avrgFinalGuys, 5 + 15);
    EXPECT_EQ(gen->finalEnemeyCrowd->Count, 20);
    // These join the first fifty, which are still there: a build clears the old sections from
    // Container but not its other children. The balance is then 1000, and 0.3 x 1000 = 300.
    for (int i = 0; i < 950; ++i) world.CreateObject("Idle", gen->Container)->AddComponent<AddedGuy>();
    json built = Build(1, r);
    EXPECT_EQ(gen->avrgFinalGuys, 5 + 300);
    // The cap of 200 applies to the crowd that is built; avrgFinalGuys keeps the uncapped 305.
    EXPECT_EQ(built["final_enemies"], 200);
}

TEST_F(LevelGeneratorTest, StartCrowdAndStarReferenceFollowTheRecordAndTheUpgrade) {
    Settings::SetInt("ShopedItemIndex100", 0);  // level 1 of the line was bought in an earlier run
    GameObject* shop = world.CreateObject("Shop");
    auto* line = world.CreateObject("Guys", shop->transform())->AddComponent<UpgradesShop>();
    line->ID = 100;
    line->UpgradeItems = {UpgradeItem{100, 3}, UpgradeItem{250, 6}};
    line->OnCached = false;
    auto* registry = shop->AddComponent<UpgradesShopManager>();
    registry->upgradesShops = {line};
    LevelsSectionInfo r = Record(0, 1, DifficultyState::Easy);
    json built = Build(1, r);
    // The reference comes from the record's 5 guys and not from the upgraded 8, which would give
    // 2.4 to 2.8 and so 2.
    EXPECT_EQ(gm->startedGuysCount, 1);  // trunc(0.30..0.35 x 5)
    EXPECT_EQ(built["star_ref"], 1);
    // The record's 5 plus the 3 of the bought item, the one at index 0.
    EXPECT_EQ(built["start_guys"], 8);
    EXPECT_EQ(gen->guyCrowd->guysCount(), 8);
}

TEST_F(LevelGeneratorTest, BuyingMoreStartGuysRebuildsTheCrowdAtOnce) {
    Build(1, Record(0, 1));
    ASSERT_EQ(gen->guyCrowd->guysCount(), 5);
    gen->UpgradesShopUpdated(UpgradeItem{100, 4});
    // The count is read after this call as well, so the 5 + 4 must hold through a rebuild of the
    // crowd's components.
    gen->guyCrowd->ReinstatiteComponents();
    EXPECT_EQ(gen->guyCrowd->guysCount(), 9);
}

// Count is the total of extra guys of an upgrade level. With level 1 bought before this build, buying
// level 2 must give the record's guys plus level 2's Count, as the next build does, not plus both.
TEST_F(LevelGeneratorTest, ASecondStartGuysUpgradeIsNotCountedTwice) {
    Settings::SetInt("ShopedItemIndex100", 0);
    // The next purchase is the item at index 1. The 1000 coins cover both clicks, 250 + 400 = 650.
    Settings::SetInt("CurrentItemIndex100", 1);
    Settings::SetInt("Coins", 1000);
    GameObject* shop = world.CreateObject("Shop");
    auto* line = world.CreateObject("Guys", shop->transform())->AddComponent<UpgradesShop>();
    line->ID = 100;
    line->UpgradeItems = {UpgradeItem{100, 3}, UpgradeItem{250, 6}, UpgradeItem{400, 9}};
    line->OnCached = false;
    shop->AddComponent<UpgradesShopManager>()->upgradesShops = {line};
    world.CreateObject("Wallet")->AddComponent<CoinsManager>();
    LevelsSectionInfo r = Record(0, 1, DifficultyState::Easy);
    ASSERT_EQ(Build(1, r)["start_guys"], 5 + 3);
    for (int count : {6, 9}) {  // the Count of the level each click buys
        // The click alone has to reach the generator; the test does not call UpgradesShopUpdated.
        // After the first click 5 + 6 = 11 is right, while adding to the old crowd would give 5 +
        // 3 + 6 = 14.
        line->UpgradeItem_Button();
        EXPECT_EQ(gen->guyCrowd->guysCount(), 5 + count);
        EXPECT_EQ(gen->currentStartedGuysCount, 5 + count);
    }
    // A restart builds the same crowd the purchase showed.
    EXPECT_EQ(Build(1, r, true)["start_guys"], 5 + 9);
    EXPECT_EQ(gen->guyCrowd->guysCount(), 5 + 9);
}

TEST_F(LevelGeneratorTest, AnEmptyFolderIsReportedAndBuildsNoSection) {
    // SetUp writes no Hard sections, so there is nothing to pick from. The build still finishes
    // and sends its event, with an empty section list.
    LevelsSectionInfo r = Record(0, 2, DifficultyState::Hard);
    json built = Build(1, r);
    EXPECT_TRUE(gen->CurrentSectionParts.empty());
    EXPECT_EQ(gen->FirstSection, nullptr);
    EXPECT_TRUE(Sections(built).empty());
}

TEST_F(LevelGeneratorTest, AMalformedEndPartIsRefusedAndTheFinalPartStands) {
    // The template loads without error; it is the unknown field that makes the part fail when
    // level 3 comes to create its boss.
    assets.Write("templates/BadBoss", json{{"name", "Boss"}, {"components", {{{"type", "PushElevation"}, {"noSuchField", 1}}}}});
    // Writing an asset forgets every loaded template: fetch the ones the level holds again.
    gen->BossPartPrefab = Template::Load("templates/BadBoss");
    gen->BonusPartPrefab = Template::Load("templates/Bonus");
    gen->guyCrowd->PrefabGuyCrowd = Template::Load("templates/Guy");
    json built = Build(3, Record(0, 1));
    EXPECT_FALSE(built.is_null()) << "the level is still built";
    EXPECT_EQ(gen->InitFinalPart, gen->FinalPart);
    EXPECT_TRUE(gen->FinalPart->gameObject->activeSelf());
    EXPECT_EQ(world.FindObjectOfType<PushElevation>(true), nullptr) << "nothing of the refused part is left";
}

TEST(DifficultyFactorTest, StaysInsideEachRange) {
    // One generator runs through all the cases, so each range is tried with 200 different
    // stretches of its sequence. Tutoriale has equal bounds and is thus a constant, which the
    // crowd size tests rely on.
    RandomGenerator random(7);
    struct Case {
        DifficultyState d;
        float lo, hi;
    } cases[] = {{DifficultyState::Tutoriale, 0.3f, 0.3f},
                 {DifficultyState::Easy, 0.3f, 0.35f},
                 {DifficultyState::Meduime, 0.35f, 0.4f},
                 {DifficultyState::Hard, 0.45f, 0.5f}};
    for (const Case& c : cases)
        for (int i = 0; i < 200; ++i) {
            float f = LevelGenerator::DifficultyFactor(c.d, random);
            EXPECT_GE(f, c.lo);
            EXPECT_LE(f, c.hi);
        }
}

// [SECTION] the start crowd

class GuyCrowdTest : public LevelGeneratorTest {};

TEST_F(GuyCrowdTest, ReCreateLaysOutTheGridAndReturnsTheRest) {
    GuyCrowd* crowd = gen->guyCrowd;
    crowd->ReCreate(12, false);
    ASSERT_EQ(crowd->guysCount(), 12);
    GuyController* eleventh = crowd->guys[10];
    EXPECT_FLOAT_EQ(eleventh->transform->localPosition().x, -12.5f);
    EXPECT_FLOAT_EQ(eleventh->transform->localPosition().y, -2.5f);
    crowd->ReCreate(5, false);
    EXPECT_EQ(crowd->guysCount(), 5);
    // Shrinking from 12 to 5 must hand the surplus seven back to the pool; guys dropped only from
    // the list would still count as active.
    EXPECT_EQ(crowd->GuyPool()->countActive(), 5);
    EXPECT_EQ(trace.Events("guys").back()["count"], 5);
}

TEST_F(GuyCrowdTest, ProgressOnlyRisesUntilReset) {
    GuyCrowd* crowd = gen->guyCrowd;
    crowd->StartCrowdPosition = crowd->crowdPosition = Vector3(0, 1, 0);
    // The steps back to 4 and 2 are ignored, so the highest value, 7, remains. reset then returns
    // to StartCrowdPosition, here 1, and not to zero.
    for (float y : {5.0f, 4.0f, 7.0f, 2.0f}) crowd->doCrowdPosition(Vector3(0, y, 0));
    EXPECT_FLOAT_EQ(crowd->crowdPosition.y, 7.0f);
    crowd->reset();
    EXPECT_FLOAT_EQ(crowd->crowdPosition.y, 1.0f);
}

}  // namespace
}  // namespace burrow::testing
