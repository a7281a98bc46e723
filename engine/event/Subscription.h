#pragma once
// Subscription: the owning handle of one listener. Destroying or resetting it removes the
// listener from its event; moving it moves the ownership. It outlives its event safely: once the
// event is gone, Reset does nothing. Release() gives the listener up for good (it then stays for
// the event's lifetime) and returns its token.
//
// A component keeps its subscriptions as members, so its listeners go with it:
//
//     engine::Subscription tap_;
//     ...
//     tap_ = engine::Touch::fingerTap().Add([this](const engine::Finger& f) { OnTap(f); });
//     ...
//     tap_.Reset();  // or nothing: the member's destruction removes it
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

using EventToken = std::uint64_t;

class [[nodiscard]] Subscription {
  public:
    using RemoveFn = void (*)(void* owner, EventToken token);

    Subscription() = default;
    Subscription(std::weak_ptr<void> alive, void* owner, RemoveFn remove, EventToken token)
        : alive_(std::move(alive)), owner_(owner), remove_(remove), token_(token) {}
    Subscription(Subscription&& other) noexcept { Take(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the listener now (when its event still exists); the handle is then empty.
    void Reset() noexcept {
        if (remove_ != nullptr && !alive_.expired())
            remove_(owner_, token_);
        Clear();
    }

    // Keeps the listener for the event's lifetime; the handle is then empty.
    EventToken Release() noexcept {
        EventToken token = token_;
        Clear();
        return token;
    }

    // Whether this handle still owns a listener of a living event.
    bool Active() const noexcept { return remove_ != nullptr && !alive_.expired(); }
    explicit operator bool() const noexcept { return Active(); }
    EventToken Token() const noexcept { return token_; }

  private:
    void Take(Subscription& other) noexcept {
        alive_ = std::move(other.alive_);
        owner_ = other.owner_;
        remove_ = other.remove_;
        token_ = other.token_;
        other.Clear();
    }
    void Clear() noexcept {
        alive_.reset();
        owner_ = nullptr;
        remove_ = nullptr;
        token_ = 0;
    }

    std::weak_ptr<void> alive_;
    void* owner_ = nullptr;
    RemoveFn remove_ = nullptr;
    EventToken token_ = 0;
};

}  // namespace engine
