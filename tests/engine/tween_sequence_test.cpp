// Sequences: the timeline (append, interval, join, insert, callbacks), start values read when a
// tween is reached, nesting, loops of the whole, and what can no longer be added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

class TweenSequenceTest : public EngineTest {
  protected:
    // The ease is set on the tween itself, so the expected values don't depend on the default
    // ease.
    Tween X(float to, float seconds) {
        return Tweens::To([this] { return x_; }, [this](float v) { x_ = v; }, to, seconds)
            .SetEase(Ease::Linear);
    }
    Tween Y(float to, float seconds) {
        return Tweens::To([this] { return y_; }, [this](float v) { y_ = v; }, to, seconds)
            .SetEase(Ease::Linear);
    }
    // Steps to `seconds` after the start, at 60 fps.
    void At(float seconds) {
        // Adding 0.5 rounds to the nearest frame, since the cast alone cuts the fraction off. The
        // time is absolute: At(0.5) steps 30 frames, and At(1.25) after it steps 45 more. Calls
        // must go forwards in time, and a direct Step isn't counted in framesDone_.
        const int frame = static_cast<int>(seconds * 60.f + 0.5f);
        Step(frame - framesDone_);
        framesDone_ = frame;
    }
    float x_ = 0.f;
    float y_ = 0.f;
    int framesDone_ = 0;
};

TEST_F(TweenSequenceTest, AppendedTweensPlayInTurnFromWhereTheLastLeftOff) {
    int completes = 0;
    Sequence s = Tweens::NewSequence()
                     .Append(X(1.f, 1.f))
                     .AppendInterval(0.5f)
                     .Append(X(3.f, 1.f))
                     .OnComplete([&] { ++completes; });
    // 1 s, the 0.5 s gap and another 1 s.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the sequence alone
    At(0.5f);
    EXPECT_NEAR(x_, 0.5f, 1e-3f);
    // Inside the interval nothing writes x, so it keeps the first tween's end value.
    At(1.25f);
    EXPECT_NEAR(x_, 1.f, 1e-3f);
    // The second tween runs from 1.5 s to 2.5 s and is half way: 1 + (3 - 1) * 0.5 = 2. With a
    // start value read at creation it would be 1.5.
    At(2.f);
    EXPECT_NEAR(x_, 2.f, 1e-3f);  // the second tween started from 1
    EXPECT_EQ(completes, 0);
    At(2.5f);
    EXPECT_FLOAT_EQ(x_, 3.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, JoinInsertAndPrependPlaceItemsOnTheTimeline) {
    // The interval put in front last moves everything already placed by 1 s, so the jump inserted
    // at 0.5 s happens at 1.5 s and the y tween ends at 3 s.
    Tweens::NewSequence()
        .Append(X(1.f, 1.f))
        .Join(Y(2.f, 2.f))          // with the x tween
        .Insert(0.5f, X(9.f, 0.f))  // a jump at 0.5 s
        .PrependInterval(1.f);
    At(1.f);
    EXPECT_NEAR(x_, 0.f, 1e-4f);
    EXPECT_NEAR(y_, 0.f, 1e-4f);
    At(1.25f);
    EXPECT_NEAR(y_, 0.25f, 1e-3f);
    At(1.5f);
    EXPECT_EQ(x_, 9.f);  // added later, the jump writes after the running x tween
    At(2.f);
    EXPECT_FLOAT_EQ(x_, 1.f);  // which goes on to its end
    At(3.f);
    EXPECT_FLOAT_EQ(y_, 2.f);
}

TEST_F(TweenSequenceTest, CallbacksRunWhenReachedInTimelineOrder) {
    std::vector<std::string> calls;
    Tweens::NewSequence()
        .InsertCallback(0.f, [&] { calls.push_back("start"); })
        .Append(X(1.f, 0.5f).OnComplete([&] { calls.push_back("x done"); }))
        .AppendCallback([&] { calls.push_back("after x"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("end"); })
        .OnComplete([&] { calls.push_back("sequence done"); });
    At(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    // Three things meet at 0.5 s. The tween's own OnComplete runs before the callback appended
    // behind it.
    At(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "x done", "after x"}));
    // The timeline ends at 1 s; the extra second shows that nothing is called twice.
    At(2.f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"start", "x done", "after x", "end", "sequence done"}));
}

TEST_F(TweenSequenceTest, NestedSequencesAndLoopingChildrenTakeTheirFullLength) {
    Sequence inner = Tweens::NewSequence().Append(X(1.f, 0.5f)).Append(X(2.f, 0.5f));
    Sequence outer = Tweens::NewSequence()
                         .Append(inner)
                         .Append(Y(1.f, 0.5f).SetLoops(2, LoopType::Yoyo))
                         .Append(X(0.f, 1.f));
    // 1 s for the inner sequence, two loops of 0.5 s, and 1 s for the last tween.
    EXPECT_FLOAT_EQ(outer.Duration(), 3.f);
    // The inner sequence is half way through its second tween, from 1 to 2.
    At(0.75f);
    EXPECT_NEAR(x_, 1.5f, 1e-3f);
    At(1.25f);
    EXPECT_NEAR(y_, 0.5f, 1e-3f);
    At(1.75f);
    EXPECT_NEAR(y_, 0.5f, 1e-3f);  // on its way back
    // The last tween started from the 2 that the inner sequence left behind, so half way down to 0
    // is 1.
    At(2.5f);
    EXPECT_EQ(y_, 0.f);
    EXPECT_NEAR(x_, 1.f, 1e-3f);
    At(3.f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
    EXPECT_TRUE(inner.IsComplete());
}

TEST_F(TweenSequenceTest, DelayAndLoopsSetOnAChildAfterItWasAddedStillCount) {
    Tween a = X(1.f, 0.5f);
    Tween b = Y(1.f, 0.5f);
    Sequence inner = Tweens::NewSequence().Append(a);
    Sequence outer = Tweens::NewSequence().Append(inner).Append(b);  // b from 0.5 s
    EXPECT_FLOAT_EQ(outer.Duration(), 1.f);
    // The delay lengthens `a` to 1.5 s, and the change reaches both sequences around it. `b` keeps
    // its place at 0.5 s and isn't pushed back, so the outer length is the later of 1.5 s and 1 s,
    // not their sum.
    a.SetDelay(1.f);
    EXPECT_FLOAT_EQ(inner.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f) << "the outer sequence holds the inner one";
    At(0.25f);
    b.SetLoops(3);  // while playing: b now ends at 0.5 + 1.5 s
    EXPECT_FLOAT_EQ(outer.Duration(), 2.f);
    At(1.25f);
    EXPECT_NEAR(x_, 0.5f, 1e-3f);  // a: half way, after its 1 s delay
    At(1.75f);
    EXPECT_TRUE(outer.IsActive()) << "b is still looping";
    At(2.f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FLOAT_EQ(x_, 1.f);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindToTheFirstStartValue) {
    int steps = 0;
    int starts = 0;
    int firstDone = 0;  // a tween inside completes on every pass
    Tweens::NewSequence()
        .AppendCallback([&] { ++starts; })
        .Append(X(1.f, 1.f).OnComplete([&] { ++firstDone; }))
        .Append(X(2.f, 1.f))
        .SetLoops(2, LoopType::Restart)
        .OnStepComplete([&] { ++steps; });
    At(1.5f);
    EXPECT_NEAR(x_, 1.5f, 1e-3f);
    // Half a second into the second pass. Had x not been rewound to 0, the first tween would run
    // from 2 and not show 0.5.
    At(2.5f);
    EXPECT_NEAR(x_, 0.5f, 1e-3f);  // second pass, from the first tween's start
    EXPECT_EQ(steps, 1);
    // The callback at time 0 runs again at the start of the second pass.
    EXPECT_EQ(starts, 2);
    At(4.f);
    EXPECT_FLOAT_EQ(x_, 2.f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(firstDone, 2);
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    std::vector<std::string> calls;
    Tweens::NewSequence()
        .Append(X(1.f, 1.f))
        .AppendCallback([&] { calls.push_back("middle"); })
        .Append(Y(1.f, 1.f))
        .SetLoops(2, LoopType::Yoyo);
    // One pass lasts 2 s, so this is 0.5 s into the way back: y is half undone, and x waits at 1
    // until its own part is reached.
    At(2.5f);
    EXPECT_NEAR(y_, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(x_, 1.f);
    At(3.5f);
    EXPECT_EQ(y_, 0.f);
    EXPECT_NEAR(x_, 0.5f, 1e-3f);
    At(4.f);
    EXPECT_EQ(x_, 0.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));  // callbacks run forwards only
}

TEST_F(TweenSequenceTest, EndlessSequenceRepeatsUntilKilled) {
    Sequence s = Tweens::NewSequence().Append(X(1.f, 1.f)).SetLoops(-1);
    At(10.5f);
    EXPECT_NEAR(x_, 0.5f, 1e-3f);
    // Ten full passes of 1 s are done and the eleventh is half way.
    EXPECT_EQ(s.CompletedLoops(), 10);
    // The copy is a plain Tween handle to the same sequence, so killing through it ends `s` as
    // well.
    Tween asTween = s;
    asTween.Kill();
    EXPECT_FALSE(s.IsActive());
    At(11.f);
    EXPECT_NEAR(x_, 0.5f, 1e-3f);
}

TEST_F(TweenSequenceTest, SequenceEaseShapesItsWholeTime) {
    Tweens::NewSequence().Append(X(1.f, 1.f)).SetEase(Ease::InQuad);
    At(0.5f);
    // The ease bends the sequence's time before the children see it: half way becomes 0.5 * 0.5 =
    // 0.25, and the linear child shows that value.
    EXPECT_NEAR(x_, 0.25f, 1e-3f);
}

TEST_F(TweenSequenceTest, OnlyFreshTweensGoIntoFreshSequences) {
    Tween running = X(1.f, 1.f);
    Sequence started = Tweens::NewSequence().Append(Y(1.f, 1.f));
    // One step sets both the tween and the sequence playing, which closes them to the additions
    // below.
    Step();
    Sequence fresh = Tweens::NewSequence().Append(running);  // already playing on its own
    EXPECT_FLOAT_EQ(fresh.Duration(), 0.f);
    started.Append(Y(2.f, 1.f));  // already playing
    EXPECT_FLOAT_EQ(started.Duration(), 1.f);
    fresh.Append(fresh);  // itself
    // Each of the three refused additions logs one error and leaves the sequence's length as it
    // was.
    EXPECT_EQ(log_->Count(LogType::Error), 3u);

    Sequence endless = Tweens::NewSequence().Append(Y(1.f, 1.f).SetLoops(-1));
    // An endless child would leave the sequence without an end, so it counts as a single loop of 1
    // s and a warning is logged.
    EXPECT_FLOAT_EQ(endless.Duration(), 1.f);
    EXPECT_TRUE(log_->Contains(LogType::Warning, "endless"));
}

}  // namespace
