/*
 * Holds the non-template half of task waiting: the Task<> overloads, and the building of WhenAny's
 * result tasks around one shared state.
 */
#include "engine/async/WhenAll.h"

#include <stdexcept>

#include "engine/core/Exception.h"

namespace engine {

namespace detail {

Task<std::size_t> WhenAnyOfCompleted(TaskStatus status, std::exception_ptr error,
                                     std::size_t index) {
    auto state = WhenAnyState();
    // The index goes in before TryComplete, so whoever finds the state completed as succeeded also
    // finds its value.
    if (status == TaskStatus::Succeeded)
        state->value.emplace(index);
    state->TryComplete(status, std::move(error));
    return TaskAccess::Make<std::size_t>(std::move(state));
}

Task<std::size_t> WhenAnyOfNothing() {
    auto state = WhenAnyState();
    state->TryComplete(TaskStatus::Faulted,
                       std::make_exception_ptr(engine::Exception(
                           "WhenAny needs at least one task: the list is empty")));
    return TaskAccess::Make<std::size_t>(std::move(state));
}

std::shared_ptr<TaskState<std::size_t>> WhenAnyState() {
    return std::make_shared<TaskState<std::size_t>>();
}

}  // namespace detail

Task<> WhenAll(std::vector<Task<>> tasks) {
    // Failures are rethrown only after this loop, so a faulted first task does not cut short the
    // wait for the rest.
    for (const auto& task : tasks)
        co_await detail::Settled(task);
    detail::RethrowFirstFailure(tasks);
}

Task<std::size_t> WhenAny(const std::vector<Task<>>& tasks) {
    return detail::WhenAnyImpl(tasks);
}

}  // namespace engine
