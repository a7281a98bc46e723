// How tweens end: kills by target and id (also inside sequences), completing kills, targets
// destroyed under a running tween, and awaiting completion with and without a token.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

class TweenLifetimeTest : public EngineTest {
  protected:
    // The base SetUp comes first so that the objects and the default ease are set up on top of
    // what the shared fixture prepares. With linear easing, values part way are plain fractions:
    // 30 of 60 frames towards 10 gives 5.
    void SetUp() override {
        EngineTest::SetUp();
        a_ = GameObject::Create("a");
        b_ = GameObject::Create("b");
        Tweens::SetDefaultEase(Ease::Linear);
    }
    // The accessors capture the fixture, so x_ has to outlive the tween. No target is set here;
    // tests that kill or end it through an object call SetTarget themselves.
    Tween X(float to, float seconds) {
        return Tweens::To([this] { return x_; }, [this](float v) { x_ = v; }, to, seconds);
    }
    Ref<GameObject> a_, b_;
    float x_ = 0.f;
};

// The tweens on b's transform and a's transform start together, so b arriving at 10 shows that the
// kill reached only its own target.
TEST_F(TweenLifetimeTest, KillByTargetStopsWithoutCompleting) {
    int completes = 0;
    DOMove(a_->transform(), {10.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completes; });
    DOScale(a_->transform(), 3.f, 1.f).OnComplete([&] { ++completes; });
    DOMove(b_->transform(), {10.f, 0.f, 0.f}, 1.f);
    Step(30);
    EXPECT_TRUE(Tweens::IsTweening(a_->transform()));
    EXPECT_EQ(Tweens::KillByTarget(a_->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(a_->transform()));
    // Another full second would carry both killed tweens to their ends. They stay at the half-way
    // values instead: 5 of 10 for the position, and 2 for a scale going from 1 to 3.
    Step(60);
    EXPECT_NEAR(a_->transform().position().x, 5.f, 1e-3f);
    EXPECT_NEAR(a_->transform().localScale().x, 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(b_->transform().position().x, 10.f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(DOKill(a_->transform()), 0);
}

TEST_F(TweenLifetimeTest, KillingANestedTargetOrIdKillsItsOutermostSequence) {
    // The tween on b's transform lies two levels down, in an unnamed sequence joined to s. A child
    // can't be taken out alone, so the kill has to climb to s, and it counts as one.
    Sequence s = Tweens::NewSequence()
                     .Append(DOMove(a_->transform(), {4.f, 0.f, 0.f}, 1.f))
                     .Join(Tweens::NewSequence().Append(
                         DOMove(b_->transform(), {4.f, 0.f, 0.f}, 1.f).SetId("deep")));
    Sequence other = Tweens::NewSequence().Append(X(1.f, 1.f)).SetTarget(*a_);
    Step(15);
    EXPECT_EQ(Tweens::KillByTarget(b_->transform()), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(other.IsActive());  // its target is the object, not the transform
    Step(15);
    // A quarter of the way to 4 is 1. The tween on a's transform stops there although only b's was
    // named, because it shares the killed sequence.
    EXPECT_NEAR(a_->transform().position().x, 1.f, 1e-3f);

    // The id is used a second time. The first holder died with s, so the count of 1 below can only
    // be this sequence.
    Sequence again = Tweens::NewSequence().Append(X(2.f, 1.f).SetId("deep"));
    EXPECT_EQ(Tweens::KillById("deep"), 1);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(Tweens::KillByTarget(*a_), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, IdsOfEveryKindMatchOnlyThemselves) {
    Tween byNumber = X(1.f, 1.f).SetId(7);
    Tween byText = X(1.f, 1.f).SetId("seven");
    Tween byObject = X(1.f, 1.f).SetId(*b_);
    Tween none = X(1.f, 1.f);
    EXPECT_EQ(Tweens::KillById(8), 0);
    // A default id means no id. It must not match tweens that never got one, or this call would
    // kill `none`.
    EXPECT_EQ(Tweens::KillById(TweenId()), 0);
    EXPECT_EQ(Tweens::KillById(7), 1);
    // Text ids compare by content: this string is a different object from the literal given to
    // SetId.
    EXPECT_EQ(Tweens::KillById(std::string("seven")), 1);
    // The id was set from the object and is looked up through a Ref to it; both have to lead to
    // the same identity.
    EXPECT_EQ(Tweens::KillById(b_), 1);
    EXPECT_FALSE(byNumber.IsActive() || byText.IsActive() || byObject.IsActive());
    EXPECT_TRUE(none.IsActive());
}

TEST_F(TweenLifetimeTest, CompletingKillJumpsToTheEnd) {
    int completes = 0;
    Tween t = X(5.f, 2.f).SetDelay(1.f).OnComplete([&] { ++completes; });
    // No frame has been stepped, so the tween is still in its delay. A completing kill skips the
    // delay, writes the end value and calls OnComplete before it returns.
    t.Kill(true);
    EXPECT_EQ(x_, 5.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());

    // An endless tween completes at the end of the loop it is in.
    float y = 0.f;
    Tween endless = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f)
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnComplete([&] { ++completes; });
    // 1.5 s is half way through the second loop, where y is on its way from 1 back to 0.
    Step(90);
    endless.Complete();
    EXPECT_EQ(y, 0.f);  // loop 2 runs backwards
    EXPECT_EQ(completes, 2);
    // Both tweens have already ended, so there is nothing left to count or to complete a second
    // time.
    EXPECT_EQ(Tweens::KillAll(true), 0);
}

TEST_F(TweenLifetimeTest, DestroyedTargetsEndTheirTweensQuietly) {
    int completes = 0;
    Tween move = DOMove(a_->transform(), {5.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completes; });
    Tween custom = X(1.f, 1.f).SetTarget(b_).OnComplete([&] { ++completes; });
    // The part that scales a_ is only due after one second, well after the object is destroyed, so
    // the sequence ends because of a child it hasn't reached.
    Sequence holding = Tweens::NewSequence()
                           .Append(X(1.f, 1.f))
                           .Append(DOScale(a_->transform(), 2.f, 1.f))
                           .OnComplete([&] { ++completes; });
    Task<> waiting = move.AwaitCompletion();
    Step(10);
    Object::Destroy(a_.get());
    Object::Destroy(b_.get());
    Step();  // destroyed at the end of this frame
    // 120 frames are enough for the whole two-second sequence. Had any of the three played to its
    // end, `completes` would show it.
    Step(120);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_FALSE(holding.IsActive());  // one of its tweens lost its object
    EXPECT_EQ(completes, 0);
    // Losing the target counts as an ordinary end for whoever awaits: the task succeeds and does
    // not throw.
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(log_->Count(LogType::Error) + log_->Count(LogType::Exception), 0u) << log_->Dump();
}

// The tween and the token are taken by value because the coroutine lives on after the call
// returns. `frame` and `outcome` are references, so the caller's variables must outlive the wait.
// `frame` is written after either outcome and stays empty while the wait lasts.
Task<> AwaitAndRecord(Tween t, CancellationToken token, std::optional<std::int64_t>& frame,
                      std::string& outcome) {
    try {
        co_await t.AwaitCompletion(token);
        outcome = "done";
    } catch (const OperationCanceledException&) {
        outcome = "canceled";
    }
    frame = Time::frameCount();
}

TEST_F(TweenLifetimeTest, AwaitResumesInTheFrameTheTweenCompletesAfterOnComplete) {
    std::string order;
    Tween t = X(1.f, 0.5f).OnComplete([&] { order += "complete "; });
    std::optional<std::int64_t> frame;
    std::string outcome;
    AwaitAndRecord(t, {}, frame, outcome).Forget();
    // Half a second is 30 frames. Stopping one short proves that the waiter isn't resumed early,
    // and the single step after it pins the exact frame.
    Step(29);
    EXPECT_FALSE(frame.has_value());
    Step();
    EXPECT_EQ(frame, 30);
    EXPECT_EQ(outcome, "done");
    EXPECT_EQ(order, "complete ");
    // A finished tween is awaited at once.
    EXPECT_TRUE(t.AwaitCompletion().IsCompletedSuccessfully());
}

TEST_F(TweenLifetimeTest, KillReleasesAwaiters) {
    Tween t = X(1.f, 1.f);
    std::optional<std::int64_t> frame;
    std::string outcome;
    AwaitAndRecord(t, {}, frame, outcome).Forget();
    Step(5);
    // No step follows the kill, so the waiter must resume inside Kill itself. It sees a normal
    // end: a killed tween is not a cancelled wait.
    t.Kill();
    EXPECT_EQ(outcome, "done");
    EXPECT_EQ(frame, 5);
}

TEST_F(TweenLifetimeTest, CancelledWaitEndsAtTheNextTweenStepAndTheTweenRunsOn) {
    CancellationTokenSource source;
    int completes = 0;
    Tween t = X(1.f, 1.f).OnComplete([&] { ++completes; });
    std::optional<std::int64_t> frame;
    std::string outcome;
    AwaitAndRecord(t, source.Token(), frame, outcome).Forget();
    Step(10);
    // Cancel only marks the wait. The waiter is resumed by the next step, hence frame 11 and not
    // 10, and the tween itself isn't touched.
    source.Cancel();
    EXPECT_TRUE(outcome.empty());
    Step();
    EXPECT_EQ(outcome, "canceled");
    EXPECT_EQ(frame, 11);
    EXPECT_TRUE(t.IsActive());
    // 71 frames have passed by now, more than the 60 the tween needs, so it has finished on its
    // own.
    Step(60);
    EXPECT_EQ(x_, 1.f);
    EXPECT_EQ(completes, 1);

    // A token cancelled before the wait gives a cancelled task at once.
    Tween u = X(2.f, 1.f);
    Task<> late = u.AwaitCompletion(source.Token());
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_TRUE(u.IsActive());
}

TEST_F(TweenLifetimeTest, AwaitingATweenInsideASequence) {
    Tween first = X(1.f, 0.5f);
    Tween second = X(2.f, 0.5f);
    // The returned handle is dropped; the sequence plays without anyone holding it.
    Tweens::NewSequence().Append(first).Append(second);
    std::optional<std::int64_t> frame;
    std::string outcome;
    AwaitAndRecord(first, {}, frame, outcome).Forget();
    Step(30);
    EXPECT_EQ(frame, 30);           // when its part of the sequence is played
    EXPECT_TRUE(first.IsActive());  // the sequence still plays
    Step(30);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenLifetimeTest, CallbacksHoldingTheirOwnTweenLeaveNothingBehind) {
    // Weak pointers watch the tweens without keeping them alive.
    std::weak_ptr<detail::TweenCore> finished, killed, looping;
    {
        Tween t = X(1.f, 0.1f);
        // The callback holds a handle to the tween that stores it. Such a shared_ptr cycle never
        // frees itself, so the callbacks have to be let go when a tween ends or is killed.
        t.OnComplete([t] { (void)t.IsActive(); });
        finished = t.impl();
        Sequence s = Tweens::NewSequence().Append(X(1.f, 1.f));
        s.AppendCallback([s] { (void)s.IsActive(); }).SetLoops(-1);
        killed = s.impl();
        Tween endless = X(1.f, 1.f).SetLoops(-1);
        endless.OnUpdate([endless] { (void)endless.IsActive(); });
        looping = endless.impl();
    }
    // The finished tween needs only 6 of these 10 frames; the other two loop for ever.
    Step(10);
    Tweens::KillById(TweenId());  // matches nothing
    EXPECT_TRUE(finished.expired());
    EXPECT_FALSE(killed.expired());
    // The sequence and the endless tween make two. The tween inside the sequence isn't counted
    // apart from it.
    EXPECT_EQ(Tweens::KillAll(), 2);
    // The killed tweens are looked at only after one more step, so this test doesn't require that
    // Kill frees them at once.
    Step();
    EXPECT_TRUE(killed.expired());
    EXPECT_TRUE(looping.expired());
}

}  // namespace
