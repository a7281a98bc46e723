#pragma once
// Waiting for several tasks.
//
// WhenAll waits until every task has completed, then: the failure of the first faulted task in
// list order passes on; otherwise the cancellation of the first cancelled one; otherwise it
// succeeds (with the results in list order for Task<T>). An empty list succeeds at once.
//
// WhenAny completes when the first task completes and gives its index; when the winner failed
// or was cancelled, that failure passes on instead. Tasks already completed at the call win in
// list order. The others keep running. An empty list gives a faulted task.
//
// An empty (default-constructed) task in the list fails the call.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

namespace detail {

// Rethrows the failure WhenAll passes on, if any.
template <typename T>
void RethrowFirstFailure(const std::vector<Task<T>>& tasks) {
    for (const auto& task : tasks) {
        if (task.IsFaulted())
            task.Result();
    }
    for (const auto& task : tasks) {
        if (task.IsCanceled())
            task.Result();
    }
}

template <typename T>
Task<> WhenAnyWatch(Task<T> task, std::shared_ptr<TaskState<std::size_t>> winner,
                    std::size_t index) {
    co_await Settled(task);
    if (winner->completed())
        co_return;
    const auto& state = TaskAccess::State(task);
    if (state->status() == TaskStatus::Succeeded) {
        winner->value.emplace(index);
        winner->TryComplete(TaskStatus::Succeeded, {});
    } else {
        winner->TryComplete(state->status(), state->error());
    }
}

Task<std::size_t> WhenAnyOfCompleted(TaskStatus status, std::exception_ptr error,
                                     std::size_t index);
Task<std::size_t> WhenAnyOfNothing();
std::shared_ptr<TaskState<std::size_t>> WhenAnyState();

template <typename T>
Task<std::size_t> WhenAnyImpl(const std::vector<Task<T>>& tasks) {
    if (tasks.empty())
        return WhenAnyOfNothing();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& state = TaskAccess::State(tasks[i]);
        if (state->completed())
            return WhenAnyOfCompleted(state->status(), state->error(), i);
    }
    auto winner = WhenAnyState();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        WhenAnyWatch(tasks[i], winner, i).Forget();
    return TaskAccess::Make<std::size_t>(std::move(winner));
}

}  // namespace detail

Task<> WhenAll(std::vector<Task<>> tasks);

template <typename T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const auto& task : tasks)
        co_await detail::Settled(task);
    detail::RethrowFirstFailure(tasks);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const auto& task : tasks)
        results.push_back(task.Result());
    co_return results;
}

template <typename T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::initializer_list<Task<T>> tasks) {
    return WhenAll(std::vector<Task<T>>(tasks));
}

Task<std::size_t> WhenAny(const std::vector<Task<>>& tasks);

template <typename T>
requires(!std::is_void_v<T>) Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    return detail::WhenAnyImpl(tasks);
}

template <typename T>
requires(!std::is_void_v<T>) Task<std::size_t> WhenAny(std::initializer_list<Task<T>> tasks) {
    return detail::WhenAnyImpl(std::vector<Task<T>>(tasks));
}

}  // namespace engine
