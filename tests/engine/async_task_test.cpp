// Tasks, completion sources, cancellation tokens, WhenAll and WhenAny.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using engine::CancellationTokenSource;
using engine::OperationCanceledException;
using engine::Task;
using engine::TaskCompletionSource;

// Exercises tasks, completion sources and cancellation without stepping a single frame: a
// coroutine runs inside the call that creates it, and completing a source resumes its awaiters
// before that call returns. A TaskCompletionSource therefore serves as a hand-operated gate, with
// which a test picks the moment at which a suspended coroutine goes on. Failures are read back
// through Result(), which rethrows them, or through the log entries that the fixture's sink copies
// into logs_. Library, log and clock are static state, so the fixture resets them before and after
// each test.
class AsyncTask : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::async::Reset();
        engine::Time::Reset();
        engine::Log::Reset();
        engine::Log::SetConsole(false);
        sink_ =
            engine::Log::AddSink([this](const engine::LogEntry& e) { logs_.push_back(e); }, true);
    }
    void TearDown() override {
        // Comes before the sink is removed, so that anything logged while the library is reset
        // still has somewhere to go.
        engine::async::Reset();
        // The sink's lambda writes to logs_ through this, so it must be gone before the fixture
        // object is destroyed.
        engine::Log::RemoveSink(sink_);
        engine::Log::Reset();
        engine::Time::Reset();
    }

    // Counts entries of exactly this type whose message contains the text anywhere, so a match
    // under another type does not count.
    int Logged(engine::LogType type, const std::string& text) const {
        int n = 0;
        for (const auto& e : logs_) {
            if (e.type == type && e.message.find(text) != std::string::npos)
                ++n;
        }
        return n;
    }

    std::vector<engine::LogEntry> logs_;
    std::uint64_t sink_ = 0;
};

// The message of the failure a task passes on, or "" when it succeeded.
template <typename T>
std::string FailureOf(const Task<T>& task) {
    // Result() rethrows faults and cancellations alike, and both arrive here as std::exception. A
    // pending task throws from Result() too, so a caller that needs to tell the two apart checks
    // IsCompleted() first.
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

Task<int> Value(int v) {
    co_return v;
}

// Awaits three tasks that are already complete: one from a coroutine that never suspends, one from
// FromResult and one CompletedTask. None of them may suspend this body, which gives 2 + 3 = 5.
Task<int> SumOfInstant(std::vector<std::string>* trace) {
    trace->push_back("start");
    int a = co_await Value(2);
    int b = co_await Task<int>::FromResult(3);
    co_await Task<>::CompletedTask();
    trace->push_back("end");
    co_return a + b;
}

TEST_F(AsyncTask, InstantTasksCompleteInsideTheCreatingCall) {
    std::vector<std::string> trace;
    Task<int> task = SumOfInstant(&trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "end"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 5);
    // A completed task must not be queued as a wait, not even briefly enough to be left behind.
    EXPECT_EQ(engine::async::PendingTaskWaits(), 0u);
}

// Takes the task and the name by value, so both live in the coroutine frame while it is suspended;
// the arguments passed by the tests are temporaries.
Task<> AwaitAndTrace(Task<int> task, std::vector<std::string>* trace, std::string name) {
    int v = co_await task;
    trace->push_back(name + "=" + std::to_string(v));
}

TEST_F(AsyncTask, PendingTaskResumesItsAwaitersInOrderInsideTheCompletingCall) {
    TaskCompletionSource<int> source;
    std::vector<std::string> trace;
    Task<> first = AwaitAndTrace(source.Task(), &trace, "first");
    Task<> second = AwaitAndTrace(source.Task(), &trace, "second");
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_TRUE(trace.empty());

    source.SetResult(7);
    trace.push_back("after SetResult");
    // The marker pushed after SetResult comes last, which shows that both awaiters ran inside that
    // call and in the order in which they began to wait.
    EXPECT_EQ(trace, (std::vector<std::string>{"first=7", "second=7", "after SetResult"}));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(AsyncTask, DroppedTaskKeepsRunning) {
    TaskCompletionSource<int> source;
    std::vector<std::string> trace;
    // The returned task is a temporary that dies at the end of this statement, so from here on the
    // suspended coroutine has to live without anyone holding its task.
    AwaitAndTrace(source.Task(), &trace, "dropped").Forget();
    source.SetResult(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"dropped=1"}));
}

enum class Throw { Runtime, Canceled };

// The before task decides when the failure happens: a completed one makes it fail inside the
// creating call, a gate's task delays it until the gate opens.
Task<int> Failing(Throw kind, Task<> before) {
    co_await before;
    if (kind == Throw::Canceled)
        throw OperationCanceledException("stopped");
    throw std::runtime_error("broken");
}

// Adds 1 on success; a failure leaves at the await, so the addition is skipped and the same
// failure ends this task.
Task<int> Relay(Task<int> inner) {
    int v = co_await inner;
    co_return v + 1;
}

struct FailureCase {
    const char* name;
    Throw kind;
    bool afterSuspension;
    // False means that the task must end as cancelled, which is a separate end state and not a
    // kind of fault.
    bool faulted;
    const char* message;
};

TEST_F(AsyncTask, FailuresTravelThroughAwaits) {
    const FailureCase cases[] = {
        {"runtime error before the first suspension", Throw::Runtime, false, true, "broken"},
        {"runtime error after a suspension", Throw::Runtime, true, true, "broken"},
        {"cancellation before the first suspension", Throw::Canceled, false, false, "stopped"},
        {"cancellation after a suspension", Throw::Canceled, true, false, "stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskCompletionSource<> gate;
        Task<> before = c.afterSuspension ? gate.Task() : Task<>::CompletedTask();
        // Two relays, so the failure has to cross two awaits and not just one.
        Task<int> outer = Relay(Relay(Failing(c.kind, before)));
        EXPECT_EQ(outer.IsCompleted(), !c.afterSuspension);
        // In the cases without a suspension nobody waits on the gate, and this changes nothing.
        gate.TrySetResult();
        ASSERT_TRUE(outer.IsCompleted());
        EXPECT_EQ(outer.IsFaulted(), c.faulted);
        EXPECT_EQ(outer.IsCanceled(), !c.faulted);
        // Exception() is set for faults only; a cancelled task gives null although its Result()
        // throws.
        EXPECT_EQ(outer.Exception() != nullptr, c.faulted);
        EXPECT_EQ(FailureOf(outer), c.message);
        if (c.kind == Throw::Canceled) {
            // The exception's type has to survive the relays as well as its message, since callers
            // tell a cancellation by its type.
            EXPECT_THROW(outer.Result(), OperationCanceledException);
        }
    }
}

Task<> AwaitEmpty() {
    co_await Task<>();
}

TEST_F(AsyncTask, ReadingAPendingOrEmptyTaskFails) {
    TaskCompletionSource<int> source;
    // Reading too early throws at once instead of blocking until a result arrives.
    EXPECT_THROW(source.Task().Result(), std::runtime_error);
    EXPECT_FALSE(Task<int>().IsCompleted());
    EXPECT_THROW(Task<int>().Result(), std::runtime_error);
    // The error is raised inside the coroutine, so it ends up in the returned task and the call
    // itself does not throw.
    Task<> awaitsEmpty = AwaitEmpty();
    EXPECT_TRUE(awaitsEmpty.IsFaulted());
}

TEST_F(AsyncTask, CompletionSourceCompletesOnce) {
    TaskCompletionSource<int> value;
    value.SetResult(1);
    // The first completion wins. Later Try calls report false and a later Set call throws, and
    // neither replaces the stored 1.
    EXPECT_FALSE(value.TrySetResult(2));
    EXPECT_FALSE(value.TrySetCanceled());
    EXPECT_THROW(value.SetResult(3), std::runtime_error);
    EXPECT_EQ(value.Task().Result(), 1);

    TaskCompletionSource<> failed;
    failed.SetException(std::make_exception_ptr(std::runtime_error("no network")));
    EXPECT_TRUE(failed.Task().IsFaulted());
    EXPECT_EQ(FailureOf(failed.Task()), "no network");
    // A fault uses up the one completion just as a value does.
    EXPECT_FALSE(failed.TrySetResult());

    TaskCompletionSource<> canceled;
    canceled.SetCanceled();
    EXPECT_TRUE(canceled.Task().IsCanceled());
    EXPECT_THROW(canceled.Task().Result(), OperationCanceledException);
}

struct ForgetCase {
    const char* name;
    bool failBeforeForget;
    bool cancel;
    int logged;
};

// Covers both orders: a failure that is already stored when Forget is called, and one that arrives
// afterwards when the gate opens. Each has to produce one entry.
TEST_F(AsyncTask, ForgetLogsAFailureOnceAndACancellationNever) {
    const ForgetCase cases[] = {
        {"failed before Forget", true, false, 1},
        {"failed after Forget", false, false, 1},
        {"cancelled", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink keeps collecting over all rounds of this test, so the entries of the previous
        // case must go before counting.
        logs_.clear();
        TaskCompletionSource<> gate;
        Task<int> task = Failing(c.cancel ? Throw::Canceled : Throw::Runtime,
                                 c.failBeforeForget ? Task<>::CompletedTask() : gate.Task());
        task.Forget();
        // Repeated on purpose: a second Forget must not log the same failure again.
        task.Forget();
        gate.TrySetResult();
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(Logged(engine::LogType::Exception, "broken"), c.logged);
        // Checks the total as well, so that a cancellation logged under another type or text would
        // also be noticed.
        EXPECT_EQ(logs_.size(), static_cast<std::size_t>(c.logged));
    }
}

class Actor : public std::enable_shared_from_this<Actor> {
  public:
    explicit Actor(int* destroyed) : destroyed_(destroyed) {}
    ~Actor() { ++*destroyed_; }

    // Suspends inside a member function and reads bonus_ after the resume, so the object must
    // outlast the suspension even when the caller has dropped its last pointer.
    Task<int> WaitFor(Task<int> input) {
        int v = co_await input;
        co_return v + bonus_;  // reads a member after the owner let go
    }

  private:
    int* destroyed_;
    int bonus_ = 100;
};

TEST_F(AsyncTask, MemberCoroutineKeepsItsObjectAliveUntilItEnds) {
    int destroyed = 0;
    TaskCompletionSource<int> source;
    auto actor = std::make_shared<Actor>(&destroyed);
    Task<int> task = actor->WaitFor(source.Task());
    actor.reset();
    EXPECT_EQ(destroyed, 0);
    source.SetResult(1);
    EXPECT_EQ(task.Result(), 101);
    // The object is gone although task is still held, so the share belongs to the running
    // coroutine and not to its task.
    EXPECT_EQ(destroyed, 1);

    // An object not owned by a shared_ptr is simply not kept.
    Actor onStack(&destroyed);
    // The input is already complete, so the body reads bonus_ and ends inside this call, while
    // onStack still lives.
    EXPECT_EQ(onStack.WaitFor(Task<int>::FromResult(2)).Result(), 102);
}

// --- WhenAll / WhenAny -------------------------------------------------------------------------

enum class End { Value, Fault, Cancel };

// The value doubles as an identity: the tests pass the task's index, so a message such as "fault
// 1" tells which task's failure came through.
void Finish(TaskCompletionSource<int>& source, End end, int value) {
    switch (end) {
        case End::Value:
            source.SetResult(value);
            break;
        case End::Fault:
            source.SetException(
                std::make_exception_ptr(std::runtime_error("fault " + std::to_string(value))));
            break;
        case End::Cancel:
            source.SetCanceled();
            break;
    }
}

struct WhenAllCase {
    const char* name;
    std::vector<End> ends;   // how each task ends, in list order
    // Holds indexes into ends, each of them once.
    std::vector<int> order;  // the order in which they end
    const char* failure;     // "" when WhenAll succeeds
};

TEST_F(AsyncTask, WhenAllWaitsForEveryTaskThenPassesOnTheFirstFailureInListOrder) {
    // In "two fault" task 2 fails before task 1, yet "fault 1" is expected, because the position
    // in the list decides and not the time. In "fault beats cancel" task 0 is cancelled first and
    // stands first in the list, and the fault of task 1 is still the one passed on.
    const WhenAllCase cases[] = {
        {"all succeed", {End::Value, End::Value, End::Value}, {2, 0, 1}, ""},
        {"one faults early", {End::Value, End::Fault, End::Value}, {1, 0, 2}, "fault 1"},
        {"two fault", {End::Value, End::Fault, End::Fault}, {2, 1, 0}, "fault 1"},
        {"fault beats cancel", {End::Cancel, End::Fault, End::Value}, {0, 2, 1}, "fault 1"},
        {"cancel only",
         {End::Value, End::Cancel, End::Value},
         {1, 2, 0},
         "The operation was canceled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TaskCompletionSource<int>> sources(c.ends.size());
        std::vector<Task<int>> tasks;
        for (auto& s : sources)
            tasks.push_back(s.Task());
        Task<std::vector<int>> all = engine::WhenAll(tasks);
        for (std::size_t k = 0; k < c.order.size(); ++k) {
            // Checked before every completion, so an early failure that ended WhenAll ahead of the
            // remaining tasks would show up here.
            EXPECT_FALSE(all.IsCompleted()) << "completed before task " << c.order[k] << " ended";
            int i = c.order[k];
            Finish(sources[i], c.ends[i], i);
        }
        ASSERT_TRUE(all.IsCompleted());
        EXPECT_EQ(FailureOf(all), c.failure);
        if (std::string(c.failure).empty()) {
            // Values come back in list order, although the tasks of the successful case ended in
            // the order 2, 0, 1.
            EXPECT_EQ(all.Result(), (std::vector<int>{0, 1, 2}));
        }
    }
}

TEST_F(AsyncTask, WhenAllOfNothingOrOfVoidTasks) {
    // With nothing to wait for, an empty list has to complete at once instead of staying pending
    // for good.
    EXPECT_TRUE(engine::WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(engine::WhenAll(std::vector<Task<int>>{}).Result().empty());

    TaskCompletionSource<> a;
    TaskCompletionSource<> b;
    Task<> all = engine::WhenAll({a.Task(), b.Task()});
    b.SetException(std::make_exception_ptr(std::runtime_error("b failed")));
    // The failure of b is kept back until a has ended too.
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult();
    EXPECT_EQ(FailureOf(all), "b failed");
}

struct WhenAnyCase {
    const char* name;
    int first;  // the task that ends first
    End end;
    const char* failure;
};

TEST_F(AsyncTask, WhenAnyGivesTheFirstToEndAndPassesOnItsFailure) {
    const WhenAnyCase cases[] = {
        {"middle succeeds first", 1, End::Value, ""},
        {"last faults first", 2, End::Fault, "fault 2"},
        {"first is cancelled first", 0, End::Cancel, "The operation was canceled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TaskCompletionSource<int>> sources(3);
        std::vector<Task<int>> tasks;
        for (auto& s : sources)
            tasks.push_back(s.Task());
        Task<std::size_t> any = engine::WhenAny(tasks);
        EXPECT_FALSE(any.IsCompleted());
        Finish(sources[c.first], c.end, c.first);
        ASSERT_TRUE(any.IsCompleted());
        EXPECT_EQ(FailureOf(any), c.failure);
        if (c.end == End::Value) {
            // The result is the winner's position in the list and not its value. Finish was given
            // the index as the value, so the two are equal here.
            EXPECT_EQ(any.Result(), static_cast<std::size_t>(c.first));
        }
        // The losers end later without changing the outcome.
        for (std::size_t i = 0; i < sources.size(); ++i)
            sources[i].TrySetResult(9);
        // TrySetResult is needed in the loop above because the winner is among the sources, and
        // SetResult would throw on it.
        EXPECT_EQ(FailureOf(any), c.failure);
    }
}

TEST_F(AsyncTask, WhenAnyOfCompletedOrNoTasks) {
    TaskCompletionSource<int> pending;
    Task<std::size_t> any =
        engine::WhenAny({pending.Task(), Task<int>::FromResult(1), Task<int>::FromResult(2)});
    ASSERT_TRUE(any.IsCompleted());
    // Index 0 is pending, and of the two completed tasks the one earlier in the list wins.
    EXPECT_EQ(any.Result(), 1u);

    // No task could ever end an empty WhenAny, so it fails at once rather than waiting forever.
    Task<std::size_t> none = engine::WhenAny(std::vector<Task<>>{});
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_NE(FailureOf(none).find("empty"), std::string::npos);
}

// --- Cancellation tokens -----------------------------------------------------------------------

TEST_F(AsyncTask, CancelRunsRegisteredCallbacksOnceMostRecentFirst) {
    CancellationTokenSource source;
    engine::CancellationToken token = source.Token();
    std::vector<std::string> trace;
    auto first = token.Register([&] { trace.push_back("first"); });
    // Registered between the two others so that, in reverse order, it runs after "second" and
    // before "first". The trace reaching "first" shows that a throwing callback does not stop the
    // ones behind it.
    auto throwing = token.Register([] { throw std::runtime_error("callback broke"); });
    auto second = token.Register([&] { trace.push_back("second"); });
    {
        // The registration's destructor runs at the closing brace and withdraws the callback
        // before Cancel, so "disposed" never reaches the trace.
        auto disposed = token.Register([&] { trace.push_back("disposed"); });
    }
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    // The second call must not run the callbacks again; the trace and the log count below would
    // both show it.
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(trace, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(Logged(engine::LogType::Exception, "callback broke"), 1);
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    // Registering on a cancelled token calls at once.
    auto late = token.Register([&] { trace.push_back("late"); });
    EXPECT_EQ(trace.back(), "late");

    // None is never cancelled and never calls.
    auto never = engine::CancellationToken::None().Register([&] { trace.push_back("never"); });
    EXPECT_FALSE(engine::CancellationToken::None().IsCancellationRequested());
    EXPECT_NO_THROW(engine::CancellationToken::None().ThrowIfCancellationRequested());
}

TEST_F(AsyncTask, LinkedSourceFollowsItsParentsUntilDisposed) {
    CancellationTokenSource a;
    CancellationTokenSource b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    // Cancellation goes from a parent to the linked source, but not on to the other parent.
    EXPECT_FALSE(a.IsCancellationRequested());

    CancellationTokenSource parent;
    auto detached = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
    // Cuts the link before the parent is cancelled; the other order would leave detached
    // cancelled.
    detached.Dispose();
    parent.Cancel();
    EXPECT_FALSE(detached.IsCancellationRequested());

    // The parent b was cancelled above, so the linked source has to start out cancelled rather
    // than wait for an event that has already passed.
    auto alreadyCanceled = CancellationTokenSource::CreateLinkedTokenSource({b.Token()});
    EXPECT_TRUE(alreadyCanceled.IsCancellationRequested());
}

}  // namespace
