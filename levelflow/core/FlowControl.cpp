/*
 * Runs the steps that shape an action tree: child lists in order or together, waits, repetition
 * and branching. Work reaches each child through Execute with the caller's token, so one cancel
 * spreads down the tree. What an executing step swallows decides what its parent sees: a caught
 * cancellation lets Execute go on to OnExit and mark the action completed, while an escaping
 * exception skips that. Parents that must stop on a cancel therefore test the token themselves.
 */
#include "levelflow/core/FlowControl.h"

#include <memory>
#include <stdexcept>

#include "engine/async/FrameWaits.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace VisualFlow {

namespace {

// An empty reference field fails the way the engine's empty references do.
[[noreturn]] void MissingReference(const char* what) {
    throw engine::NullReferenceException(std::string(what) + " is not set");
}

// Shared by the watchers of one Parallel run: ends with the first cancellation or failure of a
// child, or when every child has succeeded.
struct ParallelWait {
    engine::TaskCompletionSource<void> done;
    std::size_t remaining = 0;
};

// Both parameters are taken by value, so the coroutine keeps the child task and the shared state
// alive after Parallel itself has ended.
engine::Task<> WatchChild(engine::Task<> child, std::shared_ptr<ParallelWait> wait) {
    try {
        co_await child;
    } catch (const engine::OperationCanceledException&) {
        wait->done.TrySetCanceled();
        co_return;
    } catch (...) {
        wait->done.TrySetException(std::current_exception());
        co_return;
    }
    // Only successes count down. With three children, two successes and one failure leave
    // remaining at 1, so the result is never set over the failure.
    if (--wait->remaining == 0)
        wait->done.TrySetResult();
}

}  // namespace

std::string DescribeFailure(std::exception_ptr error) {
    // Rethrowing is how the type behind an exception_ptr is found, so `error` must not be null.
    // The cancellation handler stands before the general one because handlers are tried in order.
    try {
        std::rethrow_exception(error);
    } catch (const engine::OperationCanceledException& e) {
        return std::string("OperationCanceledException: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("Exception: ") + e.what();
    } catch (...) {
        return "Exception: unknown failure";
    }
}

// Sequence -------------------------------------------------------------------------------------

engine::Task<> Sequence::OnExecuting(engine::CancellationToken token) {
    try {
        for (const auto& action : actions) {
            co_await action->Execute(token);
            // A child may swallow the cancellation and end normally, as WaitMs does. Without this
            // test the next child would still start; with it the cancel is thrown into the handler
            // below and logged.
            token.ThrowIfCancellationRequested();
        }
    } catch (...) {
        engine::Log::Error(DescribeFailure(std::current_exception()));
    }
}

// Parallel -------------------------------------------------------------------------------------

engine::Task<> Parallel::OnExecuting(engine::CancellationToken token) {
    if (actions.empty())
        co_return;
    auto wait = std::make_shared<ParallelWait>();
    // The count must be complete before the first watcher runs, because a child that has already
    // finished is counted down at once.
    wait->remaining = actions.size();
    std::vector<engine::Task<>> children;
    children.reserve(actions.size());
    // All children start before any is watched, so an early failure of one does not keep later
    // ones from starting.
    for (const auto& action : actions)
        children.push_back(action->Execute(token));
    for (auto& child : children)
        WatchChild(child, wait).Forget();
    // The callback holds its own share of the state. TrySetCanceled has no effect once the wait
    // has been settled by the children.
    auto registration = token.Register([wait] { wait->done.TrySetCanceled(); });
    try {
        co_await wait->done.Task();
    } catch (const engine::OperationCanceledException&) {
    }
    registration.Dispose();
}

// Wait -----------------------------------------------------------------------------------------

engine::Task<> Wait::OnExecuting(engine::CancellationToken token) {
    for (const auto& action : actions) {
        // waitAction may also be one of the collected children; skipping it here keeps it from
        // being executed twice.
        if (action.get() != waitAction.get())
            action->Execute(token).Forget();
    }
    // Tested after the loop, so the other children are already running when an empty waitAction
    // fails the step.
    if (!waitAction)
        MissingReference("Wait.waitAction");
    try {
        co_await waitAction->Execute(token);
    } catch (const engine::OperationCanceledException&) {
        engine::Log::Error("Wait Exception: " + DescribeFailure(std::current_exception()));
    }
}

// WaitAny --------------------------------------------------------------------------------------

engine::Task<> WaitAny::OnExecuting(engine::CancellationToken token) {
    std::vector<engine::Task<>> children;
    children.reserve(actions.size());
    for (const auto& action : actions)
        children.push_back(action->Execute(token));
    // The list size stands for "no winner known"; it matches no index, so the loops below can test
    // against it.
    std::size_t winner = children.size();
    std::exception_ptr failure;
    try {
        winner = co_await engine::WhenAny(children);
    } catch (...) {
        failure = std::current_exception();
        // A failed winner is the first child, in list order, that completed with this failure.
        for (std::size_t i = 0; i < children.size() && winner == children.size(); ++i) {
            // Compares exception identity, not type or text. If child 1 of three fails first,
            // winner goes from 3 to 1, the search stops, and children 0 and 2 are forgotten below.
            if (children[i].IsCompleted() && children[i].Exception() == failure)
                winner = i;
        }
    }
    // The losers run on; their failures are logged when they come, never observed. The winner's
    // outcome is observed here, so it is reported once.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i != winner)
            children[i].Forget();
    }
    if (!failure)
        co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const engine::OperationCanceledException&) {
        engine::Log::Error("WaitAny Exception: " + DescribeFailure(std::current_exception()));
    }
}

// WaitCondition --------------------------------------------------------------------------------

engine::Task<> WaitCondition::OnExecuting(engine::CancellationToken token) {
    // Checked up front because the polled lambda dereferences condition.
    if (!condition)
        MissingReference("WaitCondition.condition");
    co_await engine::WaitUntil([this] { return condition->Check() || completeTrigger_; }, token);
    if (action)
        co_await action->Execute(token);
}

// WaitMs ---------------------------------------------------------------------------------------

engine::Task<> WaitMs::OnExecuting(engine::CancellationToken token) {
    // Swallowing the cancel lets OnExit run, so a cancelled delay still counts as completed.
    try {
        co_await engine::Delay(ms, engine::DelayType::Scaled, token);
    } catch (const engine::OperationCanceledException&) {
    }
}

// Loop -----------------------------------------------------------------------------------------

engine::Task<> Loop::OnExecuting(engine::CancellationToken token) {
    try {
        if (!loopAction)
            MissingReference("Loop.loopAction");
        for (;;) {
            auto repetition = loopAction->Execute(token);
            // Read before the await, since afterwards the repetition is complete in either case
            // and the difference would be lost.
            const bool finishedAtOnce = repetition.IsCompleted();
            co_await repetition;
            // Catches a cancel that the repetition itself swallowed; the endless loop is left only
            // by an exception.
            token.ThrowIfCancellationRequested();
            if (finishedAtOnce) {
                // The frame between repetitions watches the token: no repetition starts after
                // a cancel.
                co_await engine::NextFrame(token);
                token.ThrowIfCancellationRequested();
            }
        }
    } catch (...) {
        engine::Log::Error(DescribeFailure(std::current_exception()));
    }
}

// CheckActionComplete --------------------------------------------------------------------------

engine::Task<> CheckActionComplete::OnExecuting(engine::CancellationToken token) {
    if (!completedAction)
        MissingReference("CheckActionComplete.completedAction");
    // With not_ false, a completed action passes this test and an uncompleted one returns; with
    // not_ true it is the reverse. executedAction is required only past this point.
    if (completedAction->Completed() == not_)
        co_return;
    if (!executedAction)
        MissingReference("CheckActionComplete.executedAction");
    co_await executedAction->Execute(token);
}

// CompleteAction -------------------------------------------------------------------------------

engine::Task<> CompleteAction::OnExecuting(engine::CancellationToken) {
    // The cast yields null for an action without a trigger, which makes this step do nothing.
    if (auto* target = dynamic_cast<IMultiFrameAction*>(action.get()))
        target->SetCompleteTrigger(true);
    co_return;
}

}  // namespace VisualFlow
