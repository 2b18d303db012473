// Shared scene helpers of the render tests: a world with a camera, objects with meshes, and an
// offscreen GL target read back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace burrow::test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb ToRgb(Color c) {
    // Clamping first keeps the result in 0..255; adding 0.5 before the cast, which truncates,
    // rounds to the nearest level. 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
    auto f = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {f(c.r), f(c.g), f(c.b)};
}

// Within `tol` levels on every channel.
inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tol = 2) {
    if (std::abs(actual.r - expected.r) <= tol && std::abs(actual.g - expected.g) <= tol &&
        std::abs(actual.b - expected.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline Camera* AddCamera(World& w, Vector3 pos, Quaternion rot = Quaternion(1, 0, 0, 0),
                         Color background = Color(0.1f, 0.2f, 0.3f, 1)) {
    GameObject* go = w.CreateObject("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPositionAndRotation(pos, rot);
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = background;
    return cam;
}

// A null mesh is allowed and leaves the filter empty. The material goes in as the shared one, so
// objects given the same pointer can batch together.
inline MeshRenderer* AddMesh(World& w, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                             Vector3 scale = Vector3(1), const std::string& name = "Mesh") {
    GameObject* go = w.CreateObject(name);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
}

// An offscreen target of the test's size; skips the test (saying why) where GL is missing.
class GLTest : public ::testing::Test {
protected:
    static constexpr int W = 160, H = 120;

    void SetUp() override {
        ctx_ = GLContext::CreateOffscreen(W, H);
        // The skip returns from SetUp, leaving renderer_ and system_ null. TearDown still runs
        // afterwards, and its resets accept null pointers.
        if (!ctx_) GTEST_SKIP() << "no offscreen GL on this machine: " << GLContext::LastError();
        renderer_ = std::make_unique<GLRenderer>(*ctx_);
        system_ = std::make_unique<RenderSystem>(world_, *renderer_);
    }
    void TearDown() override {
        // The order matters: the system refers to both the world and the renderer, so it goes
        // first. The world's objects are cleared while the renderer and the GL context still
        // exist, and the context goes last.
        system_.reset();
        world_.Clear();
        renderer_.reset();
        ctx_.reset();
    }

    void Draw() {
        system_->RenderFrame();
        ASSERT_TRUE(ctx_->ReadPixels(pixels_));
    }
    // Top-left origin, like the PNG.
    Rgb At(int x, int y) const {
        // Rows are W pixels of three bytes each, so pixel (2, 1) starts at (160 + 2) * 3 = 486.
        // Coordinates aren't checked, and Draw must have filled pixels_ first.
        size_t i = (static_cast<size_t>(y) * W + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // The pixel under a world point, through the camera's own projection.
    Rgb AtWorld(const Camera& cam, Vector3 p) const {
        Vector3 s = cam.WorldToScreenPoint(p);
        // Screen y grows upwards while At counts rows from the top, hence the flip: y = 0 becomes
        // row 119. The point must project inside the target.
        return At(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    }

    World world_;
    std::unique_ptr<GLContext> ctx_;
    std::unique_ptr<GLRenderer> renderer_;
    std::unique_ptr<RenderSystem> system_;
    std::vector<uint8_t> pixels_;
};

}  // namespace burrow::test
