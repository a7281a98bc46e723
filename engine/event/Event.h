#pragma once
// Multicast event: listeners are called in the order they were added, a listener added twice is
// called twice, and removal takes out one matching entry (the last one added), found by identity:
// the subscription or token that Add returned, or the target object plus member function. Raise runs over a
// snapshot, so listeners may add or remove listeners while it runs; the change applies to the
// next raise.
//
// Add hands back an owning Subscription (engine/event/Subscription.h): the listener stays while
// the subscription lives and is removed when it is destroyed or reset. Keep it as a member of the
// object whose handler it is, so the handler cannot outlive that object.
//
// A member listener whose target is owned by a shared_ptr (any engine Object) is held weakly: once
// the target is gone the listener is skipped instead of calling into freed memory.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/event/Subscription.h"

namespace engine {

namespace detail {
std::uint64_t NextEventToken();

template <typename T, typename = void>
struct HasWeakFromThis : std::false_type {};
template <typename T>
struct HasWeakFromThis<T, std::void_t<decltype(std::declval<T&>().weak_from_this())>>
    : std::true_type {};

// A pointer-to-member as raw bytes, for identity comparison only.
using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;
template <typename M>
MemberKey MakeMemberKey(M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey));
    MemberKey key{};
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
}
}  // namespace detail

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Add(Handler handler) {
        Entry e;
        e.token = detail::NextEventToken();
        e.handler = std::move(handler);
        return Push(std::move(e));
    }

    // Member listener: identity is (target, member).
    template <typename T, typename R, typename... P>
    Subscription Add(T* target, R (T::*member)(P...)) {
        Entry e;
        e.token = detail::NextEventToken();
        e.target = target;
        e.member = detail::MakeMemberKey(member);
        e.hasMember = true;
        if constexpr (detail::HasWeakFromThis<T>::value) {
            auto weak = target->weak_from_this();
            if (!weak.expired()) {
                e.alive = weak;
                e.weak = true;
            }
        }
        e.handler = [target, member](Args... args) { (target->*member)(args...); };
        return Push(std::move(e));
    }

    // Removes one entry with this token; returns whether one was found.
    bool Remove(EventToken token) {
        return RemoveWhere([token](const Entry& e) { return e.token == token; });
    }
    // Removes the subscription's listener from this event and empties the subscription.
    bool Remove(Subscription& subscription) {
        bool found = Remove(subscription.Token());
        (void)subscription.Release();
        return found;
    }

    // Removes the last-added entry of this target and member; returns whether one was found.
    template <typename T, typename R, typename... P>
    bool Remove(T* target, R (T::*member)(P...)) {
        auto key = detail::MakeMemberKey(member);
        const void* t = target;
        return RemoveWhere(
            [&](const Entry& e) { return e.hasMember && e.target == t && e.member == key; });
    }

    void RemoveAll() { entries_ = nullptr; }

    std::size_t Count() const { return entries_ ? entries_->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) const {
        auto snapshot = entries_;  // listeners may change the list while we run
        if (!snapshot)
            return;
        for (const Entry& e : *snapshot) {
            if (e.weak && e.alive.expired())
                continue;
            e.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  private:
    struct Entry {
        EventToken token = 0;
        const void* target = nullptr;
        detail::MemberKey member{};
        bool hasMember = false;
        bool weak = false;
        std::weak_ptr<const void> alive;
        Handler handler;
    };
    using List = std::vector<Entry>;

    Subscription Push(Entry e) {
        auto next = entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
        EventToken token = e.token;
        next->push_back(std::move(e));
        entries_ = std::move(next);
        if (!alive_)
            alive_ = std::make_shared<char>(0);
        return Subscription(alive_, this, &Event::RemoveByToken, token);
    }
    static void RemoveByToken(void* self, EventToken token) {
        static_cast<Event*>(self)->Remove(token);
    }

    template <typename Pred>
    bool RemoveWhere(Pred pred) {
        if (!entries_)
            return false;
        for (std::size_t i = entries_->size(); i-- > 0;) {
            if (pred((*entries_)[i])) {
                auto next = std::make_shared<List>(*entries_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                entries_ = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    // Copy-on-write: a raise keeps the list it started with.
    std::shared_ptr<const List> entries_;
    // Tells subscriptions whether this event still exists (made at the first Add).
    std::shared_ptr<char> alive_;
};

}  // namespace engine
