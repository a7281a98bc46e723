#pragma once
// Task<T>: an eager C++20 coroutine task.
//
// - A task coroutine runs inside the call that creates it, up to its first suspension.
// - Awaiting a completed task continues in the same call; a pending task resumes its awaiters,
//   in the order they began to wait, inside the call that completes it.
// - Failures travel as exceptions through co_await. A coroutine that ends with an
//   OperationCanceledException is cancelled (IsCanceled), any other exception faults it.
// - The coroutine frame belongs to the coroutine, not to the Task: a Task may be dropped (or
//   copied: copies share one state) while its coroutine is suspended, and the coroutine runs on.
//   Task is [[nodiscard]]: call Forget() on a task nobody awaits, so its failure is logged.
// - A coroutine that is a member function of an object owned by a shared_ptr (every engine
//   Object) keeps that object alive until the coroutine finishes.
// - async::Shutdown() destroys every suspended task coroutine; its task ends cancelled without
//   resuming anyone.
//
// Main thread only.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/KeepAlive.h"

namespace engine {

template <typename T = void>
class Task;
template <typename T = void>
class TaskCompletionSource;

namespace detail {

enum class TaskStatus : unsigned char { Pending, Succeeded, Faulted, Canceled };

// True while async::Shutdown runs: completions then resume nobody.
bool ResumptionSuppressed() noexcept;
[[noreturn]] void ThrowEmptyTask();
[[noreturn]] void ThrowAlreadyCompleted();
// Classifies the exception being handled: true for OperationCanceledException.
bool CurrentExceptionIsCancellation() noexcept;
std::exception_ptr MakeCanceledError();

// A coroutine waiting for a task: a node of the task's waiter list, living in the waiting
// coroutine's frame (inside its awaiter), so waiting allocates nothing. A node unlinks itself
// when its frame is destroyed.
struct TaskWaiter {
    TaskWaiter() = default;
    TaskWaiter(const TaskWaiter&) = delete;
    TaskWaiter& operator=(const TaskWaiter&) = delete;
    ~TaskWaiter() { Unlink(); }

    void Unlink() noexcept {
        if (prev != nullptr) {
            prev->next = next;
            next->prev = prev;
            prev = next = nullptr;
        }
    }

    TaskWaiter* prev = nullptr;
    TaskWaiter* next = nullptr;
    std::coroutine_handle<> handle;
};

class TaskStateBase {
  public:
    TaskStateBase() noexcept { head_.prev = head_.next = &head_; }
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    TaskStatus status() const noexcept { return status_; }
    bool completed() const noexcept { return status_ != TaskStatus::Pending; }
    // The failure of a faulted or cancelled task.
    const std::exception_ptr& error() const noexcept { return error_; }

    void AddWaiter(TaskWaiter& waiter) noexcept {
        waiter.prev = head_.prev;
        waiter.next = &head_;
        head_.prev->next = &waiter;
        head_.prev = &waiter;
    }

    // Coroutine side: the outcome is staged when the body ends and published at its final
    // suspension, after its locals are gone.
    void StageFailure(std::exception_ptr error, bool canceled) noexcept {
        staged_ = canceled ? TaskStatus::Canceled : TaskStatus::Faulted;
        error_ = std::move(error);
    }
    void Publish() noexcept;

    // Completion-source side: completes once; false when already completed.
    bool TryComplete(TaskStatus status, std::exception_ptr error) noexcept;

    void Forget() noexcept;
    // Rethrows the failure; throws when the task is still pending.
    void RethrowIfFailed() const;

  private:
    void LogIfForgotten() noexcept;

    TaskWaiter head_;
    std::exception_ptr error_;
    TaskStatus status_ = TaskStatus::Pending;
    TaskStatus staged_ = TaskStatus::Succeeded;
    bool forgotten_ = false;
    bool logged_ = false;
};

template <typename T>
class TaskState : public TaskStateBase {
  public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

// Every live task coroutine frame is linked into one registry, so teardown can destroy each
// suspended frame exactly once, whatever waits on what.
class PromiseBase {
  public:
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    PromiseBase* prevLive = nullptr;
    PromiseBase* nextLive = nullptr;
    std::coroutine_handle<> frame;
    std::shared_ptr<const void> keepAlive;

  protected:
    explicit PromiseBase(std::shared_ptr<const void> alive) noexcept;
    ~PromiseBase();
};

struct TaskAccess;

template <typename T>
class TaskPromise;

template <typename T>
class TaskPromiseBase : public PromiseBase {
  public:
    TaskPromiseBase() : PromiseBase(nullptr), state(std::make_shared<TaskState<T>>()) {}
    // The coroutine's first argument (the object, for a member coroutine) may keep it alive.
    template <typename First, typename... Rest>
    explicit TaskPromiseBase(First&& first, Rest&&...)
        : PromiseBase(KeepAliveOf(first)), state(std::make_shared<TaskState<T>>()) {}

    ~TaskPromiseBase() {
        // Only a frame destroyed by teardown still holds its state here.
        if (state)
            state->TryComplete(TaskStatus::Canceled, MakeCanceledError());
    }

    Task<T> get_return_object() noexcept;
    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> handle) noexcept {
            TaskPromiseBase& promise = handle.promise();
            auto finished = std::move(promise.state);
            auto alive = std::move(promise.keepAlive);
            handle.destroy();  // this awaiter lived in the frame: touch nothing of it below
            finished->Publish();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept {
        state->StageFailure(std::current_exception(), CurrentExceptionIsCancellation());
    }

    std::shared_ptr<TaskState<T>> state;
};

template <typename T>
class TaskPromise : public TaskPromiseBase<T> {
  public:
    using TaskPromiseBase<T>::TaskPromiseBase;
    void return_value(T value) { this->state->value.emplace(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
  public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    void return_void() const noexcept {}
};

template <typename T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    TaskWaiter waiter;

    bool await_ready() const noexcept { return state->completed(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        waiter.handle = handle;
        state->AddWaiter(waiter);
    }
    T await_resume() const {
        state->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                return *state->value;
            } else {
                return std::move(*state->value);
            }
        }
    }
};

// Waits for the task to complete without rethrowing its failure.
template <typename T>
struct SettledAwaiter {
    std::shared_ptr<TaskState<T>> state;
    TaskWaiter waiter;

    bool await_ready() const noexcept { return state->completed(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        waiter.handle = handle;
        state->AddWaiter(waiter);
    }
    void await_resume() const noexcept {}
};

template <typename T>
class TaskBase {
  public:
    bool IsValid() const noexcept { return state_ != nullptr; }
    // Completed in any way: succeeded, faulted or cancelled.
    bool IsCompleted() const noexcept { return state_ && state_->completed(); }
    bool IsCompletedSuccessfully() const noexcept { return Is(TaskStatus::Succeeded); }
    bool IsFaulted() const noexcept { return Is(TaskStatus::Faulted); }
    bool IsCanceled() const noexcept { return Is(TaskStatus::Canceled); }
    // The failure of a faulted task; null otherwise.
    std::exception_ptr Exception() const noexcept {
        return IsFaulted() ? state_->error() : std::exception_ptr();
    }
    // Marks the task as not awaited by anyone: a failure is logged (now, or when it happens);
    // a cancellation is not.
    void Forget() const noexcept {
        if (state_)
            state_->Forget();
    }

    TaskAwaiter<T> operator co_await() const {
        if (!state_)
            ThrowEmptyTask();
        return TaskAwaiter<T>{state_, {}};
    }

  protected:
    TaskBase() noexcept = default;
    explicit TaskBase(std::shared_ptr<TaskState<T>> state) noexcept : state_(std::move(state)) {}
    bool Is(TaskStatus status) const noexcept { return state_ && state_->status() == status; }
    const TaskState<T>& Checked() const {
        if (!state_)
            ThrowEmptyTask();
        state_->RethrowIfFailed();
        return *state_;
    }

    friend struct TaskAccess;
    std::shared_ptr<TaskState<T>> state_;
};

struct TaskAccess {
    template <typename T>
    static Task<T> Make(std::shared_ptr<TaskState<T>> state) {
        return Task<T>(std::move(state));
    }
    template <typename T>
    static const std::shared_ptr<TaskState<T>>& State(const TaskBase<T>& task) {
        if (!task.state_)
            ThrowEmptyTask();
        return task.state_;
    }
};

template <typename T>
SettledAwaiter<T> Settled(const TaskBase<T>& task) {
    return SettledAwaiter<T>{TaskAccess::State(task), {}};
}

}  // namespace detail

template <typename T>
class [[nodiscard]] Task : public detail::TaskBase<T> {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported");

  public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task: awaiting it or reading its result throws.
    Task() noexcept = default;

    // The value of a task that succeeded; rethrows the failure of one that did not, and throws
    // when the task is still pending.
    const T& Result() const { return *this->Checked().value; }

    static Task FromResult(T value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->value.emplace(std::move(value));
        state->TryComplete(detail::TaskStatus::Succeeded, {});
        return Task(std::move(state));
    }

  private:
    friend struct detail::TaskAccess;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) noexcept
        : detail::TaskBase<T>(std::move(state)) {}
};

template <>
class [[nodiscard]] Task<void> : public detail::TaskBase<void> {
  public:
    using promise_type = detail::TaskPromise<void>;

    Task() noexcept = default;

    // Returns when the task succeeded; rethrows its failure otherwise (throws when pending).
    void Result() const { Checked(); }

    static Task CompletedTask() {
        auto state = std::make_shared<detail::TaskState<void>>();
        state->TryComplete(detail::TaskStatus::Succeeded, {});
        return Task(std::move(state));
    }

  private:
    friend struct detail::TaskAccess;
    explicit Task(std::shared_ptr<detail::TaskState<void>> state) noexcept
        : detail::TaskBase<void>(std::move(state)) {}
};

template <typename T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() noexcept {
    frame =
        std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    return TaskAccess::Make<T>(state);
}

namespace detail {

template <typename T>
class CompletionSourceBase {
  public:
    // Fails the task; a null pointer stands for an unknown failure.
    bool TrySetException(std::exception_ptr error) {
        if (!error)
            error = std::make_exception_ptr(std::runtime_error("Unknown task failure"));
        auto state = state_;  // a resumed awaiter may destroy this source
        return state->TryComplete(TaskStatus::Faulted, std::move(error));
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error)))
            ThrowAlreadyCompleted();
    }
    bool TrySetCanceled() {
        auto state = state_;
        return state->TryComplete(TaskStatus::Canceled, MakeCanceledError());
    }
    void SetCanceled() {
        if (!TrySetCanceled())
            ThrowAlreadyCompleted();
    }

  protected:
    CompletionSourceBase() : state_(std::make_shared<TaskState<T>>()) {}
    std::shared_ptr<TaskState<T>> state_;
};

}  // namespace detail

// A task completed by hand. Copies share one task. Set... throws when the task is already
// completed; TrySet... answers false instead. Awaiters resume inside the Set call.
template <typename T>
class TaskCompletionSource : public detail::CompletionSourceBase<T> {
  public:
    TaskCompletionSource() = default;

    engine::Task<T> Task() const { return detail::TaskAccess::Make<T>(this->state_); }

    bool TrySetResult(T value) {
        auto state = this->state_;  // a resumed awaiter may destroy this source
        if (state->completed())
            return false;
        state->value.emplace(std::move(value));
        return state->TryComplete(detail::TaskStatus::Succeeded, {});
    }
    void SetResult(T value) {
        if (!TrySetResult(std::move(value)))
            detail::ThrowAlreadyCompleted();
    }
};

template <>
class TaskCompletionSource<void> : public detail::CompletionSourceBase<void> {
  public:
    TaskCompletionSource() = default;

    engine::Task<void> Task() const { return detail::TaskAccess::Make<void>(state_); }

    bool TrySetResult() {
        auto state = state_;
        return state->TryComplete(detail::TaskStatus::Succeeded, {});
    }
    void SetResult() {
        if (!TrySetResult())
            detail::ThrowAlreadyCompleted();
    }
};

}  // namespace engine
