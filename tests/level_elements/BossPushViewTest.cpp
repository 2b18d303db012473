// The boss push as the player watches it: the shipped camera rig, interface and boss part, a crowd
// pushing at the wall and one straggler far up the course, at several screen sizes. The boss, the
// wall and the pushers stay in the picture, clear of the "BOSS FIGHT!" banner and the tap bar, and
// the tap bar's caption is never drawn over a bonus step's label.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AuthoredTree.h"
#include "ElementsTestKit.h"
#include "characters/Boss.h"
#include "characters/EnemeyCrowd.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/UIManager.h"
#include "level_elements/BonusStep.h"
#include "level_elements/PushElevation.h"

namespace burrow::testing {
namespace {

const Json& SceneNode(const std::string& name) {
    for (const Json& o : Assets::LoadJson("scenes/Game")["objects"])
        if (const Json* f = FindNamed(o, name)) return *f;
    throw std::runtime_error("scenes/Game has no " + name);
}

bool Intersect(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.xMin() <= inner.xMin() && inner.xMax() <= outer.xMax() && outer.yMin() <= inner.yMin() &&
           inner.yMax() <= outer.yMax();
}

Rect Overlap(const Rect& a, const Rect& b) {
    return Rect::MinMax(Vector2(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())),
                        Vector2(std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())));
}

std::string Show(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return s.str();
}

struct Size {
    int w, h;
};

class BossPushViewTest : public ElementsTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        ElementsTest::SetUp();
        physics->SetGravity(Vector2(0.0f, 9.81f));  // the crowd falls along the course, onto the wall
    }

    // Screen rect (top-left pixels) of world bounds.
    Rect ScreenRect(const Bounds& b) const {
        Vector2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            Vector3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                      i & 4 ? b.max().z : b.min().z);
            Vector3 s = camera->WorldToScreenPoint(c);
            Vector2 p(s.x, static_cast<float>(camera->pixelHeight()) - s.y);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return Rect::MinMax(lo, hi);
    }
    // Everything drawn of an object and its children, as one screen rect.
    Rect Drawn(GameObject* go) const {
        Vector2 lo(1e9f), hi(-1e9f);
        for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>()) {
            Rect s = ScreenRect(r->bounds());
            lo = glm::min(lo, Vector2(s.xMin(), s.yMin()));
            hi = glm::max(hi, Vector2(s.xMax(), s.yMax()));
        }
        return Rect::MinMax(lo, hi);
    }

    Camera* camera = nullptr;
};

TEST_P(BossPushViewTest, TheContestIsFramedClearOfTheBannerAndTheTapBar) {
    const Size size = GetParam();
    NullRenderer screen(size.w, size.h);
    GameObject* rig = InstantiateNode(SceneNode("CameraRig"), "scenes/Game", nullptr, &world);
    CameraManagement* cm = rig->GetComponent<CameraManagement>();
    camera = cm->mainCamera;
    ASSERT_NE(camera, nullptr);
    Make("GameCanvas");
    UIManager* ui = UIManager::Instance;
    ASSERT_NE(ui, nullptr);
    ui->HideAll();
    ui->InGame_Panel->SetActive(true);

    GameObject* part = Make("BossPart", Vector3(0.0f, 60.0f, 0.0f));
    PushElevation* push = part->GetComponent<PushElevation>();
    ASSERT_NE(push, nullptr);
    ASSERT_NE(push->boss, nullptr);
    push->boss->PushForceTuto = push->boss->PushForceEasy = 2.0f;  // the crowd below outpushes it
    // The final crowd has been wiped out: the platform is open.
    push->finalEnemeyCrowd->gameObject->SetActive(false);
    push->Collider->SetActive(false);
    push->isDoorOpened = true;
    const float wallY = push->PushCenterWall->position().y;
    std::vector<GuyController*> pushers;
    for (int row = 0; row < 3; ++row)
        for (GuyController* g : SpawnRow(12, Vector2(-3.3f, wallY - 0.9f - 0.3f * row), Vector2(0.6f, 0.0f)))
            pushers.push_back(g);
    // A straggler held far up the course, the last guy to report its place each frame.
    GameObject* ledge = world.CreateObject("Ledge");
    ledge->layer = Project::LayerIndex("Field");
    ledge->transform()->SetPosition(Vector3(0.0f, wallY - 24.0f, 0.0f));
    ledge->AddComponent<BoxCollider2D>()->SetSize(Vector2(2.0f, 0.5f));
    SpawnGuy(Vector2(0.0f, wallY - 24.6f));
    // The follow view arrives with the crowd's front, as it does in play.
    cm->transform->SetPosition(Vector3(0.0f, wallY - 1.0f, 0.0f));
    cm->currentPosition = cm->transform->position();

    RectTransform* banner =
        ui->boss_Panel->transform()->Find("Banner")->gameObject()->GetComponent<RectTransform>();
    RectTransform* plate = ui->tapBar_Panel->GetComponent<RectTransform>();
    Transform* caption = ui->tapBar_Panel->transform()->Find("Caption");
    ASSERT_NE(caption, nullptr);
    // The tap bar's plate hides whatever lies under it only when it is opaque.
    const Image* plateImage = ui->tapBar_Panel->GetComponent<Image>();
    const bool opaque = plateImage && plateImage->color.a >= 1.0f;
    std::vector<TextLabel*> stepLabels;
    for (BonusStep* s : part->GetComponentsInChildren<BonusStep>())
        for (TextLabel* t : s->gameObject->GetComponentsInChildren<TextLabel>()) stepLabels.push_back(t);
    ASSERT_FALSE(stepLabels.empty());

    int frames = 0, failures = 0;
    for (int f = 0; f < 300 && !push->isFinished; ++f) {
        Frame();
        if (!push->isFirstDetected || f < 90) continue;  // the view eases in over the first second and a half
        ++frames;
        const Rect bannerRect = banner->GetWorldRect(), plateRect = plate->GetWorldRect();
        const Rect captionRect = caption->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
        const Rect screenRect = Rect::MinMax(Vector2(0.0f), Vector2(size.w, size.h));
        struct Seen {
            std::string what;
            Rect rect;
        };
        std::vector<Seen> contest = {
            {"the boss", Drawn(push->boss->gameObject)},
            {"the wall", Drawn(push->PushCenterWall->Find("WallBlock")->gameObject())}};
        for (size_t i = 0; i < pushers.size(); ++i)
            if (pushers[i]->isPushing)
                contest.push_back({"pusher " + std::to_string(i), Drawn(pushers[i]->gameObject)});
        for (const Seen& s : contest) {
            if (failures > 5) break;
            // The wall runs the course's whole width, past the sides of a narrow screen.
            if (s.what != "the wall" && !Contains(screenRect, s.rect) && ++failures)
                ADD_FAILURE() << "frame " << f << ": " << s.what << " " << Show(s.rect) << " is off screen";
            if (Intersect(s.rect, bannerRect) && ++failures)
                ADD_FAILURE() << "frame " << f << ": the banner " << Show(bannerRect) << " covers " << s.what
                              << " " << Show(s.rect);
            if (Intersect(s.rect, plateRect) && ++failures)
                ADD_FAILURE() << "frame " << f << ": the tap bar " << Show(plateRect) << " covers " << s.what
                              << " " << Show(s.rect);
        }
        for (TextLabel* t : stepLabels) {
            const Rect label = ScreenRect(t->bounds());
            if (Intersect(label, captionRect) &&
                !(opaque && Contains(plateRect, Overlap(label, captionRect))) && ++failures <= 5)
                ADD_FAILURE() << "frame " << f << ": \"TAP FAST!\" " << Show(captionRect)
                              << " is drawn over the step label " << t->text << " " << Show(label);
        }
    }
    EXPECT_GT(frames, 60) << "the contest ran";
    EXPECT_GE(std::count_if(pushers.begin(), pushers.end(), [](GuyController* g) { return g->isPushing; }),
              10);
}

// Phones tall and short, a tablet, and a square window.
INSTANTIATE_TEST_SUITE_P(Screens, BossPushViewTest,
                         ::testing::Values(Size{540, 960}, Size{1080, 2400}, Size{1200, 1600},
                                           Size{1080, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace burrow::testing
