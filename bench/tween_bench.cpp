// Cost of one tween step with many tweens live, and of creating a pooled transform tween.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace burrow;

// Three benchmarks step the shared TweenManager by fixed 1/60 s or 16 ms frames. The first two
// build their tweens outside the timed loop, so only Step is measured; the last times creation and
// finishing together. Each clears the manager before and after, so nothing carries over to the
// next benchmark or points at locals that are gone.
void BM_StepTransformTweens(benchmark::State& state) {
    World world;
    TweenManager& m = TweenManager::Instance();
    m.Clear();
    const int n = static_cast<int>(state.range(0));
    m.Reserve(n);
    for (int i = 0; i < n; ++i) {
        Transform* t = world.CreateObject("Box")->transform();
        // Durations differ by 1 ms per tween, 0.5 s for the first and 0.599 s for the hundredth,
        // so the turns of the yoyo spread over many steps.
        Tweens::Move(t, {1, 2, 3}, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    }
    for (auto _ : state) m.Step(1.0f / 60.0f, 1.0f / 60.0f);
    // Counts tween steps, which makes the runs with 100 and 1000 tweens comparable per tween.
    state.SetItemsProcessed(state.iterations() * n);
    m.Clear();
}
BENCHMARK(BM_StepTransformTweens)->Arg(100)->Arg(1000);

void BM_StepValueSequences(benchmark::State& state) {
    TweenManager& m = TweenManager::Instance();
    m.Clear();
    std::vector<float> values(100);
    for (int i = 0; i < 100; ++i) {
        Sequence s = Tweens::CreateSequence();
        s.Append(Tweens::Value(0.0f, 1.0f, 0.2f, [&values, i](float v) { values[i] = v; }))
            .AppendInterval(0.1f)
            .Append(Tweens::Value(1.0f, 0.0f, 0.2f, [&values, i](float v) { values[i] = v; }));
        s.SetLoops(-1);
    }
    for (auto _ : state) m.Step(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
    m.Clear();
}
BENCHMARK(BM_StepValueSequences);

void BM_CreateAndFinishMoveTween(benchmark::State& state) {
    World world;
    TweenManager& m = TweenManager::Instance();
    m.Clear();
    Transform* t = world.CreateObject("Box")->transform();
    for (auto _ : state) {
        // With zero duration the tween is due at the very next Step.
        Tweens::Move(t, {1, 0, 0}, 0.0f);
        m.Step(0.016f, 0.016f);
    }
    m.Clear();
}
BENCHMARK(BM_CreateAndFinishMoveTween);

}  // namespace
