#pragma once
// Cooperative cancellation.
//
// A CancellationTokenSource hands out tokens; Cancel() flags every token of the source and runs
// the callbacks registered on them, most recent first, within the call. Waits that take a token
// poll it: they notice a cancel at their next poll and fail with OperationCanceledException.
// A default token (CancellationToken::None()) is never cancelled.
//
// Main thread only; outside threads reach the main thread through MainThreadQueue::Post.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"

namespace engine {

class OperationCanceledException : public engine::Exception {
  public:
    OperationCanceledException() : engine::Exception("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : engine::Exception(message) {}
};

namespace detail {
struct CancelState;
}

// Unregisters its callback on Dispose or destruction. Move-only.
class CancellationTokenRegistration {
  public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration();

    void Dispose();

  private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}

    std::weak_ptr<detail::CancelState> state_;
    std::uint64_t id_ = 0;
};

namespace detail {
struct CancelState {
    bool canceled = false;
    bool disposed = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    // A linked source's registrations on its parents' tokens.
    std::vector<CancellationTokenRegistration> links;
};
}  // namespace detail

class CancellationToken {
  public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const noexcept { return state_ && state_->canceled; }
    bool CanBeCanceled() const noexcept { return state_ != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when the token is cancelled. On a token that is already cancelled the
    // callback runs at once, inside this call (its exceptions reach the caller). On None, or on
    // a token whose source was disposed, the callback never runs.
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
        return a.state_ == b.state_;
    }

  private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state)
        : state_(std::move(state)) {}

    std::shared_ptr<detail::CancelState> state_;
};

// Move-only owner of a cancellation state. Destroying a source does not cancel its tokens.
class CancellationTokenSource {
  public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource() = default;

    // Flags the tokens and runs the registered callbacks, most recent first. A callback that
    // throws is logged and the others still run. A second Cancel, or a Cancel after Dispose,
    // does nothing.
    void Cancel();
    bool IsCancellationRequested() const noexcept { return state_ && state_->canceled; }
    CancellationToken Token() const { return CancellationToken(state_); }
    // Drops every registered callback and detaches a linked source from its parents; the
    // tokens keep their current state for good.
    void Dispose();

    // A source that is cancelled when any of `tokens` is (at once when one already is).
    static CancellationTokenSource CreateLinkedTokenSource(
        std::initializer_list<CancellationToken> tokens);

  private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
