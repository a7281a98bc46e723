// Frame waits (task phase), the main-thread queue, and teardown of pending work.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/async_loop_fixture.h"

namespace {

// The delay table relies on this frame length: one second must take exactly 60 frames.
constexpr float kDt = trickbox::testing::AsyncLoopTest::kDt;

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::DelayType;
using engine::OperationCanceledException;
using engine::Task;
using engine::TaskCompletionSource;

class AsyncFrame : public trickbox::testing::AsyncLoopTest {
  protected:
    // Steps frames until the task completes; the number of frames, or -1 after `limit`.
    template <typename T>
    static int FramesUntilDone(const Task<T>& task, float dt = kDt, int limit = 600) {
        for (int n = 1; n <= limit; ++n) {
            Frame(dt);
            if (task.IsCompleted())
                return n;
        }
        return -1;
    }
};

// The coroutine writes through `frames` after the call has returned, so the vector must outlive
// it.
Task<> RecordFramesOfNextFrames(int count, std::vector<std::int64_t>* frames) {
    for (int i = 0; i < count; ++i) {
        co_await engine::NextFrame();
        frames->push_back(engine::Time::frameCount());
    }
}

TEST_F(AsyncFrame, EachNextFrameCostsOneFrame) {
    std::vector<std::int64_t> frames;
    Task<> task = RecordFramesOfNextFrames(3, &frames);
    EXPECT_TRUE(frames.empty());
    // The coroutine registers one wait at a time, so a single one is pending although three are to
    // come.
    EXPECT_EQ(engine::async::PendingTaskWaits(), 1u);
    // One frame more than there are waits, so that an extra resumption would show up as a fourth
    // entry.
    for (int i = 0; i < 4; ++i)
        Frame();
    // Each continuation awaits again inside the task phase: that wait belongs to the next frame.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(engine::async::PendingTaskWaits(), 0u);
}

Task<> RecordFramesOfYields(int count, std::vector<std::int64_t>* frames) {
    for (int i = 0; i < count; ++i) {
        co_await engine::Yield();
        frames->push_back(engine::Time::frameCount());
    }
}

TEST_F(AsyncFrame, AYieldAwaitedInsideThePhaseWaitsForTheNextPhase) {
    std::vector<std::int64_t> frames;
    Task<> task = RecordFramesOfYields(3, &frames);
    for (int i = 0; i < 3; ++i)
        Frame();
    // Were a yield made inside the phase served by that same phase, all three entries would be 1.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(AsyncFrame, BeforeTheTaskPhaseYieldEndsThisFrameAndNextFrameTheNext) {
    // Optionals, because the tasks are only created later, inside the posted action.
    std::optional<Task<>> yielded;
    std::optional<Task<>> nextFrame;
    // Frame step 2 runs before the task phase (step 5).
    engine::MainThreadQueue::Post([&] {
        yielded = engine::Yield();
        nextFrame = engine::NextFrame();
    });
    // The yield ends in this frame's own task phase, but NextFrame must skip the phase of the
    // frame it was made in and ends one frame later.
    Frame();
    EXPECT_TRUE(yielded->IsCompleted());
    EXPECT_FALSE(nextFrame->IsCompleted());
    Frame();
    EXPECT_TRUE(nextFrame->IsCompleted());
}

struct PollCase {
    const char* name;
    bool until;        // WaitUntil, else WaitWhile
    int trueFromPoll;  // the predicate gives true from this poll on
    int frames;        // frames until the wait completes
};

TEST_F(AsyncFrame, WaitUntilAndWhileFirstPollAtTheNextPhaseThenOncePerFrame) {
    const PollCase cases[] = {
        {"until, true at once", true, 1, 1},
        {"until, true at the 4th poll", true, 4, 4},
        {"while, false at once", false, 1, 1},
        {"while, false at the 3rd poll", false, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int polls = 0;
        auto predicate = [&, c] {
            ++polls;
            // Turns the poll count into an answer, inverted for WaitWhile. With trueFromPoll 3, a
            // WaitWhile predicate returns true at polls 1 and 2 and false at the third, which ends
            // the wait in frame 3.
            bool reached = polls >= c.trueFromPoll;
            return c.until ? reached : !reached;
        };
        Task<> wait = c.until ? engine::WaitUntil(predicate) : engine::WaitWhile(predicate);
        // The call itself must not poll, even when the predicate would already end the wait.
        EXPECT_EQ(polls, 0) << "tested inside the call";
        EXPECT_FALSE(wait.IsCompleted());
        EXPECT_EQ(FramesUntilDone(wait), c.frames);
        EXPECT_EQ(polls, c.frames) << "not once per frame";
        EXPECT_TRUE(wait.IsCompletedSuccessfully());
    }
}

TEST_F(AsyncFrame, APredicateThatThrowsFailsItsWait) {
    Task<> wait = engine::WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
    // The exception is stored in the task and does not escape from the frame; it surfaces only
    // through Result().
    Frame();
    ASSERT_TRUE(wait.IsFaulted());
    EXPECT_THROW(wait.Result(), std::runtime_error);
    // Invalid arguments also come back as a faulted task instead of a throw, and without needing a
    // frame.
    EXPECT_TRUE(engine::WaitUntil(nullptr).IsFaulted());
    EXPECT_TRUE(engine::Delay(-1).IsFaulted());
}

struct DelayCase {
    const char* name;
    int ms;
    DelayType type;
    float timeScale;
    float dt;
    int frames;  // frames until done; -1: not within 600 frames
};

TEST_F(AsyncFrame, DelayCountsTheFramesAfterItsCreationAtTheTimeScale) {
    const DelayCase cases[] = {
        {"1 s scaled at 1", 1000, DelayType::Scaled, 1.f, kDt, 60},
        {"1 s scaled at 0.5", 1000, DelayType::Scaled, 0.5f, kDt, 120},
        {"1 s scaled at 0 stands still", 1000, DelayType::Scaled, 0.f, kDt, -1},
        {"1 s real time at 0.5", 1000, DelayType::Realtime, 0.5f, kDt, 60},
        {"1 s real time at 0", 1000, DelayType::Realtime, 0.f, kDt, 60},
        {"250 ms scaled at 2, 0.1 s frames", 250, DelayType::Scaled, 2.f, 0.1f, 2},
        {"0 ms ends at the first poll", 0, DelayType::Scaled, 0.f, kDt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::Reset();
        engine::Time::SetTimeScale(c.timeScale);
        Task<> delay = engine::Delay(c.ms, c.type);
        EXPECT_EQ(FramesUntilDone(delay, c.dt), c.frames);
        // The scaled delay at time scale 0 never finishes, so its wait is dropped here before it
        // can reach the next case.
        engine::async::Reset();
    }
}

TEST_F(AsyncFrame, TheCreationFramesTimeDoesNotCount) {
    // Made in frame step 2 of frame 1, a 100 ms delay with 100 ms frames ends in frame 2.
    std::optional<Task<>> delay;
    engine::MainThreadQueue::Post([&] { delay = engine::Delay(100); });
    Frame(0.1f);
    // Were frame 1's own 0.1 s counted, the delay would already be over here.
    EXPECT_FALSE(delay->IsCompleted());
    Frame(0.1f);
    EXPECT_TRUE(delay->IsCompleted());
}

// Reports how an awaited task ended, which also proves that the awaiting coroutine was resumed.
// Exceptions other than cancellation are not caught and fail the returned task.
Task<std::string> Outcome(Task<> wait) {
    try {
        co_await wait;
        co_return "done";
    } catch (const OperationCanceledException&) {
        co_return "canceled";
    }
}

// `make` builds a fresh wait on the given token, since each case needs one before and one after
// the cancellation.
struct CancelCase {
    const char* name;
    std::function<Task<>(CancellationToken)> make;
};

TEST_F(AsyncFrame, CancellationIsNoticedAtTheNextPoll) {
    const CancelCase cases[] = {
        {"NextFrame", [](CancellationToken t) { return engine::NextFrame(t); }},
        {"WaitUntil",
         [](CancellationToken t) { return engine::WaitUntil([] { return false; }, t); }},
        {"WaitWhile",
         [](CancellationToken t) { return engine::WaitWhile([] { return true; }, t); }},
        {"Delay", [](CancellationToken t) { return engine::Delay(10'000, DelayType::Scaled, t); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        CancellationTokenSource source;
        Task<std::string> outcome = Outcome(c.make(source.Token()));
        source.Cancel();
        // Unlike a channel read, a frame wait does not end inside Cancel(); its next poll in the
        // task phase sees the token.
        EXPECT_FALSE(outcome.IsCompleted()) << "cancelled inside Cancel()";
        Frame();
        ASSERT_TRUE(outcome.IsCompleted());
        EXPECT_EQ(outcome.Result(), "canceled");

        // A token already cancelled gives a cancelled task at once.
        Task<> late = c.make(source.Token());
        EXPECT_TRUE(late.IsCanceled());
        // The finished wait has left the list, and the late one was never added to it.
        EXPECT_EQ(engine::async::PendingTaskWaits(), 0u);
    }
}

TEST_F(AsyncFrame, CancellationBeatsAWaitThatWouldEndAtTheSamePoll) {
    CancellationTokenSource source;
    Task<> wait = engine::WaitUntil([] { return true; }, source.Token());
    source.Cancel();
    // At this poll the predicate is true and the token is cancelled. A cancelled task shows that
    // the token is checked first.
    Frame();
    EXPECT_TRUE(wait.IsCanceled());
}

// --- Main-thread queue -------------------------------------------------------------------------

TEST_F(AsyncFrame, MainThreadQueueRunsPostsInOrderAtFrameStepTwo) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            engine::MainThreadQueue::Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first puts 0, 1 and 2 in the queue ahead of the posts below, which fixes the
    // expected order.
    worker.join();
    EXPECT_TRUE(ran.empty());

    // A throwing action is logged and must not keep the ones queued after it from running.
    engine::MainThreadQueue::Post([] { throw std::runtime_error("post failed"); });
    engine::MainThreadQueue::Post([&] {
        ran.push_back(3);
        engine::MainThreadQueue::Post([&] { ran.push_back(4); });  // waits for the next frame
    });
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].message, "post failed");
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AsyncFrame, RealtimePostsRunOnceTheirTimeHasPassedBeforeThatFramesPosts) {
    // 1/8 s frames (exact in binary); the time scale does not count.
    constexpr float dt = 0.125f;
    // With scaled time stopped, only real time can make the delayed posts due.
    engine::Time::SetTimeScale(0.f);
    std::vector<std::string> ran;
    // Builds an action that logs its label. `what` is captured by copy because the action runs
    // after this call has returned.
    auto note = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    engine::MainThreadQueue::PostAfterRealtime(0.5, note("b 0.5"));
    // Due before "b 0.5" although posted after it: actions run by due time, and posting order
    // settles ties such as "a" and "c". Everything posted from inside "a" waits for a later frame,
    // even at 0 s. "held back by a" is due at 0.25 + 0.25 = 0.5 s, which is frame 4, after "b".
    engine::MainThreadQueue::PostAfterRealtime(0.25, [&] {
        ran.push_back("a 0.25");
        engine::MainThreadQueue::Post(note("posted by a"));
        engine::MainThreadQueue::PostAfterRealtime(0.25, note("held back by a"));
        engine::MainThreadQueue::PostAfterRealtime(0.0, note("0 s from a"));
    });
    engine::MainThreadQueue::PostAfterRealtime(0.25, note("c 0.25"));
    engine::MainThreadQueue::PostAfterRealtime(0.0, note("0 s"));
    // A negative delay counts as 0, so this runs after "0 s" in posting order and not ahead of it.
    engine::MainThreadQueue::PostAfterRealtime(-1.0, note("-1 s"));
    engine::MainThreadQueue::Post(note("posted"));
    EXPECT_TRUE(ran.empty()) << "never inside the call";

    const std::vector<std::vector<std::string>> frames = {
        {"0 s", "-1 s", "posted"},
        {"a 0.25", "c 0.25"},
        {"0 s from a", "posted by a"},
        {"b 0.5", "held back by a"},
        {},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ran.clear();
        Frame(dt);
        EXPECT_EQ(ran, frames[i]) << "frame " << i + 1;
    }
    ran.clear();
    engine::MainThreadQueue::PostAfterRealtime(0.25, note("after two frames of time"));
    // Three frames of zero length add no real time; the two that follow add 2 × 0.125 = 0.25 s,
    // which makes the action due.
    Frames(3, 0.f);
    EXPECT_TRUE(ran.empty()) << "frames without time do not count";
    Frames(2, dt);
    EXPECT_EQ(ran, (std::vector<std::string>{"after two frames of time"}));
}

// --- Teardown ----------------------------------------------------------------------------------

struct Probe {
    // Counts the living copies: construction and copying add one and destruction takes one away.
    // Zero at the end means that nothing leaked and nothing was destroyed twice.
    explicit Probe(int* alive) : alive_(alive) { ++*alive_; }
    // Declaring the copy constructor suppresses the implicit move, so a moved Probe is copied and
    // counted as well.
    Probe(const Probe& other) : alive_(other.alive_) { ++*alive_; }
    Probe& operator=(const Probe&) = delete;
    ~Probe() { --*alive_; }
    int* alive_;
};

// Records any resumption, whatever the outcome of the wait.
Task<> Resumes(Task<> wait, bool* resumed) {
    try {
        co_await wait;
    } catch (...) {
    }
    *resumed = true;
}

// Even an unnamed by-value parameter is stored in the coroutine frame, so the Probe lives exactly
// as long as the frame does.
Task<> HoldWhileWaiting(Probe /*held by the frame*/, Task<> wait, bool* resumed) {
    co_await Resumes(wait, resumed);
}

// Two coroutines waiting on each other through the completion source one of them holds; the
// newer one (destroyed first) is the one awaited.
Task<> Inner(Probe /*held by the frame*/, TaskCompletionSource<> source, bool* resumed) {
    // No code completes this source, so only the destruction of the frames can end the wait.
    co_await Resumes(source.Task(), resumed);
}
// Outer keeps the source in its frame while awaiting Inner, and Inner waits on that same source.
Task<> Outer(Probe probe, bool* resumed) {
    TaskCompletionSource<> source;
    co_await Resumes(Inner(probe, source, resumed), resumed);
}

// Parks at the yield; `resumed` becomes true only if a later tick continues it.
engine::Routine Ticking(Probe /*held by the frame*/, bool* resumed) {
    co_yield nullptr;
    *resumed = true;
}

TEST_F(AsyncFrame, ShutdownDestroysEveryPendingFrameOnceAndResumesNobody) {
    int alive = 0;
    bool resumed = false;
    Task<> outside;
    {
        // Scoped so that the local Probe is gone before the checks; what `alive` counts afterwards
        // is held by frames and queued actions alone.
        Probe probe(&alive);
        outside = HoldWhileWaiting(probe, engine::NextFrame(), &resumed);
        HoldWhileWaiting(probe, engine::WaitUntil([] { return true; }), &resumed).Forget();
        HoldWhileWaiting(probe, engine::Delay(5000), &resumed).Forget();
        Outer(probe, &resumed).Forget();
        // A chain: the last waits on a wait held only by the wait list.
        Task<> first = HoldWhileWaiting(probe, engine::NextFrame(), &resumed);
        HoldWhileWaiting(probe, first, &resumed).Forget();
        engine::StartRoutine(&alive, Ticking(probe, &resumed));
        engine::Timing::RunCoroutine(Ticking(probe, &resumed), "tag");
        engine::MainThreadQueue::Post([probe, &resumed] { resumed = true; });
        engine::MainThreadQueue::PostAfterRealtime(0.01, [probe, &resumed] { resumed = true; });
    }
    // Guards against an empty success: without living probes, the zero after Shutdown would prove
    // nothing.
    EXPECT_GT(alive, 0);
    // The four are the two NextFrame waits, the WaitUntil and the Delay. The Outer pair, the
    // chained wait and the routines wait on other things and add none.
    EXPECT_EQ(engine::async::PendingTaskWaits(), 4u);

    engine::async::Shutdown();
    EXPECT_EQ(alive, 0) << "a frame or queued action was not destroyed";
    EXPECT_EQ(engine::async::PendingTaskWaits(), 0u);
    EXPECT_TRUE(outside.IsCanceled()) << "a task whose coroutine was destroyed reads as cancelled";
    // Further frames would give any wait or routine left behind the chance to run and set
    // `resumed`.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(logs_.empty());
}

// Starts waiting, one frame later, for a task made after it.
Task<> AwaitsALaterTask(const Task<>* later, bool* resumed) {
    // The one-frame pause lets the caller assign `*later` before it is read; the pointer must stay
    // valid until then.
    co_await engine::Yield();
    try {
        co_await *later;
    } catch (...) {
    }
    *resumed = true;
}

TEST_F(AsyncFrame, ShutdownResumesNobodyWhenADestroyedFrameEndsATaskThatIsAwaited) {
    int alive = 0;
    bool resumed = false;
    // Declared empty so that the waiter can take its address before the real task exists; it must
    // be assigned before the first frame.
    Task<> later;
    Task<> waiter = AwaitsALaterTask(&later, &resumed);
    later = HoldWhileWaiting(Probe(&alive), engine::WaitUntil([] { return false; }), &resumed);
    // The yield ends here, so the waiter is now suspended on `later`, whose own predicate never
    // becomes true.
    Frame();
    EXPECT_FALSE(waiter.IsCompleted());
    // Destroying `later`'s frames ends its task as cancelled; its waiter must stay asleep.
    engine::async::Shutdown();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(later.IsCanceled());
    // The waiter's frame was destroyed too, so its task reads as cancelled although its code never
    // went on.
    EXPECT_TRUE(waiter.IsCanceled());
    EXPECT_EQ(alive, 0);
}

}  // namespace
