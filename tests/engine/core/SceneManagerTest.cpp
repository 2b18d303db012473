/*
 * Checks that scenes load from JSON, at once or over several frames, and that layer masks, curves
 * and gradients are read from JSON values. The scene tests run on a small project written to a
 * temporary folder, with scene A at index 0 and scene B at index 1. The asynchronous test drives
 * the loading by calling World::Frame, so progress, activation and unloading are observed between
 * frames. The codec tests call FieldCodec directly with parsed JSON and need no scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/CurveCodecs.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace burrow;
namespace fs = std::filesystem;

namespace {
struct Marker : Component {
    static int awakened;
    void Awake() override { ++awakened; }
};
// Shared by every Marker, so SetUp sets it back to zero; otherwise counts from one test would leak
// into the next.
int Marker::awakened = 0;

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Register<Marker>("Marker");
        root_ = fs::temp_directory_path() / ("burrow-scenes-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "scenes");
        std::ofstream(root_ / "project.json")
            << R"({"layers": ["Default", "Guys", "Field"], "scenes": ["scenes/A", "scenes/B"]})";
        std::ofstream(root_ / "scenes/A.json") << R"({"name": "A", "objects": [{"name": "a1"}]})";
        std::string objects;
        for (int i = 0; i < 10; ++i)
            objects += std::string(i ? "," : "") + R"({"name": "b", "components": [{"type": "Marker"}]})";
        std::ofstream(root_ / "scenes/B.json")
            << R"({"name": "B", "settings": {"gravity": [0, -5]}, "objects": [)" + objects + "]}";
        // The project file must be on disk and the root set before Project::Load, since layer
        // names and scene indices come from it.
        Assets::SetRoot(root_.string());
        Template::ClearCache();
        Project::Load();
        Marker::awakened = 0;
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};
}  // namespace

TEST_F(SceneManagerTest, AsyncLoadHoldsActivationThenUnloads) {
    World w;
    SceneManager sm(&w);
    sm.LoadScene(0);
    ASSERT_NE(w.Find("a1"), nullptr);
    Json seen;
    sm.sceneLoaded.Add(&seen, [&](int, const Json& settings) { seen = settings; });
    AsyncOperation* op = sm.LoadSceneAsync(1, true);
    op->allowSceneActivation = false;
    // Starts below any real progress, so the first comparison passes even at 0.
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        w.Frame(1 / 60.f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(Marker::awakened, 0);
    op->allowSceneActivation = true;
    w.Frame(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(Marker::awakened, 10);
    EXPECT_EQ(seen["gravity"][1], -5);
    AsyncOperation* un = sm.UnloadSceneAsync(0);
    w.Frame(1 / 60.f);
    EXPECT_TRUE(un->isDone);
    EXPECT_EQ(w.Find("a1"), nullptr);
    EXPECT_FALSE(sm.IsLoaded(0));
    EXPECT_TRUE(sm.IsLoaded(1));
}

TEST_F(SceneManagerTest, UnknownSceneIndexIsAnAssetError) {
    World w;
    SceneManager sm(&w);
    EXPECT_THROW(sm.LoadScene(5), AssetError);
}

TEST_F(SceneManagerTest, LayerMaskFromNamesOrNumber) {
    ReadContext c{"f.json", "", nullptr, nullptr};
    LayerMask m;
    FieldCodec<LayerMask>::Read(Json::parse(R"(["Guys", "Field"])"), m, c);
    // Guys is layer 1 and Field is layer 2, so the mask is 2 + 4 = 6. A plain number is taken as
    // the mask itself, as 5 is below.
    EXPECT_EQ(m.value, 0b110u);
    FieldCodec<LayerMask>::Read(Json(5), m, c);
    EXPECT_EQ(m.value, 5u);
    EXPECT_THROW(FieldCodec<LayerMask>::Read(Json::parse(R"(["Sky"])"), m, c), AssetError);
}

TEST(CurveCodecs, CurveAndGradientFromJson) {
    ReadContext c{"f.json", "", nullptr, nullptr};
    AnimationCurve curve;
    FieldCodec<AnimationCurve>::Read(Json::parse("[[0, 0, 0, 12.566371], [0.2, 1], [1, 0]]"), curve, c);
    // At a key's own time the curve gives that key's value, whatever the tangents.
    EXPECT_NEAR(curve.Evaluate(0.2f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.0f, 1e-6f);
    Gradient g;
    FieldCodec<Gradient>::Read(Json::parse(R"({"colors": [["#000000", 0], ["#FFFFFF", 1]]})"), g, c);
    EXPECT_NEAR(g.Evaluate(0.5f).r, 0.5f, 1e-3f);
    EXPECT_THROW(FieldCodec<AnimationCurve>::Read(Json::parse("[[0]]"), curve, c), AssetError);
}
