// A steady tween step must not allocate: counts every global operator new in this executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
size_t g_allocations = 0;
}

// A zero-byte request is raised to one byte, because malloc(0) may return null and that would be
// taken for exhaustion here.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Blocks come from malloc, so the plain and the sized form both have to hand them back to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace burrow;
using namespace burrow::testkit;

using TweenAllocationTest = TweenTest;

TEST_F(TweenAllocationTest, SteadyStepsAllocateNothing) {
    TweenManager& m = TweenManager::Instance();
    m.Reserve(512);
    std::vector<Transform*> boxes;
    std::vector<float> values(100, 0.0f);
    for (int i = 0; i < 100; ++i) boxes.push_back(Make("Box"));
    for (int i = 0; i < 100; ++i) {
        Tweens::Move(boxes[i], {float(i), 1, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(boxes[i], 2.0f, 0.7f).SetLoops(-1);
        Tweens::Value(0.0f, 1.0f, 0.4f, [&values, i](float v) { values[i] = v; }).SetLoops(-1, LoopType::Yoyo);
    }
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Rotate(boxes[0], {0, 0, 90}, 0.2f)).AppendInterval(0.1f).Append(Tweens::Jump(boxes[1], {1, 0, 0}, 1, 2, 0.3f));
    s.SetLoops(-1, LoopType::Yoyo);
    // Ten steps run before the count is taken, so what the first steps allocate is left out of it.
    for (int i = 0; i < 10; ++i) m.Step(1.0f / 60.0f, 1.0f / 60.0f);

    const size_t before = g_allocations;
    // 240 steps of 1/60 s cover 4 s, so the counted span holds many loop turns and the sequence's
    // move from Rotate into Jump at 0.3 s.
    for (int i = 0; i < 240; ++i) m.Step(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(g_allocations - before, 0u);
    // Three tweens on each of 100 boxes make 300; the sequence adds one, since its children are
    // not counted separately.
    EXPECT_EQ(Tweens::ActiveCount(), 301);
}

TEST_F(TweenAllocationTest, PooledRecordsMakeTransformTweensFreeToCreate) {
    TweenManager& m = TweenManager::Instance();
    m.Reserve(128);
    Transform* t = Make();
    auto round = [&] {
        for (int i = 0; i < 64; ++i) Tweens::Move(t, {1, 2, 3}, 0.05f).SetEase(Ease::InOutSine);
        // Ten steps of 0.01 s outlast the 0.05 s moves, so a round ends with its tweens finished
        // and their records free for the next round.
        for (int i = 0; i < 10; ++i) m.Step(0.01f, 0.01f);
    };
    round();  // warms the lists
    const size_t before = g_allocations;
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(g_allocations - before, 0u);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
