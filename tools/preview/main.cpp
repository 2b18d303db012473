// burrow-preview: a designer's picture of a section part or of a whole built level. The game
// scene is loaded headless, the level generator builds (the section alone, between the start and
// end parts, or level N as the game builds it), the field is cut, and an orthographic camera
// frames the result from the front.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bot/LevelRoute.h"
#include "engine/app/Platform.h"
#include "engine/core/AssetError.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Canvas.h"
#include "field/GrassField.h"
#include "game_flow/GameManager.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/SectionPart.h"
#include "validate/Sandbox.h"

namespace burrow {
namespace {

struct Args {
    std::string section;  // asset path of a section part
    int level = -1;
    std::string out;
    int width = 720;
    int maxHeight = 4096;
    int biomeLevel = 0;  // level whose biome themes a section preview
    unsigned seed = 1;
    float margin = 3.0f;  // world units around the field and the parts
    bool ui = false;
    bool overlay = true;  // the parts' boxes and names
};

struct Frame {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// The world box a placed part stands for: placement puts the centre transform raised by offset.y at
// the requested height, and the box keeps its half-height.
void PartSpan(const SectionPart* p, float& lo, float& hi) {
    const Transform* c = p->boundMesh ? p->boundMesh->transform : p->centerTransform ? p->centerTransform : p->transform;
    float cy = p->boundMesh ? p->SectionBounds.center.y : c->position().y + p->offset.y;
    lo = cy - p->SectionBounds.extents.y;
    hi = cy + p->SectionBounds.extents.y;
}

std::string AssetPathOf(std::string s) {
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) s.resize(s.size() - 5);
    const std::string& root = Assets::Root();
    if (s.rfind(root, 0) == 0) {
        s = s.substr(root.size());
        while (!s.empty() && s.front() == '/') s.erase(s.begin());
    }
    return s;
}

// Builds the picture's content in a sandbox; false with `error` on bad input.
bool Build(Sandbox& box, const Args& a, Frame& frame, std::string& error) {
    Settings::SetInt(GameManager::LevelKEY, a.level >= 0 ? a.level : a.biomeLevel);
    const Template* section = nullptr;
    if (!a.section.empty()) {
        std::string path = AssetPathOf(a.section);
        if (!Assets::Exists(path)) {
            error = "no section part \"" + path + "\" under " + Assets::Root();
            return false;
        }
        section = Template::Load(path);
    }
    int game = -1;
    for (size_t i = 0; i < Project::scenes().size() && game < 0; ++i) {
        box.LoadScene(static_cast<int>(i));
        if (LevelGenerator::Instance && GameManager::Instance) game = static_cast<int>(i);
    }
    if (game < 0) {
        error = "no scene holds the game's LevelGenerator and GameManager";
        return false;
    }
    box.Frames(1);  // the game manager builds its stored level before the first frame
    LevelGenerator* gen = LevelGenerator::Instance;
    GameManager* gm = GameManager::Instance;
    if (section) {
        // The replay path places exactly the saved layout.
        gen->SavedSection = {section};
        gen->count = 0;
        gm->LoadLevel(true);
        gm->Reset();
    }
    box.Frames(3);  // cut chunks rebuild on their throttled step
    if (gen->CurrentSectionParts.empty()) {
        error = "the level generator placed no section (see the errors above)";
        return false;
    }

    float lo = 0, hi = 0;
    if (section) {
        PartSpan(gen->CurrentSectionParts.front(), lo, hi);
    } else {
        const SectionPart* first = gen->InitialePart ? gen->InitialePart : gen->CurrentSectionParts.front();
        const SectionPart* last = gen->InitFinalPart ? gen->InitFinalPart : gen->CurrentSectionParts.back();
        float l2 = 0, h2 = 0;
        PartSpan(first, lo, h2);
        PartSpan(last, l2, hi);
        // The boss's bonus steps reach past the end part's box; show them whole.
        for (MeshRenderer* mr : last->gameObject->GetComponentsInChildren<MeshRenderer>(false)) {
            Bounds rb = mr->bounds();
            lo = std::min(lo, rb.min().y);
            hi = std::max(hi, rb.max().y);
        }
    }
    float x0 = -5, x1 = 5;
    std::vector<GrassField*> chunks = box.world().FindObjectsOfType<GrassField>(true);
    if (!chunks.empty()) {
        float a0 = chunks.front()->transform->TransformPoint(Vector3(0, 0, 0)).x;
        float a1 = chunks.front()->transform->TransformPoint(Vector3(chunks.front()->Height, 0, 0)).x;
        x0 = std::min(a0, a1);
        x1 = std::max(a0, a1);
    }
    frame = {x0 - a.margin, x1 + a.margin, lo - a.margin, hi + a.margin};
    return true;
}

// A bar of the outline, in front of everything else.
void Bar(World& w, Transform* parent, Vector3 center, Vector3 size, const std::shared_ptr<Material>& m) {
    GameObject* go = w.CreateObject("OutlineBar", parent);
    go->transform()->SetPosition(center);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshFilter>()->SetMesh(Mesh::Cube());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
}

// Each placed part's box as a frame with its template name, so a designer sees where one part
// ends and the next begins.
void Outline(Sandbox& box, float x0, float x1, float pixelsPerUnit, Quaternion view) {
    LevelGenerator* gen = LevelGenerator::Instance;
    std::vector<std::pair<const SectionPart*, std::string>> parts;
    if (gen->InitialePart) parts.push_back({gen->InitialePart, "start"});
    for (size_t i = 0; i < gen->CurrentSectionParts.size(); ++i) {
        parts.push_back({gen->CurrentSectionParts[i], gen->CurrentSectionParts[i]->gameObject->name});
    }
    if (gen->InitFinalPart) parts.push_back({gen->InitFinalPart, "end"});
    World& w = box.world();
    GameObject* root = w.CreateObject("PreviewOverlay");
    auto line = std::make_shared<Material>(ShaderKind::Unlit, Color(1.0f, 0.95f, 0.2f, 1.0f), "PreviewLine");
    const float t = 3.0f / pixelsPerUnit;  // three pixels wide
    const float z = -20.0f;
    for (const auto& [p, name] : parts) {
        float lo = 0, hi = 0;
        PartSpan(p, lo, hi);
        float cx = (x0 + x1) * 0.5f, wx = x1 - x0;
        Bar(w, root->transform(), Vector3(cx, lo, z), Vector3(wx, t, 0.01f), line);
        Bar(w, root->transform(), Vector3(cx, hi, z), Vector3(wx, t, 0.01f), line);
        Bar(w, root->transform(), Vector3(x0, (lo + hi) * 0.5f, z), Vector3(t, hi - lo, 0.01f), line);
        Bar(w, root->transform(), Vector3(x1, (lo + hi) * 0.5f, z), Vector3(t, hi - lo, 0.01f), line);
        GameObject* label = w.CreateObject("Label", root->transform());
        // Just inside the box's lower edge as the camera shows it, read the camera's way up.
        Vector3 up = view * Vector3(0, 1, 0);
        float edge = up.y >= 0 ? lo : hi;
        float inward = up.y >= 0 ? 1.0f : -1.0f;
        Vector3 right = view * Vector3(1, 0, 0);
        float left = right.x >= 0 ? x0 : x1;
        label->transform()->SetPositionAndRotation(Vector3(left + (right.x >= 0 ? 0.3f : -0.3f), edge + inward * 0.7f, z), view);
        TextLabel* text = label->AddComponent<TextLabel>();
        text->text = name;
        text->size = std::max(0.6f, 24.0f / pixelsPerUnit);
        text->color = Color(1.0f, 0.95f, 0.2f, 1.0f);
        text->alignment = TextAlignment::Left;
        text->bold = true;
    }
    // Each section's route as the bot digs it: magenta where the finger digs, cyan where it travels lifted.
    auto dig = std::make_shared<Material>(ShaderKind::Unlit, Color(1.0f, 0.2f, 0.85f, 1.0f), "PreviewRoute");
    auto lifted = std::make_shared<Material>(ShaderKind::Unlit, Color(0.2f, 0.9f, 1.0f, 1.0f), "PreviewLift");
    for (SectionPart* part : gen->CurrentSectionParts) {
        std::vector<RoutePoint> route = RouteOf(part->transform);
        for (size_t i = 0; i < route.size(); ++i) {
            Vector2 b = route[i].position;
            Bar(w, root->transform(), Vector3(b, z), Vector3(2 * t, 2 * t, 0.01f), dig);
            if (i == 0) continue;
            Vector2 a = route[i - 1].position, d = b - a;
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len < 1e-4f) continue;
            GameObject* seg = w.CreateObject("RouteSegment", root->transform());
            seg->transform()->SetPosition(Vector3((a + b) * 0.5f, z));
            seg->transform()->SetRotation(Euler(Vector3(0, 0, std::atan2(d.y, d.x) * 57.29578f)));
            seg->transform()->SetLocalScale(Vector3(len, t, 0.01f));
            seg->AddComponent<MeshFilter>()->SetMesh(Mesh::Cube());
            seg->AddComponent<MeshRenderer>()->SetSharedMaterial(route[i].dig ? dig : lifted);
        }
    }
}

void Aim(Sandbox& box, const Args& a, const Frame& f, int widthPx) {
    Color background{0.19f, 0.30f, 0.47f, 1.0f};
    // The game's own camera decides which way is up on screen (its view is rolled).
    Quaternion view(1, 0, 0, 0);
    if (Camera* main = Camera::main()) {
        background = main->backgroundColor;
        view = main->transform->rotation();
    }
    for (Camera* c : box.world().FindObjectsOfType<Camera>(true)) c->SetEnabled(false);
    if (!a.ui)
        for (Canvas* c : box.world().FindObjectsOfType<Canvas>(true)) c->gameObject->SetActive(false);
    GameObject* go = box.world().CreateObject("PreviewCamera");
    go->transform()->SetPositionAndRotation(Vector3((f.x0 + f.x1) * 0.5f, (f.y0 + f.y1) * 0.5f, -40.0f), view);
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = f.height() * 0.5f;
    cam->SetAspect(f.width() / f.height());
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 200.0f;
    cam->backgroundColor = background;
    if (a.overlay) Outline(box, f.x0 + a.margin, f.x1 - a.margin, static_cast<float>(widthPx) / f.width(), view);
}

int Main(const Args& a) {
    std::string error;
    Frame f;
    try {
        // First without pixels, to learn the picture's shape; then again at that size.
        {
            auto probe = Sandbox::Create({false, 64, 64, a.seed}, error);
            if (!probe || !Build(*probe, a, f, error)) {
                std::fprintf(stderr, "burrow-preview: %s\n", error.c_str());
                return 1;
            }
        }
        int w = a.width;
        int h = static_cast<int>(std::lround(w * f.height() / f.width()));
        if (h > a.maxHeight) {
            h = a.maxHeight;
            w = static_cast<int>(std::lround(h * f.width() / f.height()));
        }
        w = std::max(w, 16);
        h = std::max(h, 16);
        auto box = Sandbox::Create({true, w, h, a.seed}, error);
        if (!box) {
            std::fprintf(stderr, "burrow-preview: %s\n", error.c_str());
            return 1;
        }
        if (!Build(*box, a, f, error)) {
            std::fprintf(stderr, "burrow-preview: %s\n", error.c_str());
            return 1;
        }
        Aim(*box, a, f, w);
        box->Frames(1);
        if (!box->platform().SaveScreenshot(a.out, error)) {
            std::fprintf(stderr, "burrow-preview: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %dx%d px, x %.2f..%.2f, y %.2f..%.2f\n", a.out.c_str(), w, h, f.x0, f.x1, f.y0, f.y1);
    } catch (const AssetError& e) {
        std::fprintf(stderr, "burrow-preview: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace burrow

int main(int argc, char** argv) {
    burrow::Args a;
    std::string assets;
    CLI::App cli{"Renders a Burrow section part or a built level to a PNG."};
    auto* sec = cli.add_option("--section", a.section, "section part, e.g. resources/SectionPartsEasy/E01");
    auto* lvl = cli.add_option("--level", a.level, "build level N as the game does")->check(CLI::NonNegativeNumber);
    sec->excludes(lvl);
    cli.add_option("--out", a.out, "PNG file to write")->required();
    cli.add_option("--width", a.width, "picture width in pixels (default 720)")->check(CLI::Range(16, 8192));
    cli.add_option("--max-height", a.maxHeight, "tallest picture in pixels (default 4096)")->check(CLI::Range(16, 8192));
    cli.add_option("--biome-level", a.biomeLevel, "level whose biome themes a section (default 0)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", a.seed, "random seed (default 1)");
    cli.add_option("--margin", a.margin, "world units shown around the field (default 3)")->check(CLI::Range(0.0f, 50.0f));
    cli.add_flag("--ui", a.ui, "keep the game's screens in the picture");
    bool bare = false;
    cli.add_flag("--no-overlay", bare, "leave out the parts' outlines and names");
    cli.add_option("--assets", assets, "asset folder (default: the one beside the build)")->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    a.overlay = !bare;
    if (a.section.empty() && a.level < 0) {
        std::fprintf(stderr, "burrow-preview: give --section PATH or --level N\n");
        return 2;
    }
    if (!assets.empty()) burrow::Assets::SetRoot(std::filesystem::absolute(assets).string());
    try {
        burrow::Project::Load();
    } catch (const burrow::AssetError& e) {
        std::fprintf(stderr, "burrow-preview: %s\n", e.what());
        return 1;
    }
    return burrow::Main(a);
}
