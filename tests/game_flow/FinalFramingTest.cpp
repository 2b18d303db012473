// The follow camera frames the final fight: the shipped camera rig, interface and final area, with
// a crowd reporting its way down to the final floor at several screen sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "GameFlowFixture.h"
#include "economy/CoinsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/FinalGuysNumberUI.h"
#include "game_flow/GameModule.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/SectionPart.h"
#include "game_flow/UIManager.h"

#include "AuthoredTree.h"

namespace burrow::testing {
namespace {

// The object named `name` anywhere in an authored tree, or null.
const Json* Find(const Json& node, const std::string& name) { return FindNamed(node, name); }

bool Intersect(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Show(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return s.str();
}

class FinalFramingTest : public AuthoredGameTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;


    // The game's camera rig, interface and final area, the final area ending at y = `end`.
    void Build(bool finalEndsTheLevel) {
        for (const Json& o : Assets::LoadJson("scenes/Game")["objects"])
            if (const Json* rig = Find(o, "CameraRig")) InstantiateNode(*rig, "scenes/Game", nullptr, &world);
        cm = CameraManagement::Instance;
        ASSERT_NE(cm, nullptr);
        camera = cm->mainCamera;
        ASSERT_NE(camera, nullptr);
        level = world.CreateObject("Level")->AddComponent<LevelGenerator>();
        GameObject* finalGo = Instantiate(Template::Load("templates/FinalPart"), nullptr, &world);
        level->FinalPart = finalGo->GetComponent<SectionPart>();
        ASSERT_NE(level->FinalPart, nullptr);
        level->FinalPart->setPosition(Vector3(0.0f, end - level->FinalPart->SectionBounds.extents.y, 0.0f));
        // A boss or bonus level builds its own end part instead.
        level->InitFinalPart = finalEndsTheLevel
                                   ? level->FinalPart
                                   : world.CreateObject("BossPart")->AddComponent<SectionPart>();

        Instantiate(Template::Load("templates/GameCanvas"), nullptr, &world);
        Instantiate(Template::Load("templates/Wallet"), nullptr, &world);
        UIManager* ui = UIManager::Instance;
        ASSERT_NE(ui, nullptr);
        ui->HideAll();
        ui->InGame_Panel->SetActive(true);
        counter = ui->t_GuysCount->transform->parent()->gameObject()->GetComponent<RectTransform>();
        counter->gameObject->SetActive(true);
        ui->SetGuysCount(197);
        ASSERT_NE(CoinsManager::Instance, nullptr);
        pill = CoinsManager::Instance->t_coinsText->transform->parent()
                   ->gameObject()
                   ->GetComponent<RectTransform>();
        ASSERT_NE(FinalGuysNumberUI::Instance, nullptr);
        FinalGuysNumberUI::Instance->SetGuysCount(197);
        FinalGuysNumberUI::Instance->SetEnemiesCount(30);
    }

    // Where the picture's edge furthest along the course meets the characters' plane.
    float FarEdge() const {
        const float w = static_cast<float>(camera->pixelWidth()),
                    h = static_cast<float>(camera->pixelHeight());
        float y = -1e9f;
        for (float sy : {0.0f, h}) {
            Ray ray = camera->ScreenPointToRay(Vector3(0.5f * w, sy, 0.0f));
            y = std::max(y, ray.GetPoint(-ray.origin.z / ray.direction.z).y);
        }
        return y;
    }

    // The in-world label's rect on screen (top-left pixels, like the interface's).
    Rect LabelRect() const {
        Vector2 lo(1e9f), hi(-1e9f);
        for (TextLabel* t : FinalGuysNumberUI::Instance->gameObject->GetComponentsInChildren<TextLabel>()) {
            Bounds b = t->bounds();
            for (int i = 0; i < 8; ++i) {
                Vector3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                          i & 4 ? b.max().z : b.min().z);
                Vector3 s = camera->WorldToScreenPoint(c);
                Vector2 p(s.x, static_cast<float>(camera->pixelHeight()) - s.y);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        return Rect::MinMax(lo, hi);
    }

    // The crowd reports one height a frame on its way down to `to`, then rests there a while.
    template <typename Check>
    void Descend(float to, Check check) {
        for (float y = 0.0f; y < to; y += 0.2f) {
            cm->doCharacterPosition(Vector3(0.0f, y, 0.0f), false);
            cm->FollowStep(kDt);
            check();
        }
        for (int i = 0; i < 600; ++i) {
            cm->doCharacterPosition(Vector3(0.0f, to, 0.0f), false);
            cm->FollowStep(kDt);
            check();
        }
    }

    static constexpr float end = 60.0f;
    CameraManagement* cm = nullptr;
    Camera* camera = nullptr;
    LevelGenerator* level = nullptr;
    RectTransform* counter = nullptr;
    RectTransform* pill = nullptr;
};

TEST_F(FinalFramingTest, TheFinalFightIsFramedAboveTheFloorWithItsLabelClearOfTheInterface) {
    struct Size {
        int w, h;
    };
    // Phones tall and short, a tablet, and a square window.
    for (Size size :
         {Size{540, 960}, Size{1080, 1920}, Size{1080, 2400}, Size{1200, 1600}, Size{1080, 1080}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        NullRenderer screen(size.w, size.h);
        Build(true);
        if (HasFatalFailure()) return;
        const float floorTop = end - 1.5f;
        float farthest = -1e9f;
        int overlaps = 0;
        Descend(floorTop - 0.2f, [&] {
            farthest = std::max(farthest, FarEdge());
            const Rect label = LabelRect();
            for (const RectTransform* hud : {counter, pill})
                if (Intersect(label, hud->GetWorldRect()) && overlaps++ == 0)
                    ADD_FAILURE() << "the label " << Show(label) << " runs under " << hud->gameObject->name
                                  << " " << Show(hud->GetWorldRect()) << " with the rig at "
                                  << cm->transform->position().y;
        });
        EXPECT_LE(farthest, end + 0.5f) << "the view shows the void past the floor";
        // Resting on the floor, the crowd sees the floor's end at the bottom of the screen.
        EXPECT_NEAR(FarEdge(), end, 0.5f);
        world.Clear();
    }
}

TEST_F(FinalFramingTest, FarFromTheFinalTheCameraFollowsTheCrowd) {
    NullRenderer screen(540, 960);
    Build(true);
    Descend(30.0f, [] {});
    EXPECT_NEAR(cm->transform->position().y, 30.0f, 0.01f);
}

TEST_F(FinalFramingTest, LevelsEndingInAnotherPartFollowTheCrowdToTheEnd) {
    NullRenderer screen(540, 960);
    Build(false);
    Descend(end - 2.0f, [] {});
    EXPECT_NEAR(cm->transform->position().y, end - 2.0f, 0.01f);
}

}  // namespace
}  // namespace burrow::testing
