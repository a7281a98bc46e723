/*
 * Implements cancellation around one shared state that holds the flags and the callback list.
 * Sources and tokens own that state, while registrations refer to it weakly and find their
 * callback by id. A linked source is an ordinary source whose state also holds registrations on
 * its parents' tokens, so a parent's cancel reaches it through CancelNow. Nothing here locks.
 */
#include "engine/async/Cancellation.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

void CancelNow(const std::shared_ptr<detail::CancelState>& state) {
    if (!state || state->canceled || state->disposed)
        return;
    // Set before the callbacks run, so a nested Cancel returns at once and a callback registered
    // meanwhile runs immediately instead of joining the list.
    state->canceled = true;
    // One callback at a time, so that a registration disposed by an earlier callback is skipped.
    while (!state->callbacks.empty()) {
        // Taken off the list before the call, because the callback may itself change the list.
        // With 1, 2 and 3 registered, 3 runs first; if it disposes 1, only 2 follows.
        auto callback = std::move(state->callbacks.back().second);
        state->callbacks.pop_back();
        try {
            callback();
        } catch (...) {
            Log::CurrentException("Cancellation callback");
        }
    }
}

}  // namespace

CancellationTokenRegistration::CancellationTokenRegistration(
    CancellationTokenRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(
    CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        // Unregisters the callback held so far, which would otherwise stay on its list with no
        // handle to remove it.
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancellationTokenRegistration::~CancellationTokenRegistration() {
    Dispose();
}

void CancellationTokenRegistration::Dispose() {
    if (auto state = state_.lock()) {
        // Finds nothing when the callback has already run or been dropped, so a late or repeated
        // Dispose is harmless.
        std::erase_if(state->callbacks, [id = id_](const auto& c) { return c.first == id; });
    }
    state_.reset();
    id_ = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested())
        throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback || state_->disposed)
        return {};
    if (state_->canceled) {
        callback();
        return {};
    }
    std::uint64_t id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationTokenRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancelState>()) {}

void CancellationTokenSource::Cancel() {
    CancelNow(state_);
}

void CancellationTokenSource::Dispose() {
    if (!state_ || state_->disposed)
        return;
    // From here CancelNow returns early, which freezes the cancelled flag at its present value.
    state_->disposed = true;
    state_->callbacks.clear();
    auto links = std::move(state_->links);
    links.clear();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource linked;
    for (const auto& token : tokens) {
        if (token.IsCancellationRequested()) {
            linked.Cancel();
            break;
        }
    }
    if (linked.IsCancellationRequested())
        return linked;
    // Held weakly so that a long-lived parent does not keep the linked state alive; CancelNow
    // accepts the null that lock gives once it is gone.
    std::weak_ptr<detail::CancelState> weak = linked.state_;
    for (const auto& token : tokens) {
        auto registration = token.Register([weak] { CancelNow(weak.lock()); });
        linked.state_->links.push_back(std::move(registration));
    }
    return linked;
}

}  // namespace engine
