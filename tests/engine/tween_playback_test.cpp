// Playing single tweens on the frame: timing at 60 fps, the default ease, delays, loops, scaled
// time, creation order, callbacks that fail, and a fresh start with every engine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

class TweenPlaybackTest : public EngineTest {
  protected:
    // A tween of `value_` from its current value.
    Tween Value(float to, float seconds) {
        return Tweens::To([this] { return value_; }, [this](float v) { value_ = v; }, to, seconds);
    }
    float value_ = 0.f;
};

TEST_F(TweenPlaybackTest, ReachesItsEndOnTheFrameItsTimeIsUp) {
    int completes = 0;
    Tween t = Value(1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Step(30);
    EXPECT_NEAR(value_, 0.5f, 1e-4f);
    // 59 of 60 frames give about 0.983. The tween has to finish on frame 60 exactly, however the
    // small rounding errors in the frame times add up.
    Step(29);
    EXPECT_LT(value_, 1.f);
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_FLOAT_EQ(value_, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // Frames after the end must not call OnComplete again.
    Step(5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenPlaybackTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    Value(1.f, 1.f);
    float unset = 5.f;
    // Setting Unset explicitly is the same as setting no ease. Half way, OutQuad gives 1 - 0.5 *
    // 0.5 = 0.75.
    Tweens::To([&] { return 0.f; }, [&](float v) { unset = v; }, 1.f, 1.f).SetEase(Ease::Unset);
    Step(30);
    EXPECT_NEAR(value_, 0.75f, 1e-4f);
    EXPECT_NEAR(unset, 0.75f, 1e-4f);

    // The next tween is made after the change and sets no ease of its own, so it shows the new
    // default: 0.5 half way.
    Tweens::SetDefaultEase(Ease::Linear);
    float linear = 0.f;
    Tweens::To([&] { return 0.f; }, [&](float v) { linear = v; }, 1.f, 1.f);
    Step(30);
    EXPECT_NEAR(linear, 0.5f, 1e-4f);
}

TEST_F(TweenPlaybackTest, TheMakingFrameDoesNotCount) {
    // Made inside a frame (in Update), the tween first moves in the next frame.
    struct Maker : Behaviour {
        float* value = nullptr;
        int updates = 0;
        void Update() override {
            // Only the first Update makes a tween; otherwise every frame would add another one
            // writing the same value.
            if (updates++ == 0)
                Tweens::To([v = value] { return *v; }, [v = value](float x) { *v = x; }, 1.f, 0.5f)
                    .SetEase(Ease::Linear);
        }
    };
    auto go = GameObject::Create("maker");
    // The pointer is set before the first step, so it is valid by the time Update first runs.
    go->AddComponent<Maker>()->value = &value_;
    Step();  // Start, then the first Update makes the tween
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_EQ(value_, 0.f);
    // The tween lasts 30 frames, so 15 give exactly one half. If the making frame counted, 16 of
    // 30 would give 0.533.
    Step(15);
    EXPECT_NEAR(value_, 0.5f, 1e-4f);
}

TEST_F(TweenPlaybackTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    int updates = 0;
    Value(10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });
    Step(20);
    // OnUpdate stays silent during the delay.
    EXPECT_EQ(updates, 0);
    value_ = 4.f;  // changed while the tween waits
    Step(10);      // 0.5 s: the delay is over
    EXPECT_EQ(value_, 4.f);
    Step(30);
    // Half way from 4 to 10 is 7. A start value read when the tween was made would give 5.
    EXPECT_NEAR(value_, 7.f, 1e-3f);
    // One update comes from the frame in which the delay ends, and 30 from the frames after it.
    EXPECT_EQ(updates, 31);
}

struct LoopCase {
    // -1 repeats without end; 0 plays once, the same as 1.
    int loops;
    LoopType type;
    int frames;  // at 60 fps
    float expected;
    bool active;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class TweenLoopTest : public TweenPlaybackTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueAfterFrames) {
    const LoopCase c = GetParam();
    Tween t = Value(1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Step(c.frames);
    EXPECT_NEAR(value_, c.expected, 1e-3f);
    EXPECT_EQ(t.IsActive(), c.active);
}

// At 75 frames a Yoyo is 0.25 s into its second loop, a quarter of the way back, so 0.75. An even
// number of Yoyo loops ends at the start value and an odd number at the end value. In the endless
// Yoyo, 675 frames are 11.25 s: eleven loops are done, the twelfth runs backwards, and the value
// is 0.75 again.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{2, LoopType::Restart, 90, 0.5f, true},
                                           LoopCase{2, LoopType::Restart, 120, 1.f, false},
                                           LoopCase{2, LoopType::Yoyo, 75, 0.75f, true},
                                           LoopCase{2, LoopType::Yoyo, 120, 0.f, false},
                                           LoopCase{3, LoopType::Yoyo, 180, 1.f, false},
                                           LoopCase{-1, LoopType::Restart, 615, 0.25f, true},
                                           LoopCase{-1, LoopType::Yoyo, 675, 0.75f, true},
                                           LoopCase{0, LoopType::Restart, 60, 1.f, false}));

TEST_F(TweenPlaybackTest, StepCompleteAfterEveryLoopAndCompleteOnce) {
    std::vector<std::string> calls;
    Value(1.f, 0.5f)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); });
    Step(90);
    // The last loop reports its own step before the whole tween reports completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"step", "step", "step", "complete"}));
}

TEST_F(TweenPlaybackTest, RunsOnScaledTime) {
    Value(1.f, 1.f).SetEase(Ease::Linear);
    Time::SetTimeScale(0.f);
    Step(30);
    EXPECT_EQ(value_, 0.f);
    Time::SetTimeScale(0.5f);
    // 60 frames at half speed advance the tween by 0.5 s. The 30 frames at scale 0 added nothing.
    Step(60);
    EXPECT_NEAR(value_, 0.5f, 1e-3f);
}

TEST_F(TweenPlaybackTest, AdvanceInTheOrderTheyWereMade) {
    std::vector<int> order;
    for (int id : {1, 2}) {
        // Both tweens write the same variable, so the order of the writes decides what remains.
        // `id` is captured by value because the loop variable is gone when the setter runs.
        Tweens::To([&] { return value_; },
                   [&, id](float v) {
                       value_ = v;
                       order.push_back(id);
                   },
                   10.f * static_cast<float>(id), 1.f);
    }
    Step(60);
    EXPECT_EQ(value_, 20.f);  // the later tween writes last
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
}

TEST_F(TweenPlaybackTest, PauseHoldsAndPlayResumes) {
    Tween t = Value(1.f, 1.f).SetEase(Ease::Linear);
    Step(15);
    t.Pause();
    // The value has to stay at 0.25 for these 30 frames, and the tween remains active while not
    // playing.
    Step(30);
    EXPECT_NEAR(value_, 0.25f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(15);
    // 15 frames before the pause and 15 after make one half; the paused time isn't caught up.
    EXPECT_NEAR(value_, 0.5f, 1e-4f);
}

TEST_F(TweenPlaybackTest, ZeroDurationEndsAtTheFirstStep) {
    int completes = 0;
    Value(3.f, 0.f).OnComplete([&] { ++completes; });
    Value(5.f, 0.f).SetLoops(-1);  // an endless tween without length ends too
    // Even a tween without length writes nothing when it is made; the value first changes in a
    // step.
    EXPECT_EQ(value_, 0.f);
    Step();
    // Both tweens end in the same step, and the one made later writes last.
    EXPECT_EQ(value_, 5.f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenPlaybackTest, ThrowingCallbacksAreLoggedAndPlayGoesOn) {
    int completes = 0;
    float other = 0.f;
    // The update callback throws on every frame, yet the tween must still reach its end and call
    // OnComplete.
    Value(1.f, 0.5f).OnUpdate([] { throw std::runtime_error("update broke"); }).OnComplete([&] {
        ++completes;
        throw std::runtime_error("complete broke");
    });
    // Made after the failing tween and so advanced after it: an exception that escaped would stop
    // this one from moving.
    Tweens::To([] { return 0.f; }, [&](float v) { other = v; }, 2.f, 0.5f);
    Step(30);
    EXPECT_EQ(value_, 1.f);
    EXPECT_EQ(other, 2.f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(log_->Contains(LogType::Error, "update broke"));
    EXPECT_TRUE(log_->Contains(LogType::Error, "complete broke"));
}

TEST_F(TweenPlaybackTest, AFailingSetterEndsTheTween) {
    int calls = 0;
    Tween loud = Tweens::To([] { return 0.f; },
                            [&](float) {
                                ++calls;
                                throw std::runtime_error("setter broke");
                            },
                            1.f, 1.f);
    // A NullReferenceException from an accessor also ends the tween, but without a log entry; the
    // total of one below is the loud tween's.
    Tween quiet =
        Tweens::To([] { return 0.f; }, [](float) { throw NullReferenceException(); }, 1.f, 1.f);
    Step(10);
    // One call in ten steps: the first exception ends the tween, and the setter isn't tried again.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(loud.IsActive());
    EXPECT_FALSE(quiet.IsActive());
    EXPECT_TRUE(log_->Contains("setter broke"));
    EXPECT_EQ(log_->Count(LogType::Exception) + log_->Count(LogType::Error), 1u);
}

TEST_F(TweenPlaybackTest, NoneHandlesAndMissingAccessorsDoNothing) {
    // A default handle refers to no tween. Its setters can still be chained, and awaiting it
    // finishes at once.
    Tween none;
    none.SetEase(Ease::InBack).SetLoops(3).Kill();
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(none.AwaitCompletion().IsCompletedSuccessfully());
    // An empty getter is refused with a logged error, and the handle that comes back isn't valid.
    Tween bad = Tweens::To(
        std::function<float()>{}, [](float) {}, 1.f, 1.f);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_TRUE(log_->Contains(LogType::Error, "getter and a setter"));
}

TEST_F(TweenPlaybackTest, EveryEngineStartsWithoutTweens) {
    Tweens::SetDefaultEase(Ease::Linear);
    int writes = 0;
    Tweens::To([] { return 0.f; }, [&](float) { ++writes; }, 1.f, 5.f).SetLoops(-1);
    Step(3);
    EXPECT_EQ(writes, 3);

    // The old engine is destroyed before the new one is built. Assigning alone would construct the
    // second while the first still exists.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tweens::defaultEase(), Ease::OutQuad);
    Value(1.f, 1.f);
    Step(30);
    // The endless tween went with its engine. Had it carried over, these 30 frames would have
    // raised the count above 3.
    EXPECT_EQ(writes, 3);
    EXPECT_NEAR(value_, 0.75f, 1e-4f);  // the new engine's tweens run
}

}  // namespace
