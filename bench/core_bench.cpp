// Costs of the scene model: Update dispatch, pool take/return, template instantiation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Pool.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

using namespace burrow;
namespace fs = std::filesystem;

namespace {
struct Ticker : Component {
    int ticks = 0;
    float value = 0;
    // The body is a single increment, so the time BM_UpdateDispatch10k measures is nearly all
    // dispatch.
    void Update() override { ++ticks; }
    // The key must match the "value" property MakeAssets writes for the root and the leaves.
    void Reflect(Reflector& r) override { r("value", value); }
};

// Writes the asset folder on the first call only; the static path makes later calls return at
// once.
std::string MakeAssets() {
    static std::string root;
    if (!root.empty()) return root;
    root = (fs::temp_directory_path() / "burrow-bench-assets").string();
    fs::create_directories(root + "/templates");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root + "/project.json") << R"({"tags": [], "layers": ["Default"]})";
    // A 50-object template: a root with 7 branches of 7 children, each with a component.
    Json node = {{"name", "Root"}, {"components", Json::array({{{"type", "Ticker"}, {"value", 1.0}}})}};
    node["children"] = Json::array();
    for (int i = 0; i < 7; ++i) {
        std::string name = "B";
        name += static_cast<char>('0' + i);
        Json branch = {{"name", name}, {"components", Json::array({{{"type", "Ticker"}}})}};
        branch["children"] = Json::array();
        // Six leaves per branch give 1 root + 7 branches + 7 x 6 leaves = 50 objects.
        for (int k = 0; k < 6; ++k)
            branch["children"].push_back({{"name", std::string(1, static_cast<char>('a' + k))},
                                           {"transform", {{"position", {k, i, 0}}}},
                                           {"components", Json::array({{{"type", "Ticker"}, {"value", k}}})}});
        node["children"].push_back(branch);
    }
    std::ofstream(root + "/templates/Fifty.json") << node.dump();
    std::ofstream(root + "/templates/Small.json") << R"({"name": "Guy", "components": [{"type": "Ticker"}]})";
    return root;
}

// Must run before Template::Load, since the templates name "Ticker" and are found under this root.
void Setup() {
    TypeRegistry::Register<Ticker>("Ticker");
    Assets::SetRoot(MakeAssets());
    Template::ClearCache();
}
}  // namespace

static void BM_UpdateDispatch10k(benchmark::State& state) {
    World w;
    for (int i = 0; i < 10000; ++i) w.CreateObject("o")->AddComponent<Ticker>();
    // One untimed pass keeps first-update work on the new components out of the loop.
    w.RunUpdate();
    for (auto _ : state) w.RunUpdate();
    // Counts component updates, not passes, so the 10000 must match the creation loop.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateDispatch10k);

static void BM_PoolTakeReturn(benchmark::State& state) {
    Setup();
    World w;
    Pools pools(&w);
    GameObject* holder = w.CreateObject("holder");
    GameObject* crowd = w.CreateObject("crowd");
    ObjectPool* pool = pools.Get(1, Template::Load("templates/Small"), holder->transform(), 16);
    for (auto _ : state) {
        // Each object goes back before the next Take, so at most one is out.
        GameObject* go = pool->Take(crowd->transform());
        pool->Return(go);
    }
}
BENCHMARK(BM_PoolTakeReturn);

static void BM_Instantiate50(benchmark::State& state) {
    Setup();
    World w;
    // Loaded outside the loop, so only instantiation is timed.
    const Template* t = Template::Load("templates/Fifty");
    for (auto _ : state) {
        GameObject* go = Instantiate(t, nullptr, &w);
        state.PauseTiming();
        // Destroyed with the clock stopped; otherwise the world would grow by 50 objects per
        // iteration.
        w.DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50);
