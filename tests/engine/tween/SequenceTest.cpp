/*
 * Builds sequences out of tweens, intervals, callbacks and other sequences, then steps the
 * fixture's world by fixed amounts and compares positions, values and callback logs at known
 * instants. A child added to a sequence leaves the manager's own list and runs on the sequence's
 * clock, so timing is worked out from the sequence's start. The tests cover placement, looping,
 * killing, lost targets and nesting. Step lengths such as 0.25 and 0.5 are exact in binary, which
 * lets many checks use plain equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace burrow;
using namespace burrow::testkit;

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackPlayInOrder) {
    Transform* t = Make("Card", {0, 0, 0});
    float joined = 0.0f;
    std::vector<std::string> log;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("move"); }))
        .Join(Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { joined = v; }).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback"); })
        .Append(Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear));
    s.OnComplete([&] { log.push_back("sequence"); });
    // The move takes 1 s and the joined value shares that second, then 0.5 s of interval and 1 s
    // of scale give 2.5. The callback adds no time.
    EXPECT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "children run inside their sequence, not on their own";

    Frames(1, 0.5f);
    EXPECT_EQ(t->position().x, 0.5f);
    EXPECT_EQ(joined, 0.5f) << "joined tweens run alongside";
    Frames(1, 0.5f);
    EXPECT_EQ(t->position().x, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>({"move"}));
    // At 1.5 s the interval has just ended: the callback fires, and the scale that begins at this
    // instant still shows its start value of 1.
    Frames(1, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>({"move", "callback"}));
    EXPECT_EQ(t->localScale(), Vector3(1.0f));
    Frames(1, 0.5f);
    EXPECT_EQ(t->localScale(), Vector3(1.5f));
    Frames(1, 0.5f);
    EXPECT_EQ(t->localScale(), Vector3(2.0f));
    EXPECT_EQ(log, std::vector<std::string>({"move", "callback", "sequence"}));
    EXPECT_FALSE(s.IsActive());
    Frames(5);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, LaterChildrenStartFromWhereEarlierOnesLeftAndLoopsReplayThem) {
    struct LoopCase {
        LoopType type;
        std::vector<Vector3> expected;  // every 0.5 s over two loops of a 2 s sequence; a loop's
                                        // last instant is the next one's first
    };
    // In Restart the fourth sample, at 2.0 s, is already the origin of the second loop, while the
    // eighth, at 4.0 s, has no loop after it and stays at {1, 2, 0}. Yoyo turns at 2.0 s, so its
    // fourth sample is the far end.
    const LoopCase cases[] = {
        {LoopType::Restart,
         {{0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}},
        {LoopType::Yoyo, {{0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 1, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}}},
    };
    for (const LoopCase& c : cases) {
        Transform* t = Make("Walker", {0, 0, 0});
        Sequence s = Tweens::CreateSequence();
        // The second move must take its start from where the first ended, {1, 0, 0}; halfway to
        // {1, 2, 0} is then {1, 1, 0}. A start read when the sequence was built would give {0.5,
        // 1, 0}.
        s.Append(Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
            .Append(Tweens::Move(t, {1, 2, 0}, 1.0f).SetEase(Ease::Linear));
        s.SetLoops(2, c.type);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Frames(1, 0.5f);
            const Vector3 p = t->position();
            EXPECT_NEAR(glm::length(p - c.expected[i]), 0.0f, 1e-5f)
                << (c.type == LoopType::Yoyo ? "yoyo" : "restart") << " step " << i << ": " << p.x << "," << p.y;
        }
        EXPECT_FALSE(s.IsActive());
        world.DestroyImmediate(t->gameObject());
    }
}

TEST_F(SequenceTest, CallbacksFireOncePerLoopAndInsertPlacesByTime) {
    std::vector<std::string> log;
    Sequence s = Tweens::CreateSequence();
    // The inserted call has no length and sits at 0.5 s, which stretches the sequence to 0.5. The
    // interval is appended after that point, so "end" lands at 1.0 s.
    s.InsertCallback(0.0f, [&] { log.push_back("start"); })
        .Insert(0.5f, Tweens::DelayedCall(0.0f, [&] { log.push_back("half"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("end"); });
    s.SetLoops(3);
    ASSERT_EQ(s.Duration(), 1.0f);
    // Twelve steps of 0.25 s are exactly three loops. "end" of one loop and "start" of the next
    // fall in the same step, and the log requires them in that order.
    Frames(12, 0.25f);
    const std::vector<std::string> loop = {"start", "half", "end"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), loop.begin(), loop.end());
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependIntervalDelaysEverything) {
    // The start value -1 lies outside the tween's 0 to 1 range, so it shows whether the setter has
    // run.
    float v = -1.0f;
    Sequence s = Tweens::CreateSequence();
    // Prepending shifts the child already in place to 0.5 s. After four steps of 0.25 s the tween
    // is 0.5 s in, halfway.
    s.Append(Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear)).PrependInterval(0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(v, -1.0f) << "not reached yet";
    Frames(3, 0.25f);
    EXPECT_EQ(v, 0.5f);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildrenAndStartedSequencesAreClosed) {
    Transform* t = Make();
    Tween child = Tweens::Move(t, {4, 0, 0}, 1.0f);
    Sequence s = Tweens::CreateSequence();
    s.Append(child);
    // One frame is enough to start the sequence, after which Append leaves it unchanged and its
    // duration stays 1.
    Frames(1);
    Tween late = Tweens::Scale(t, 2.0f, 1.0f);
    s.Append(late);  // refused: the sequence has started
    EXPECT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(late.IsActive()) << "a refused tween runs on its own";
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    const Vector3 at = t->position();
    Frames(5);
    EXPECT_EQ(t->position(), at);
}

TEST_F(SequenceTest, ADestroyedTargetInsideASequenceIsSkipped) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    int done = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Move(a, {1, 0, 0}, 0.5f)).Append(Tweens::Move(b, {1, 0, 0}, 0.5f));
    s.OnComplete([&] { ++done; });
    Frames(1, 0.25f);
    world.DestroyImmediate(a->gameObject());
    // The clock runs on through the lost child's slot: 0.25 s plus four steps passes the total of
    // 1 s, so b's move finishes and OnComplete runs once.
    Frames(4, 0.25f);
    EXPECT_EQ(b->position(), Vector3(1, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, NestedSequencesRunOnTheirParentsClock) {
    float inner = 0.0f;
    int innerDone = 0;
    Sequence in = Tweens::CreateSequence();
    in.Append(Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { inner = v; }).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    in.OnComplete([&] { ++innerDone; });
    Sequence out = Tweens::CreateSequence();
    out.AppendInterval(0.5f).Append(in);
    // The inner sequence counts with its loops, 2 x 0.5 s, and the interval adds 0.5 s.
    EXPECT_EQ(out.Duration(), 1.5f);
    // At 0.75 s the inner clock reads 0.25 s, halfway up its first pass. At 1.0 s it is at the
    // turn, and at 1.5 s it is back at 0 with both sequences done.
    Frames(3, 0.25f);
    EXPECT_EQ(inner, 0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(inner, 1.0f);
    Frames(2, 0.25f);
    EXPECT_EQ(inner, 0.0f) << "the inner yoyo came back";
    EXPECT_EQ(innerDone, 1);
    EXPECT_FALSE(out.IsActive());
}
