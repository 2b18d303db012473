// One colour per side: the player's guys, their splats and every number about them in the player's
// blue; the enemies, the boss, their splats and their numbers in the enemies' red, in the world and
// in the interface, whatever the biome.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AuthoredTree.h"
#include "GameFlowFixture.h"
#include "characters/AddedGroup.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIModule.h"
#include "game_flow/BossSkins.h"
#include "game_flow/FinalGuysNumberUI.h"
#include "game_flow/GameModule.h"

namespace burrow::testing {
namespace {

enum class Side { Player, Enemy, Neither };

// Blue reads as the player's, red as the enemies'; anything else (tan, purple, white) as neither.
Side SideOf(Color c) {
    if (c.b > c.r + 0.3f && c.b > c.g + 0.15f) return Side::Player;
    if (c.r > c.b + 0.3f && c.r > c.g + 0.35f) return Side::Enemy;
    return Side::Neither;
}

const char* Name(Side s) { return s == Side::Player ? "blue" : s == Side::Enemy ? "red" : "neither"; }

std::string Show(Color c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

class TeamColoursTest : public AuthoredGameTest {
protected:

    GameObject* Make(const std::string& path) { return Instantiate(Template::Load(path), nullptr, &world); }

    // The main colour of the renderer at `path` under `root`.
    static Material* BodyPart(GameObject* root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        if (!t) return nullptr;
        MeshRenderer* mr = t->gameObject()->GetComponent<MeshRenderer>();
        return mr ? mr->sharedMaterial() : nullptr;
    }

    // Every colour a splat shows: its effect's two start colours and its meshes.
    static std::vector<Color> SplatColours(GameObject* splat) {
        std::vector<Color> colours;
        for (ParticleSystem* p : splat->GetComponentsInChildren<ParticleSystem>(true)) {
            colours.push_back(p->startColor);
            colours.push_back(p->startColor2);
        }
        for (MeshRenderer* mr : splat->GetComponentsInChildren<MeshRenderer>(true))
            if (mr->sharedMaterial()) colours.push_back(mr->sharedMaterial()->color());
        return colours;
    }

    void ExpectSide(Side side, Color c, const std::string& what) {
        EXPECT_EQ(SideOf(c), side) << what << " is " << Show(c) << ", " << Name(SideOf(c)) << " not "
                                   << Name(side);
    }

    void ExpectColour(Color want, Color got, const std::string& what) {
        EXPECT_TRUE(got == want) << what << " is " << Show(got) << ", not " << Show(want);
    }

};

const char* const kBodyParts[] = {"Body/Shrink/Model/Hips/Torso", "Body/Shrink/Model/Hips/ArmL/Mesh",
                                  "Body/Shrink/Model/Hips/ArmR/Mesh"};

// A guy's torso and arms share the one player material skins start from; an enemy's share the
// enemies' one; the counters of each side are that side's colour exactly.
TEST_F(TeamColoursTest, EachSidesCharactersAndNumbersShareItsColour) {
    GameObject* guy = Make("templates/Guy");
    GameObject* enemy = Make("templates/Enemy");
    Material* guyBody = BodyPart(guy, kBodyParts[0]);
    Material* enemyBody = BodyPart(enemy, kBodyParts[0]);
    ASSERT_NE(guyBody, nullptr);
    ASSERT_NE(enemyBody, nullptr);
    EXPECT_EQ(guyBody->name, "Guy") << "the player's guy colour lives in materials/Guy";
    EXPECT_EQ(enemyBody->name, "Enemy");
    for (const char* part : kBodyParts) {
        EXPECT_EQ(BodyPart(guy, part), guyBody) << part;
        EXPECT_EQ(BodyPart(enemy, part), enemyBody) << part;
    }
    const Color blue = guyBody->color(), red = enemyBody->color();
    ExpectSide(Side::Player, blue, "the guy's body");
    ExpectSide(Side::Enemy, red, "the enemy's body");

    // Idle guys wait in the colour they will join.
    GameObject* idle = Make("templates/AddedGuyGroup");
    EXPECT_EQ(BodyPart(idle->transform()->Find("AddedGuy0")->gameObject(), kBodyParts[0]), guyBody);
    ExpectColour(blue, idle->GetComponent<AddedGroup>()->count_Text->color, "the idle group's count");

    ExpectColour(red, Make("templates/EnemyCrowd")->GetComponent<EnemeyCrowd>()->count_Text->color,
                 "an enemy crowd's count");
    Make("templates/FinalPart");
    ASSERT_NE(FinalGuysNumberUI::Instance, nullptr);
    ExpectColour(blue, FinalGuysNumberUI::Instance->guysNumber->color, "the final guy count");
    ExpectColour(red, FinalGuysNumberUI::Instance->EnemeysNumber->color, "the final enemy count");

    GameObject* canvas = Make("templates/GameCanvas");
    Transform* icon = canvas->transform()->Find("InGame/CounterFrame/Icon");
    ASSERT_NE(icon, nullptr);
    ExpectColour(blue, icon->gameObject()->GetComponent<Image>()->color, "the guy counter's icon");
    // The end card's counts sit on a dark card, a shade lighter, still of their side.
    Transform* saved = canvas->transform()->Find("Complete/MainWin/Card/Saved/Value");
    Transform* left = canvas->transform()->Find("Complete/MainWin/Card/EnemiesLeft/Value");
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(left, nullptr);
    ExpectSide(Side::Player, saved->gameObject()->GetComponent<Graphic>()->color, "the saved guys");
    ExpectSide(Side::Enemy, left->gameObject()->GetComponent<Graphic>()->color, "the enemies left");
}

// The boss in the world and its portrait on the boss banner, in every biome's variation.
TEST_F(TeamColoursTest, TheBossIsRedInTheWorldAndOnItsBannerInEveryBiome) {
    GameObject* boss = Make("templates/Boss");
    int parts = 0;
    for (MeshRenderer* mr : boss->GetComponentsInChildren<MeshRenderer>(true))
        if (mr->sharedMaterial() && mr->sharedMaterial()->name == "Boss") {
            ++parts;
            ExpectSide(Side::Enemy, mr->sharedMaterial()->color(), "the boss's " + mr->gameObject->name);
        }
    EXPECT_GT(parts, 0) << "the boss is dressed in materials/Boss";

    GameObject* canvas = Make("templates/GameCanvas");
    std::vector<BossSkins*> skins = canvas->GetComponentsInChildren<BossSkins>(true);
    ASSERT_EQ(skins.size(), 1u);
    const size_t biomes = Assets::List("biomes").size();
    ASSERT_GE(skins[0]->EnvVariation.size(), biomes) << "a portrait per biome";
    for (GameObject* portrait : skins[0]->EnvVariation)
        ExpectSide(Side::Enemy, portrait->GetComponent<Image>()->color,
                   "the boss portrait " + portrait->name);
}

// Splats are left in the colour of the side that died: the level's pools (7977 for guys, 8451 for
// enemies) and the characters' own templates.
TEST_F(TeamColoursTest, SplatsAreTheColourOfTheSideThatDied) {
    const Json* generator = nullptr;
    for (const Json& o : Assets::LoadJson("scenes/Game")["objects"])
        if (const Json* g = FindNamed(o, "Level")) generator = g;
    ASSERT_NE(generator, nullptr);
    const Json* fields = nullptr;
    for (const Json& c : (*generator)["components"])
        if (c.value("type", "") == "LevelGenerator") fields = &c;
    ASSERT_NE(fields, nullptr);

    struct Case {
        std::string what;
        const Template* splat;
        Side side;
    };
    GameObject* guy = Make("templates/Guy");
    GameObject* enemy = Make("templates/Enemy");
    const Case cases[] = {
        {"the guys' pool", Template::Load((*fields)["bloodSplateRed"].get<std::string>()), Side::Player},
        {"the enemies' pool", Template::Load((*fields)["bloodSplateBlue"].get<std::string>()), Side::Enemy},
        {"a guy's splat", guy->GetComponent<GuyController>()->bloodSplate, Side::Player},
        {"an enemy's splat", enemy->GetComponent<EnemeyController>()->bloodSplate, Side::Enemy},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.splat, nullptr) << c.what;
        std::vector<Color> colours = SplatColours(Instantiate(c.splat, nullptr, &world));
        EXPECT_FALSE(colours.empty()) << c.what;
        for (Color col : colours) ExpectSide(c.side, col, c.what);
    }
}

}  // namespace
}  // namespace burrow::testing
