// Routines: component routines (StartRoutine) and the global scheduler (Timing).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/async_loop_fixture.h"

namespace {

// Steps coroutine routines by hand through both schedulers, the per-owner one behind StartRoutine
// and the global one behind Timing, and checks in which frame each step runs. Small routine bodies
// append to a trace or bump a counter, and the tests compare these with the frame count kept by
// engine::Time. The routines hold the tests' locals by pointer, so one that would touch them again
// must end or be stopped before those locals go. Schedulers and clock are static state, which is
// why the tests that loop over cases reset both at the top of each round.
constexpr float kDt = trickbox::testing::AsyncLoopTest::kDt;

using engine::Coroutine;
using engine::CoroutineHandle;
using engine::Routine;
using engine::Timing;

using AsyncRoutine = trickbox::testing::AsyncLoopTest;

// Records "<name><frame>" at each step, yielding a frame between steps.
Routine Steps(std::vector<std::string>* trace, std::string name, int steps) {
    // With steps = 3 and a start at frame 0 this records a0, a1, a2 and then aend in frame 3,
    // because the loop exits only on the resume after its last yield. The name is taken by value
    // so that it lives in the coroutine frame; a reference to the caller's temporary would dangle
    // after the first yield.
    for (int i = 0; i < steps; ++i) {
        trace->push_back(name + std::to_string(engine::Time::frameCount()));
        co_yield nullptr;
    }
    trace->push_back(name + "end");
}

using Starter = std::function<bool(Routine)>;  // starts the routine; true while it runs

// Lets one test body run against either scheduler; the name goes into the failure trace.
struct RunnerCase {
    const char* name;
    Starter start;
};

// Holds its own address, which makes it non-null and different from the address of any other live
// object, such as the local owners further down. It serves purely as an identity.
const void* const kOwner = &kOwner;

// Both starters reduce the returned handle to IsValid(), so a routine that already ended during
// its start reports false.
std::vector<RunnerCase> Runners() {
    return {
        {"component",
         [](Routine r) { return engine::StartRoutine(kOwner, std::move(r)).IsValid(); }},
        {"global", [](Routine r) { return Timing::RunCoroutine(std::move(r)).IsValid(); }},
    };
}

TEST_F(AsyncRoutine, StartRunsToTheFirstYieldThenOneStepPerFrame) {
    for (const auto& runner : Runners()) {
        SCOPED_TRACE(runner.name);
        engine::async::Reset();
        // Puts the frame count back to 0. Without it the second runner would begin at a4, after
        // the four frames of the first.
        engine::Time::Reset();
        std::vector<std::string> trace;
        EXPECT_TRUE(runner.start(Steps(&trace, "a", 3)));
        EXPECT_EQ(trace, (std::vector<std::string>{"a0"}));
        // Three frames are enough to end the routine; the fourth shows that an ended routine is
        // not resumed again.
        Frames(4);
        EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1", "a2", "aend"}));

        // A routine without a yield ends inside the start.
        EXPECT_FALSE(runner.start(Steps(&trace, "b", 0)));
        EXPECT_EQ(trace.back(), "bend");
    }
}

TEST_F(AsyncRoutine, ARoutineStartedDuringAFrameResumesInTheNextOne) {
    std::vector<std::string> trace;
    // Started in frame step 2, before this frame's routine steps.
    engine::MainThreadQueue::Post([&] { Timing::RunCoroutine(Steps(&trace, "a", 2)); });
    Frame();
    // The global routine step of frame 1 ran after the posted start. Had it resumed the new
    // routine at once, there would be a second "a1" here, since the label carries only the frame
    // number.
    EXPECT_EQ(trace, (std::vector<std::string>{"a1"}));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2"}));
}

// Counts its live instances in an int owned by the test. The declared copy constructor suppresses
// the implicit move, so passing a Probe into a coroutine frame goes through a counted copy and the
// destructor's decrements balance.
struct Probe {
    explicit Probe(int* alive) : alive_(alive) { ++*alive_; }
    Probe(const Probe& other) : alive_(other.alive_) { ++*alive_; }
    Probe& operator=(const Probe&) = delete;
    ~Probe() { --*alive_; }
    int* alive_;
};

// The flag is set only when the scheduler resumes the body after the wait, so a caller can measure
// how long the wait lasted. If the routine is ended during the wait, the flag stays false.
template <typename Wait>
Routine YieldThenSet(Wait wait, bool* done) {
    co_yield wait;
    *done = true;
}

// Returns the 1-based number of the frame in which the flag was set, or -1 after limit frames. The
// flag is read once the whole frame is over, so it does not matter which step set it. The
// main-thread queue and the task phase are left out because only routines are timed here.
int FramesUntil(const bool& done, float dt = kDt, int limit = 600) {
    for (int n = 1; n <= limit; ++n) {
        engine::Time::BeginFrame(dt);
        engine::async::RunComponentRoutines();
        engine::async::RunGlobalRoutines();
        engine::async::RunEndOfFrame();
        if (done)
            return n;
    }
    return -1;
}

// The expected count is seconds / (dt * timeScale): 1 s at scale 0.5 advances 1/120 s per frame
// and takes 120 frames. Real-time waits ignore the scale. The limit of 600 frames equals 10 s of
// unscaled time.
struct SecondsCase {
    const char* name;
    float seconds;
    bool realtime;
    float timeScale;
    int frames;  // -1: not within 600 frames
};

TEST_F(AsyncRoutine, WaitForSecondsCountsTheFramesAfterTheYieldAtTheTimeScale) {
    const SecondsCase cases[] = {
        {"1 s scaled at 1", 1.f, false, 1.f, 60},
        {"1 s scaled at 0.5", 1.f, false, 0.5f, 120},
        {"1 s scaled at 0 stands still", 1.f, false, 0.f, -1},
        {"1 s real time at 0", 1.f, true, 0.f, 60},
        {"0 s ends in the next frame", 0.f, false, 1.f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait at scale 0 is still pending when its round ends, and its routine points at that
        // round's done flag. This reset drops it before a later round lets scaled time move again.
        engine::async::Reset();
        engine::Time::Reset();
        engine::Time::SetTimeScale(c.timeScale);
        bool done = false;
        if (c.realtime) {
            Timing::RunCoroutine(YieldThenSet(engine::WaitForSecondsRealtime{c.seconds}, &done));
        } else {
            Timing::RunCoroutine(YieldThenSet(Timing::WaitForSeconds(c.seconds), &done));
        }
        EXPECT_EQ(FramesUntil(done), c.frames);
    }
}

Routine EndOfFrames(std::vector<std::string>* trace) {
    co_yield engine::WaitForEndOfFrame();
    trace->push_back("eof" + std::to_string(engine::Time::frameCount()));
    co_yield engine::WaitForEndOfFrame();
    trace->push_back("eof" + std::to_string(engine::Time::frameCount()));
}

TEST_F(AsyncRoutine, WaitForEndOfFrameResumesAtTheEndOfThisFrame) {
    std::vector<std::string> trace;
    // The steps are spelled out instead of calling Frame() so that the routine can start after the
    // task phase and the trace can be read just before the end-of-frame step.
    engine::Time::BeginFrame(kDt);
    engine::async::RunTaskPhase();
    engine::StartRoutine(kOwner, EndOfFrames(&trace));  // as from Update
    engine::async::RunComponentRoutines();
    engine::async::RunGlobalRoutines();
    // The component and global steps have run by now and must both leave an end-of-frame wait
    // alone.
    EXPECT_TRUE(trace.empty());
    engine::async::RunEndOfFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"eof1"}));
    Frame();  // yielded again at the end of frame 1: resumes at the end of frame 2
    EXPECT_EQ(trace, (std::vector<std::string>{"eof1", "eof2"}));
}

// Ticks once inside the start and once in each later frame, so one instance reaches n + 1 after n
// frames. It never returns, so its Probe goes away only when the routine is ended from outside.
Routine Forever(Probe /*held by the frame*/, int* ticks) {
    while (true) {
        ++*ticks;
        co_yield nullptr;
    }
}

TEST_F(AsyncRoutine, TimingKillsByHandleTagAndAll) {
    int alive = 0;
    int ticksA = 0;
    int ticksB = 0;
    int ticksC = 0;
    CoroutineHandle a1 = Timing::RunCoroutine(Forever(Probe(&alive), &ticksA), "a");
    CoroutineHandle a2 = Timing::RunCoroutine(Forever(Probe(&alive), &ticksA), "a");
    CoroutineHandle b = Timing::RunCoroutine(Forever(Probe(&alive), &ticksB), "b");
    CoroutineHandle c = Timing::RunCoroutine(Forever(Probe(&alive), &ticksC));
    // The Probe temporaries died at the end of each statement, which leaves one instance per
    // coroutine frame.
    EXPECT_EQ(alive, 4);

    EXPECT_EQ(Timing::KillCoroutines("a"), 2);
    EXPECT_EQ(alive, 2) << "killed frames are destroyed at once";
    EXPECT_FALSE(a1.IsValid());
    EXPECT_FALSE(a2.IsValid());
    EXPECT_EQ(Timing::KillCoroutines(""), 0);
    Frame();
    // Two instances share ticksA and ticked once each at their start; both were killed before the
    // frame. ticksB also reaches 2, but from one instance: its start plus this frame.
    EXPECT_EQ(ticksA, 2);
    EXPECT_EQ(ticksB, 2);

    EXPECT_EQ(Timing::KillCoroutines(b), 1);
    // The return value counts the routines actually ended, so a handle used a second time gives 0.
    EXPECT_EQ(Timing::KillCoroutines(b), 0);
    EXPECT_FALSE(b.IsValid());
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(Timing::KillAllCoroutines(), 1);
    EXPECT_EQ(alive, 0);
    Frame();
    EXPECT_EQ(ticksB, 2);
    EXPECT_EQ(ticksC, 2);
}

// Takes a pointer to the handle because the handle does not exist until RunCoroutine returns,
// which is after the first part of the body has run.
Routine KillsItself(const CoroutineHandle* self, std::vector<std::string>* trace,
                    Probe /*held by the frame*/) {
    // Needed so that the caller has assigned *self before it is read in the next frame.
    co_yield nullptr;
    // The kill counts as 1 and invalidates the handle at once, although the body is still
    // executing; the frame itself goes at the next yield.
    trace->push_back(Timing::KillCoroutines(*self) == 1 ? "killed" : "not killed");
    trace->push_back(self->IsValid() ? "still valid" : "invalid");
    co_yield nullptr;
    trace->push_back("resumed after its kill");
}

TEST_F(AsyncRoutine, ARoutineKilledByItselfRunsOnToItsNextYieldAndEndsThere) {
    int alive = 0;
    std::vector<std::string> trace;
    CoroutineHandle self;
    self = Timing::RunCoroutine(KillsItself(&self, &trace, Probe(&alive)));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"killed", "invalid"}));
    // The Probe is gone within the same frame, so the destruction does not wait for the routine's
    // next turn.
    EXPECT_EQ(alive, 0);
    Frames(2);
    EXPECT_EQ(trace.size(), 2u);
}

Routine KillsTarget(const CoroutineHandle* target, std::vector<std::string>* trace) {
    trace->push_back("killer kills");
    // Runs inside the start of this routine, hence on top of the target's own body on the call
    // stack.
    Timing::KillCoroutines(*target);
    co_yield nullptr;
    trace->push_back("killer goes on");
}

Routine StartsItsKiller(const CoroutineHandle* self, std::vector<std::string>* trace,
                        Probe /*held by the frame*/) {
    co_yield nullptr;
    // Returns once the killer reaches its first yield, so the trace shows "killer kills" before
    // "starter goes on". This routine is already killed by then, yet it runs on until it yields.
    Timing::RunCoroutine(KillsTarget(self, trace));
    trace->push_back("starter goes on");
    co_yield nullptr;
    trace->push_back("starter resumed after its kill");
}

TEST_F(AsyncRoutine, ARoutineKilledWhileOnTheStackByOneItStartedEndsAtItsNextYield) {
    int alive = 0;
    std::vector<std::string> trace;
    CoroutineHandle starter;
    starter = Timing::RunCoroutine(StartsItsKiller(&starter, &trace, Probe(&alive)));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"killer kills", "starter goes on"}));
    EXPECT_FALSE(starter.IsValid());
    EXPECT_EQ(alive, 0);
    Frames(2);
    // The killer is not tied to the routine that started it: it resumes in the next frame and
    // finishes, while the starter's last line never appears.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"killer kills", "starter goes on", "killer goes on"}));
}

// Yields first so that the victim, which is started later, has been assigned. It samples alive
// right after the stop, so a 0 means that StopRoutine destroyed the frame itself rather than
// leaving it for later in the step.
Routine StopsALaterOne(const Coroutine* victim, const int* alive, std::vector<int>* seen) {
    co_yield nullptr;
    engine::StopRoutine(*victim);
    seen->push_back(*alive);
}

TEST_F(AsyncRoutine, StoppingALaterRoutineDuringTheStepDestroysItBeforeItsTurn) {
    int alive = 0;
    int ticks = 0;
    std::vector<int> seen;
    Coroutine victim;
    // Has to be started before the victim so that its turn comes first within the same step.
    engine::StartRoutine(kOwner, StopsALaterOne(&victim, &alive, &seen));
    victim = engine::StartRoutine(kOwner, Forever(Probe(&alive), &ticks));
    Frame();
    EXPECT_EQ(seen, (std::vector<int>{0}));
    // The single tick comes from the victim's start.
    EXPECT_EQ(ticks, 1) << "the stopped routine still got its turn";
    EXPECT_FALSE(victim.IsValid());
}

TEST_F(AsyncRoutine, StopAllRoutinesEndsOnlyThatOwnersRoutines) {
    int alive = 0;
    int ticksA = 0;
    int ticksB = 0;
    int ownerA = 0;
    int ownerB = 0;
    Coroutine a1 = engine::StartRoutine(&ownerA, Forever(Probe(&alive), &ticksA));
    Coroutine a2 = engine::StartRoutine(&ownerA, Forever(Probe(&alive), &ticksA));
    Coroutine b = engine::StartRoutine(&ownerB, Forever(Probe(&alive), &ticksB));
    engine::StopAllRoutines(&ownerA);
    EXPECT_FALSE(a1.IsValid());
    EXPECT_FALSE(a2.IsValid());
    EXPECT_TRUE(b.IsValid());
    EXPECT_EQ(alive, 1);
    Frame();
    // Two ticks from the two starts and none from the frame; ticksB has one from its start and one
    // from the frame.
    EXPECT_EQ(ticksA, 2);
    EXPECT_EQ(ticksB, 2);
    engine::StopRoutine(b);
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(alive, 0);
}

Routine WaitsForRoutine(engine::WaitForRoutine wait, std::vector<std::string>* trace) {
    co_yield wait;
    trace->push_back("waiter" + std::to_string(engine::Time::frameCount()));
}

Routine WaitsForComponentRoutine(Coroutine target, std::vector<std::string>* trace) {
    // A component routine's handle can be yielded directly as the wait, without a wrapper.
    co_yield target;
    trace->push_back("waiter" + std::to_string(engine::Time::frameCount()));
}

TEST_F(AsyncRoutine, WaitUntilDoneResumesAtTheFirstStepAfterTheOtherEnded) {
    std::vector<std::string> trace;
    CoroutineHandle target = Timing::RunCoroutine(Steps(&trace, "t", 2));
    Timing::RunCoroutine(WaitsForRoutine(Timing::WaitUntilDone(target), &trace));
    Frames(3);
    // The target was started first, so in frame 2 it ends before the waiter is tested in the same
    // step, and the waiter resumes in that frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"t0", "t1", "tend", "waiter2"}));

    trace.clear();
    engine::Time::Reset();
    Coroutine component = engine::StartRoutine(kOwner, Steps(&trace, "c", 1));
    Timing::RunCoroutine(WaitsForComponentRoutine(component, &trace));
    Frames(2);
    // Component routines step before global ones, so the global waiter sees the end of c within
    // frame 1.
    EXPECT_EQ(trace, (std::vector<std::string>{"c0", "cend", "waiter1"}));
}

TEST_F(AsyncRoutine, WaitUntilTrueTestsOncePerStepFromTheNextFrame) {
    int polls = 0;
    bool ready = false;
    bool done = false;
    Timing::RunCoroutine(YieldThenSet(engine::WaitUntilTrue{[&] {
                                          ++polls;
                                          return ready;
                                      }},
                                      &done));
    // The predicate is not tested at the yield itself, only from the next frame on.
    EXPECT_EQ(polls, 0);
    Frame();
    EXPECT_EQ(polls, 1);
    ready = true;
    Frame();
    EXPECT_EQ(polls, 2);
    EXPECT_TRUE(done);
}

Routine Throws(std::vector<std::string>* trace) {
    trace->push_back("before");
    co_yield nullptr;
    // Thrown on a resume rather than in the start, so the exception reaches the scheduler's step
    // and not the caller of RunCoroutine.
    throw std::runtime_error("routine broke");
}

TEST_F(AsyncRoutine, AFailingRoutineOrPredicateIsLoggedAndEndsOnlyThatRoutine) {
    std::vector<std::string> trace;
    int ticks = 0;
    int alive = 0;
    CoroutineHandle failing = Timing::RunCoroutine(Throws(&trace));
    bool done = false;
    // Here the exception comes from the scheduler's test of the predicate, not from the routine's
    // body, which therefore never gets to set done.
    CoroutineHandle badPredicate = Timing::RunCoroutine(YieldThenSet(
        engine::WaitUntilTrue{[]() -> bool { throw std::runtime_error("predicate broke"); }},
        &done));
    CoroutineHandle healthy = Timing::RunCoroutine(Forever(Probe(&alive), &ticks));
    Frame();
    EXPECT_FALSE(failing.IsValid());
    EXPECT_FALSE(badPredicate.IsValid());
    EXPECT_FALSE(done);
    EXPECT_TRUE(healthy.IsValid());
    // Asserted because the entries are indexed next. Their order follows the order in which the
    // two routines were started.
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_EQ(logs_[0].type, engine::LogType::Exception);
    EXPECT_EQ(logs_[0].message, "routine broke");
    EXPECT_EQ(logs_[1].message, "predicate broke");
    Frame();
    EXPECT_EQ(ticks, 3);
    // The healthy routine's frame points at this test's locals: end it while they still live
    // (the fixture's teardown would destroy it after they are gone).
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(Timing::KillCoroutines(healthy), 1);
    EXPECT_EQ(alive, 0);
}

// Run does not call shared_from_this itself, so the share that outlives blinker.reset() has to be
// taken by the routine machinery.
class Blinker : public std::enable_shared_from_this<Blinker> {
  public:
    explicit Blinker(int* destroyed) : destroyed_(destroyed) {}
    ~Blinker() { ++*destroyed_; }
    Routine Run() {
        while (true) {
            ++blinks_;  // touches the object after its owner let go
            co_yield nullptr;
        }
    }
    int blinks_ = 0;

  private:
    int* destroyed_;
};

TEST_F(AsyncRoutine, AMemberRoutineKeepsItsObjectAliveUntilStopped) {
    int destroyed = 0;
    auto blinker = std::make_shared<Blinker>(&destroyed);
    std::weak_ptr<Blinker> weak = blinker;
    // Saved as the key for the later stop, since blinker is null after its reset.
    const void* owner = blinker.get();
    engine::StartRoutine(owner, blinker->Run());
    blinker.reset();
    Frames(2);
    EXPECT_EQ(destroyed, 0);
    // One blink in the start and one in each of the two frames.
    EXPECT_EQ(weak.lock()->blinks_, 3);
    engine::StopAllRoutines(owner);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
