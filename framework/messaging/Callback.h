#pragma once
// Callback<Args...>: one listener of the messenger, a callable with no result and zero to five
// arguments, and an identity by which it is found again for removal.
//
// Two callbacks are the same listener when they have the same target and the same function:
//   - member functions: Callback<int>(this, &GameScene::OnPlayLevel) made twice is one listener;
//   - free functions (and lambdas without captures, which are functions): the same function is
//     one listener;
//   - any other callable (a lambda with captures) is its own listener: copies of that Callback
//     are the same listener, a second Callback made from the same lambda is not.
// A member callback whose target is owned by a shared_ptr (every engine Object) holds the target
// weakly and does nothing once the target's memory is gone.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Rook::EventSystem {

namespace detail {

using FunctionKey = std::array<unsigned char, 2 * sizeof(void*)>;

template <typename F>
FunctionKey MakeFunctionKey(F f) {
    static_assert(sizeof(F) <= sizeof(FunctionKey));
    FunctionKey key{};
    std::memcpy(key.data(), &f, sizeof(F));
    return key;
}

std::uint64_t NextCallableId();

// The address of the whole object, whichever base the pointer is to.
template <typename T>
const void* IdentityOf(T* target) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(target);
    } else {
        return target;
    }
}

template <typename T>
std::weak_ptr<const void> WeakOf(T* target) {
    if constexpr (requires { target->weak_from_this(); }) {
        return target->weak_from_this();
    } else {
        return {};
    }
}

}  // namespace detail

template <typename... Args>
class Callback {
    static_assert(sizeof...(Args) <= 5, "callbacks take at most five arguments");

  public:
    // No callback (null).
    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: implicit, like assigning null

    template <typename T, typename C>
    requires std::is_base_of_v<C, T> Callback(T* target, void (C::*member)(Args...)) {
        target_ = detail::IdentityOf(target);
        function_ = detail::MakeFunctionKey(member);
        auto weak = detail::WeakOf(target);
        weak_ = !weak.expired();
        alive_ = std::move(weak);
        C* self = target;
        call_ = [self, member](Args... args) { (self->*member)(args...); };
    }

    Callback(void (*function)(Args...)) {  // NOLINT: implicit, like a method group
        if (function == nullptr)
            return;
        function_ = detail::MakeFunctionKey(function);
        call_ = function;
    }

    template <typename F>
    requires(std::is_invocable_r_v<void, F&, Args...> &&
             !std::is_convertible_v<F, void (*)(Args...)> &&
             !std::is_same_v<std::remove_cvref_t<F>, Callback>)
        Callback(F callable)  // NOLINT: implicit, like a lambda
        : id_(detail::NextCallableId()), call_(std::move(callable)) {}

    explicit operator bool() const { return static_cast<bool>(call_); }

    void operator()(Args... args) const {
        if (!call_ || (weak_ && alive_.expired()))
            return;
        call_(args...);
    }

    // Same target and same function.
    friend bool operator==(const Callback& a, const Callback& b) {
        return a.target_ == b.target_ && a.function_ == b.function_ && a.id_ == b.id_ &&
               static_cast<bool>(a.call_) == static_cast<bool>(b.call_);
    }

  private:
    const void* target_ = nullptr;
    detail::FunctionKey function_{};
    std::uint64_t id_ = 0;  // identity of a callable that is not a function
    bool weak_ = false;
    std::weak_ptr<const void> alive_;
    std::function<void(Args...)> call_;
};

}  // namespace Rook::EventSystem
