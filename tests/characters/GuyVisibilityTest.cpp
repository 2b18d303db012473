// Guys resting on the course's solid geometry are seen: rendered offscreen through the game's own
// camera rig, and checked in the authored geometry of every block, floor and frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CharactersTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game_flow/CameraManagement.h"

#include "AuthoredTree.h"

namespace burrow::testing {
namespace {

// The object named `name` anywhere in an authored tree, or null.
const Json* Find(const Json& node, const std::string& name) { return FindNamed(node, name); }

// The object named `name` of the game scene.
const Json& SceneNode(const std::string& name) {
    for (const Json& o : Assets::LoadJson("scenes/Game")["objects"])
        if (const Json* f = Find(o, name)) return *f;
    throw std::runtime_error("scenes/Game has no " + name);
}

// A descendant of an authored tree by its slash-separated path of names.
const Json* Child(const Json& node, const std::string& path) {
    const Json* n = &node;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const Json* next = nullptr;
        if (n->contains("children"))
            for (const Json& c : (*n)["children"])
                if (c.value("name", "") == name) next = &c;
        if (!next) return nullptr;
        n = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return n;
}

class GuyVisibilityTest : public CharactersTest {
protected:
    static constexpr int W = 540, H = 960;

    void SetUp() override {
        CharactersTest::SetUp();
        ctx = GLContext::CreateOffscreen(W, H);
        if (!ctx) GTEST_SKIP() << "no offscreen GL on this machine: " << GLContext::LastError();
        renderer = std::make_unique<GLRenderer>(*ctx);
        render = std::make_unique<RenderSystem>(world, *renderer);
        camera->gameObject->SetActive(false);  // the kit's camera; the game's rig replaces it
        InstantiateNode(SceneNode("Light"), "scenes/Game", nullptr, &world);
        rig = InstantiateNode(SceneNode("CameraRig"), "scenes/Game", nullptr, &world);
    }
    void TearDown() override {
        world.Clear();
        render.reset();
        renderer.reset();
        ctx.reset();
        CharactersTest::TearDown();
    }

    std::vector<uint8_t> Draw() {
        render->RenderFrame();
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(ctx->ReadPixels(rgb));
        return rgb;
    }

    // How far the picture changes around a world point (largest channel step in a 3x3 patch).
    static int Change(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const Camera& cam,
                      Vector3 p) {
        Vector3 s = cam.WorldToScreenPoint(p);
        int cx = static_cast<int>(s.x), cy = H - 1 - static_cast<int>(s.y), most = 0;
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) {
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                size_t i = (static_cast<size_t>(y) * W + x) * 3;
                for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
            }
        return most;
    }

    std::unique_ptr<GLContext> ctx;
    std::unique_ptr<GLRenderer> renderer;
    std::unique_ptr<RenderSystem> render;
    GameObject* rig = nullptr;
};

// Where the centre of a guy's body is drawn (its torso, at rest).
Vector3 TorsoOf(GuyController* g) {
    for (MeshRenderer* r : g->gameObject->GetComponentsInChildren<MeshRenderer>())
        if (r->gameObject->name == "Torso") return r->bounds().center;
    ADD_FAILURE() << "the guy model has no Torso";
    return g->transform->position();
}

TEST_F(GuyVisibilityTest, AGuyRestingOnASolidIsDrawnInFrontOfIt) {
    struct Row {
        const char* asset;  // template or section part
        const char* node;   // the solid inside it ("" for the whole template)
    };
    const Row rows[] = {
        {"resources/SectionPartsTutorial/T03_Hole", "Shelf"},  // a section's block
        {"templates/Wall", ""},                                // a count wall the crowd gathers on
        {"templates/FinalPart", "Ground"},                     // the final floor
    };
    // The rig follows the crowd's height; the second pose puts the crowd near the top of the
    // screen, where the view looks most steeply past the solid's edge.
    const float rigBelowCrowd[] = {0.0f, 4.0f};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.asset) + " " + row.node);
        const Template* t = Template::Load(row.asset);
        GameObject* part = world.CreateObject("Part");
        part->transform()->SetPosition(Vector3(0.0f, 40.0f, 0.0f));
        GameObject* solid =
            *row.node ? InstantiateNode(*Child(t->tree, row.node), t->path, part->transform(), &world)
                      : Instantiate(t, part->transform(), &world);
        ASSERT_NE(solid, nullptr);
        float top = 1e9f;
        for (MeshRenderer* r : solid->GetComponentsInChildren<MeshRenderer>())
            top = std::min(top, r->bounds().min().y);
        // A few guys dropped just above it come to rest on it.
        std::vector<GuyController*> guys;
        for (float x : {-1.2f, -0.4f, 0.4f, 1.2f}) guys.push_back(SpawnGuy(Vector2(x, top - 0.6f), true));
        Seconds(2.0f);
        for (GuyController* g : guys) {
            ASSERT_TRUE(g->gameObject->activeInHierarchy());
            ASSERT_NEAR(g->transform->position().y, top, 0.4f) << "the guy does not rest on the solid";
        }
        Camera* cam = rig->GetComponentInChildren<Camera>();
        ASSERT_NE(cam, nullptr);
        for (float dy : rigBelowCrowd) {
            rig->transform()->SetPosition(Vector3(0.0f, guys[0]->transform->position().y + dy, 0.0f));
            for (GuyController* g : guys) g->gameObject->SetActive(true);
            std::vector<uint8_t> with = Draw();
            for (GuyController* g : guys) g->gameObject->SetActive(false);
            std::vector<uint8_t> without = Draw();
            for (GuyController* g : guys) {
                g->gameObject->SetActive(true);
                Vector3 torso = TorsoOf(g);
                EXPECT_GE(Change(with, without, *cam, torso), 40)
                    << "the guy at " << torso.x << ", " << torso.y << " is hidden (rig " << dy
                    << " from the crowd)";
            }
        }
        for (GuyController* g : guys) crowd->GuyPool()->Return(g->gameObject);
        DestroyImmediate(part);
    }
}

// A copy of an authored tree with only its placement and meshes, each mesh of something a guy
// collides with (a non-trigger 2D collider on it or above it) named "...#solid". Characters are
// left out: they are what stands on the solids.
Json Geometry(const Json& node, bool solid) {
    const std::string tag = node.value("tag", "");
    if (tag == "GoodGuy" || tag == "BadGuy" || tag == "Boss") return Json();
    Json out = Json::object();
    out["name"] = node.value("name", "");
    if (node.contains("transform")) out["transform"] = node["transform"];
    out["components"] = Json::array();
    bool mesh = false;
    if (node.contains("components"))
        for (const Json& c : node["components"]) {
            const std::string type = c.value("type", "");
            if (type == "MeshFilter") {
                out["components"].push_back(c);
                mesh = true;
            }
            if (type.find("Collider2D") != std::string::npos && !c.value("isTrigger", false)) solid = true;
        }
    if (mesh) out["components"].push_back(Json{{"type", "MeshRenderer"}});
    if (mesh && solid) out["name"] = out["name"].get<std::string>() + "#solid";
    out["children"] = Json::array();
    if (node.contains("children"))
        for (const Json& c : node["children"]) {
            Json g = Geometry(c, solid);
            if (!g.is_null()) out["children"].push_back(std::move(g));
        }
    return out;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(CharactersTest, NoAuthoredSolidStandsBetweenTheCharactersAndTheCamera) {
    // The camera looks along +z at the characters' plane (z = 0), where the guys' feet and the
    // field's near face lie; a guy stands out of it toward the camera by its height.
    GuyController* guy = SpawnGuy(Vector2(0.0f, 0.0f));
    float guyFront = 0.0f;
    for (MeshRenderer* r : guy->gameObject->GetComponentsInChildren<MeshRenderer>())
        guyFront = std::min(guyFront, r->bounds().min().z);
    ASSERT_LT(guyFront, -0.2f) << "the guy model should stand toward the camera";
    // A solid standing out further than a sliver of a guy's height hides the guys beside it once
    // the view looks past its edge; one lying behind the plane lets the dug field show over it.
    const float sliver = -0.25f * guyFront;

    std::vector<std::string> assets = Assets::List("templates");
    for (const char* folder : {"SectionPartsTutorial", "SectionPartsEasy", "SectionPartsMeduime",
                               "SectionPartsHard", "SectionPartsBonus"})
        for (const std::string& p : Assets::List(std::string("resources/") + folder)) assets.push_back(p);
    int solids = 0;
    for (const std::string& path : assets) {
        const Template* t = Template::Load(path);
        Json tree = Geometry(t->tree, false);
        if (tree.is_null()) continue;
        GameObject* root = InstantiateNode(tree, path, nullptr, &world);
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!EndsWith(r->gameObject->name, "#solid")) continue;
            ++solids;
            const float front = r->bounds().min().z;
            EXPECT_GE(front, -sliver)
                << path << ": " << r->gameObject->name << " stands out toward the camera";
            EXPECT_LT(front, 0.0f) << path << ": " << r->gameObject->name
                                   << " lies behind the field's near face";
        }
        DestroyImmediate(root);
    }
    EXPECT_GT(solids, 0) << "the walk found no solids; the authored trees changed shape";
}

}  // namespace
}  // namespace burrow::testing
