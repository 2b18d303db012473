// Shared fixture of the overlay tests: a world with the UI pass, and a renderer that keeps the UI
// triangles it is asked to draw so tests can look at them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace burrow::testkit {

struct Triangle {
    UIVertex v[3];
    const Texture* texture;
    float Area() const {
        Vector2 a = v[1].position - v[0].position, b = v[2].position - v[0].position;
        return 0.5f * glm::abs(a.x * b.y - a.y * b.x);
    }
};

class RecordingRenderer : public Renderer {
public:
    RecordingRenderer(int w, int h) {
        SetSize(w, h);
        CreateWhiteTexture();
    }
    void Resize(int w, int h) { SetSize(w, h); }
    std::vector<Triangle> triangles;
    int batches = 0;

protected:
    void OnDrawUI(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices,
                  const std::vector<UIBatch>& list) override {
        for (const UIBatch& b : list) {
            ++batches;
            for (int i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 3)
                triangles.push_back(
                    {{vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]}, b.texture});
        }
    }
};

class UITest : public ::testing::Test {
protected:
    UITest() : renderer(1080, 1920) {
        World::SetCurrent(&world);
        RegisterUIComponents();
        RegisterUISubsystem(world);
        EventSystem::CancelAll();
    }
    ~UITest() override {
        EventSystem::CancelAll();
        world.Clear();
    }

    GameObject* MakeCanvas(int sortingOrder = 0) {
        GameObject* go = world.CreateObject("Canvas");
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A UI object with a RectTransform placed as given (canvas units, y up).
    template <class... C>
    GameObject* Node(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size,
                     Vector2 pivot = Vector2(0.5f)) {
        GameObject* go = world.CreateObject("Node", parent->transform());
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return go;
    }
    // A box of `size` whose centre sits at screen point `centre`, wherever its parent is (the
    // fixture's screen has canvas scale 1).
    GameObject* Box(GameObject* parent, Vector2 centre, Vector2 size) {
        Rect pr = RectTransform::LayoutOf(parent->transform()).ScreenRect();
        return Node(parent, Vector2(0, 1), Vector2(0, 1), Vector2(centre.x - pr.x, pr.y - centre.y), size);
    }
    // Runs a frame and hands back the triangles drawn for it.
    const std::vector<Triangle>& Draw() {
        renderer.triangles.clear();
        renderer.batches = 0;
        world.Frame(1.0f / 60.0f);
        renderer.FlushUI();
        return renderer.triangles;
    }
    void Tap(Vector2 p, int id = 0) {
        EventSystem::PointerDown(id, p);
        EventSystem::PointerUp(id, p);
    }

    World world;
    RecordingRenderer renderer;
};

inline float TotalArea(const std::vector<Triangle>& tris) {
    float a = 0.0f;
    for (const Triangle& t : tris) a += t.Area();
    return a;
}

}  // namespace burrow::testkit
