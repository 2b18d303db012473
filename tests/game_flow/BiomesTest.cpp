/*
 * Checks how the stored level number picks a biome, and how themed objects, variation groups,
 * skins and biome files follow that choice. The fixture builds a camera and a manager holding
 * three biomes. AtLevel() stores a level and resets the manager, which refills its maps from layer
 * to material and from layer to index; themed components look up their own layer there when
 * DoInstantiate() is called. Skins pick their mesh as their object is enabled, so those tests
 * switch it off, change the level and switch it on again.
 */
#include "GameFlowFixture.h"
#include "TempAssets.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "game_flow/EntitiesSkins.h"
#include "game_flow/EnvironmentThemes.h"
#include "game_flow/GameBiomesManager.h"
#include "game_flow/GameModule.h"
#include "game_flow/ObjectTheme.h"

namespace burrow::testing {
namespace {

std::shared_ptr<Material> Mat(const char* name) { return std::make_shared<Material>(ShaderKind::Lit, Color(1), name); }

TEST(BiomeIndexTest, GroupsOfFiveCycleThroughTheBiomes) {
    // The index is the level divided by five, truncated, then wrapped into the range from 0 to
    // biomes - 1. Level 14 gives 14 / 5 = 2, and 15 gives 3, which wraps to 0 of 3. Below zero, -4
    // still truncates to 0, while -5 gives -1, which wraps to 2, and -11 gives -2, which wraps to
    // 1. With no biomes the answer is 0.
    struct Case {
        int level, biomes, index;
    } cases[] = {{0, 3, 0}, {4, 3, 0}, {5, 3, 1}, {14, 3, 2}, {15, 3, 0}, {-1, 3, 0}, {-4, 3, 0},
                 {-5, 3, 2}, {-11, 3, 1}, {7, 0, 0}, {99, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GameBiomesManager::IndexFor(c.level, c.biomes), c.index) << "level " << c.level << " of " << c.biomes;
}

// isNull() does not mean "has no material": it is true for a set of several materials whose
// SharedMaterial is present and whose list has no null entry, and false for a lone SharedMaterial.
TEST(MaterialParametreTest, CompleteSetsAndSingleMaterials) {
    auto a = Mat("a"), b = Mat("b");
    MaterialParametre single;
    single.SharedMaterial = a;
    EXPECT_TRUE(single.sharedMaterials().empty());
    EXPECT_FALSE(single.isNull());

    MaterialParametre list;
    list.setSharedMaterials({a, b});
    EXPECT_EQ(list.SharedMaterial, a);
    EXPECT_TRUE(list.isNull());
    list.SharedMaterials[1] = nullptr;
    EXPECT_FALSE(list.isNull());

    // With the flag set by hand and an empty list, one material is still handed out. Once
    // SharedMaterial is null, a list without gaps is no longer enough for isNull() to be true.
    MaterialParametre multiple;
    multiple.IsMultipleMaterials = true;
    multiple.SharedMaterial = b;
    ASSERT_EQ(multiple.sharedMaterials().size(), 1u);
    EXPECT_TRUE(multiple.isNull()) << "no list entries to examine";
    multiple.SharedMaterials = {a};
    multiple.SharedMaterial = nullptr;
    EXPECT_FALSE(multiple.isNull());
}

class BiomesTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        GameObject* camGo = world.CreateObject("Camera");
        camGo->tag = "MainCamera";
        cam = camGo->AddComponent<Camera>();
        manager = world.CreateObject("Biomes")->AddComponent<GameBiomesManager>();
        for (int i = 0; i < 3; ++i) {
            Biome b;
            b.name = "B" + std::to_string(i);
            b.CameraBackgroundColor = Color(0.1f * i, 0, 0, 1);
            Theme t;
            t.layer = 2;
            t.materialParametre.SharedMaterial = Mat(("sand" + std::to_string(i)).c_str());
            b.themesMaterials.push_back(t);
            // Biomes 0 and 1 ask for the index equal to their own number. Biome 2 asks for 4,
            // which a group of three objects does not have, so the fallback to the default can be
            // tested.
            b.themeIndices.push_back(ThemeIndex{3, i == 2 ? 4 : i});
            manager->biomes.push_back(b);
        }
    }
    // The level is stored first because the reset makes the manager choose its biome again from
    // the stored value.
    void AtLevel(int level) {
        Settings::SetInt("LevelIndex", level);
        manager->reset();
    }
    Camera* cam = nullptr;
    GameBiomesManager* manager = nullptr;
};

// Level 12 is in group 12 / 5 = 2, so the third biome loads: red is 0.1 * 2, layer 2 has sand2 and
// layer 3 has index 4.
TEST_F(BiomesTest, LoadingABiomeSetsTheBackgroundAndMaps) {
    AtLevel(12);
    EXPECT_FLOAT_EQ(cam->backgroundColor.r, 0.2f);
    EXPECT_EQ(manager->themesMaterialsDic.at(2).SharedMaterial->name, "sand2");
    EXPECT_EQ(manager->themeIndicesDic.at(3), 4);
    AtLevel(13);  // same group: the cached maps are reloaded with the same biome
    EXPECT_EQ(manager->themesMaterialsDic.at(2).SharedMaterial->name, "sand2");
}

// The renderer must have its material before ObjectTheme is added, since the component captures
// the default at that moment. Level 5 selects biome 1, hence sand1.
TEST_F(BiomesTest, ThemedObjectTakesItsLayersMaterialOrKeepsItsOwn) {
    GameObject* go = world.CreateObject("Rock");
    go->AddComponent<MeshFilter>();
    auto* mr = go->AddComponent<MeshRenderer>();
    auto own = Mat("rock");
    mr->SetSharedMaterial(own);
    auto* theme = go->AddComponent<ObjectTheme>();
    EXPECT_EQ(theme->defaultMaterialParametre.SharedMaterial, own) << "captured when added";
    theme->layer = 2;
    AtLevel(5);
    theme->DoInstantiate();
    EXPECT_EQ(mr->sharedMaterial()->name, "sand1");

    theme->layer = 5;  // no biome lists layer 5
    // The renderer still wears sand1 from the step above, so its own material is put back before
    // checking that a failed lookup leaves it alone.
    mr->SetSharedMaterial(own);
    theme->DoInstantiate();
    EXPECT_EQ(mr->sharedMaterial(), own.get());

    // A complete list puts the default back.
    theme->layer = 2;
    manager->themesMaterialsDic[2].setSharedMaterials({Mat("x"), Mat("y")});
    // Marks the maps as loaded, so the entry edited by hand is used; a reload would bring sand1
    // back.
    manager->OnCached = true;
    mr->SetSharedMaterial(Mat("other"));
    theme->DoInstantiate();
    EXPECT_EQ(mr->sharedMaterial(), own.get());
}

// An index past the end of EnvVariation selects defaultIndex: biome 2 asks for 4 of three objects
// and gets object 1. At level 0 the index is 0, and the object shown before must be hidden again.
TEST_F(BiomesTest, VariationGroupShowsTheBiomesIndexOrItsDefault) {
    GameObject* group = world.CreateObject("Trees");
    auto* env = group->AddComponent<EnvironmentThemes>();
    for (int i = 0; i < 3; ++i) env->EnvVariation.push_back(world.CreateObject("V" + std::to_string(i), group->transform()));
    env->layer = 3;
    env->defaultIndex = 1;
    AtLevel(10);  // biome 2: index 4, beyond the three objects
    env->DoInstantiate();
    EXPECT_FALSE(env->EnvVariation[0]->activeSelf());
    EXPECT_TRUE(env->EnvVariation[1]->activeSelf());
    EXPECT_FALSE(env->EnvVariation[2]->activeSelf());
    AtLevel(0);
    env->DoInstantiate();
    EXPECT_TRUE(env->EnvVariation[0]->activeSelf());
    EXPECT_FALSE(env->EnvVariation[1]->activeSelf());

    env->UpdateEnvironment(-1);  // refused, nothing changes
    EXPECT_TRUE(env->EnvVariation[0]->activeSelf());
}

// The mesh is chosen on enabling, so the level is stored while the object is inactive. Level 5 is
// biome 1, whose entry is null, and level 0 is biome 0, the sphere. MeshFor(7) is past the two
// entries and also gives the default.
TEST_F(BiomesTest, SkinsFollowTheBiomeWhenEnabled) {
    GameObject* guy = world.CreateObject("Guy");
    guy->SetActive(false);
    auto* mf = guy->AddComponent<MeshFilter>();
    mf->SetMesh(Mesh::Cube());
    auto* skins = guy->AddComponent<EntitiesSkins>();
    skins->skinnedMeshRenderer = mf;
    skins->defaultMesh = Mesh::Cube();
    skins->SkinsMesh = {Mesh::Sphere(), nullptr};
    Settings::SetInt("LevelIndex", 5);
    guy->SetActive(true);
    EXPECT_EQ(mf->sharedMesh(), Mesh::Cube()) << "a missing entry falls back to the default";
    guy->SetActive(false);
    Settings::SetInt("LevelIndex", 0);
    guy->SetActive(true);
    EXPECT_EQ(mf->sharedMesh(), Mesh::Sphere());
    EXPECT_EQ(skins->MeshFor(7), Mesh::Cube());
}

// Biome 0 already lists layer 2 with sand0, so the second entry for that layer is ignored rather
// than replacing it.
TEST_F(BiomesTest, DuplicateLayerKeepsTheFirstEntry) {
    Theme again;
    again.layer = 2;
    again.materialParametre.SharedMaterial = Mat("late");
    manager->biomes[0].themesMaterials.push_back(again);
    AtLevel(0);
    EXPECT_EQ(manager->themesMaterialsDic.at(2).SharedMaterial->name, "sand0");
}

TEST_F(BiomesTest, BiomeFilesAreReadAndABrokenOneIsNamed) {
    TempAssets assets;
    RegisterGameComponents();
    assets.Write("biomes/Good", nlohmann::json{{"name", "Good"},
                                               {"CameraBackgroundColor", "#336699"},
                                               {"themeIndices", {{{"layer", 1}, {"index", 2}}}}});
    assets.Write("biomes/Bad", nlohmann::json{{"name", "Bad"}, {"themeIndices", {{{"layer", "one"}}}}});
    Biome good = GameBiomesManager::LoadBiomeFile("biomes/Good");
    EXPECT_EQ(good.themeIndices.at(0).index, 2);
    // The error must carry both the file and the JSON path of the bad value, so an author can find
    // the text "one" where a number belongs.
    try {
        GameBiomesManager::LoadBiomeFile("biomes/Bad");
        FAIL() << "a malformed biome must be refused";
    } catch (const AssetError& e) {
        EXPECT_NE(e.file.find("Bad.json"), std::string::npos);
        EXPECT_EQ(e.jsonPath, "/themeIndices/0/layer");
    }
    GameObject* go = world.CreateObject("Files");
    go->SetActive(false);
    auto* m = go->AddComponent<GameBiomesManager>();
    // The broken file comes first to show that its failure does not stop the next one from
    // loading. The manager is inactive until the list is set, because the files are read as it is
    // enabled.
    m->biomeFiles = {"biomes/Bad", "biomes/Good"};
    go->SetActive(true);
    ASSERT_EQ(m->biomes.size(), 1u);
    EXPECT_EQ(m->biomes[0].name, "Good");
}

// The shipped enemy wears a helmet whose mesh is the biome's: a pooled enemy taken in a later
// level's biome changes it as it is enabled.
TEST_F(BiomesTest, TheEnemysHelmetFollowsTheBiome) {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUIComponents();
    RegisterAudioComponents();
    RegisterTweenComponents();
    RegisterGameComponents();
    GameObject* enemy = Instantiate(Template::Load("templates/Enemy"));
    Transform* helmet = enemy->transform()->Find("Body/Shrink/Model/Hips/Head/BiomeHelmet");
    ASSERT_TRUE(helmet);
    auto* skins = helmet->gameObject()->GetComponent<EntitiesSkins>();
    ASSERT_TRUE(skins);
    ASSERT_EQ(skins->SkinsMesh.size(), Assets::List("biomes").size()) << "one mesh per shipped biome";
    auto* mf = helmet->gameObject()->GetComponent<MeshFilter>();
    // These are the first levels of five successive groups, so the biome changes at each step or
    // wraps round.
    for (int level : {0, 5, 10, 15, 20}) {
        enemy->SetActive(false);
        Settings::SetInt("LevelIndex", level);
        enemy->SetActive(true);
        EXPECT_EQ(mf->sharedMesh(), skins->SkinsMesh[static_cast<size_t>(GameBiomesManager::GetIndex())]) << level;
    }
    // The loop compares with GetIndex() itself and would pass if that were stuck at 0. Level 5
    // must therefore give something other than the first mesh.
    Settings::SetInt("LevelIndex", 5);
    enemy->SetActive(false);
    enemy->SetActive(true);
    EXPECT_NE(mf->sharedMesh(), skins->SkinsMesh[0]);
}

}  // namespace
}  // namespace burrow::testing
