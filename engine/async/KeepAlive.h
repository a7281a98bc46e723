#pragma once
// Keeps the object of a member coroutine alive while the coroutine runs.
//
// A coroutine's promise is constructed from the coroutine's arguments; for a member function the
// first one is the object itself. When that object can hand out a weak reference to itself (it
// derives from std::enable_shared_from_this, as every engine Object does) and is owned by a
// shared_ptr, the promise holds a strong reference to it until the coroutine ends.
#include <memory>

namespace engine::detail {

template <typename First>
std::shared_ptr<const void> KeepAliveOf(First& first) {
    if constexpr (requires { first.weak_from_this(); }) {
        return first.weak_from_this().lock();
    } else {
        return nullptr;
    }
}

}  // namespace engine::detail
