#pragma once
// Messenger: the synchronous, string-keyed message dispatcher.
//
// Listeners are registered under a message name with a Callback of zero to five arguments, in
// the scene table (cleared when a scene controller exits) or the permanent table (cleared only by
// a context reset). Within one table all listeners of a name have one signature: the number of
// arguments and each argument's type. A broadcast calls the scene table's listeners of the name,
// then the permanent table's, each in the order added; each table's list is taken when that
// table's turn comes, so a listener may add, remove or broadcast while it runs.
//
//   Messenger::AddListener("lvcoml", Callback<>(this, &GameScene::OnLevelComplete));
//   Messenger::AddListener<int>("playlv", {this, &GameScene::OnPlayLevel});
//   Messenger::Broadcast("playlv", 3);
//
// Broadcast arguments are taken by their own types (a text literal counts as std::string), and
// must match the listeners' exactly: broadcasting a float to int listeners is refused.
// Main thread only.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/reflect/Describe.h"
#include "framework/messaging/Callback.h"

namespace Rook::EventSystem {

namespace detail {

// The readable name of an argument type, for the messenger's messages: the built-in names
// ("int32", "float", "string", ...), a described class's or enum's name, else "value".
template <typename T>
std::string ArgumentTypeName() {
    using engine::reflect::Described;
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_integral_v<T>) {
        return fmt::format("{}int{}", std::is_signed_v<T> ? "" : "u", sizeof(T) * 8);
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (engine::reflect::detail::HasEnumInfo<T>) {
        return ReflectEnum(static_cast<T*>(nullptr)).typeName();
    } else if constexpr (Described<T>) {
        return engine::reflect::TypeOf<T>().fullName();
    } else {
        return "value";
    }
}

template <typename... Args>
std::string CallbackTypeName() {
    std::string name = "Callback";
    if constexpr (sizeof...(Args) > 0) {
        name += '<';
        bool first = true;
        ((name += (first ? "" : ", ") + ArgumentTypeName<Args>(), first = false), ...);
        name += '>';
    }
    return name;
}

// A text literal or view is broadcast as std::string.
template <typename A>
struct BroadcastArg {
    using type = std::decay_t<A>;
};
template <>
struct BroadcastArg<const char*> {
    using type = std::string;
};
template <>
struct BroadcastArg<char*> {
    using type = std::string;
};
template <>
struct BroadcastArg<std::string_view> {
    using type = std::string;
};
template <typename A>
using BroadcastArgT = typename BroadcastArg<std::decay_t<A>>::type;

struct Signature {
    std::type_index type;
    std::string name;
};

template <typename... Args>
const Signature& SignatureOf() {
    static const Signature s{std::type_index(typeid(Callback<Args...>)),
                             CallbackTypeName<Args...>()};
    return s;
}

// One registration, type-erased.
struct Listener {
    std::shared_ptr<const void> callback;  // a Callback<Args...> of the entry's signature
};

}  // namespace detail

class Messenger {
  public:
    class ListenerException : public engine::Exception {
      public:
        explicit ListenerException(const std::string& message) : engine::Exception(message) {}
    };
    class BroadcastException : public engine::Exception {
      public:
        explicit BroadcastException(const std::string& message) : engine::Exception(message) {}
    };

    // Adds the handler under the name; a handler of another signature than the name's listeners
    // in the same table raises ListenerException and adds nothing. The same handler may be added
    // twice and is then called twice. A null handler makes an entry with no listener (when the
    // name has none), which a later broadcast of the name reports with BroadcastException.
    template <typename... Args>
    static void AddListener(std::string_view eventType, Callback<Args...> handler,
                            bool permanent = false) {
        Add(eventType, detail::SignatureOf<Args...>(), Wrap(std::move(handler)), permanent);
    }
    template <typename T, typename C, typename... Args>
    requires std::is_base_of_v<C, T>
    static void AddListener(std::string_view eventType, T* target, void (C::*member)(Args...),
                            bool permanent = false) {
        AddListener<Args...>(eventType, Callback<Args...>(target, member), permanent);
    }

    // Removes the last registration of the handler (same target, same function). Problems are
    // logged as information and change nothing (except that an entry with no listener is dropped).
    template <typename... Args>
    static void RemoveListener(std::string_view eventType, const Callback<Args...>& handler,
                               bool permanent = false) {
        Remove(
            eventType, detail::SignatureOf<Args...>(),
            [&handler](const void* stored) {
                return *static_cast<const Callback<Args...>*>(stored) == handler;
            },
            permanent);
    }
    template <typename T, typename C, typename... Args>
    requires std::is_base_of_v<C, T>
    static void RemoveListener(std::string_view eventType, T* target, void (C::*member)(Args...),
                               bool permanent = false) {
        RemoveListener<Args...>(eventType, Callback<Args...>(target, member), permanent);
    }

    // Calls the scene listeners of the name, then the permanent ones. A table whose listeners of
    // the name have another signature (or whose entry has no listener) raises BroadcastException;
    // when that is the scene table the permanent listeners are not called. A listener's failure
    // is not caught. A name nobody listens to is broadcast into nothing.
    template <typename... A>
    static void Broadcast(std::string_view eventType, A&&... args) {
        BroadcastTyped<detail::BroadcastArgT<A>...>(
            eventType, detail::BroadcastArgT<A>(std::forward<A>(args))...);
    }

    // Empties the scene table, and the permanent table as well when asked.
    static void Cleanup(bool includePermanent);
    // Writes the scene table to the engine log at information level.
    static void PrintEventTable();

  private:
    template <typename... Args>
    static std::shared_ptr<const void> Wrap(Callback<Args...> handler) {
        if (!handler)
            return nullptr;
        return std::make_shared<const Callback<Args...>>(std::move(handler));
    }

    template <typename... Args>
    static void BroadcastTyped(std::string_view eventType, Args... args) {
        static_assert(sizeof...(Args) <= 5, "messages carry at most five arguments");
        const auto& sig = detail::SignatureOf<Args...>();
        for (bool permanent : {false, true}) {
            auto listeners = Take(eventType, sig, permanent);
            for (const auto& l : listeners)
                (*static_cast<const Callback<Args...>*>(l.callback.get()))(args...);
        }
    }

    static void Add(std::string_view eventType, const detail::Signature& sig,
                    std::shared_ptr<const void> callback, bool permanent);
    template <typename Match>
    static void Remove(std::string_view eventType, const detail::Signature& sig, const Match& match,
                       bool permanent) {
        RemoveIf(
            eventType, sig,
            [](const void* ctx, const void* stored) {
                return (*static_cast<const Match*>(ctx))(stored);
            },
            &match, permanent);
    }
    static void RemoveIf(std::string_view eventType, const detail::Signature& sig,
                         bool (*match)(const void*, const void*), const void* ctx, bool permanent);
    // The listeners of the name in one table, checked against the broadcast's signature.
    static std::vector<detail::Listener> Take(std::string_view eventType,
                                              const detail::Signature& sig, bool permanent);
};

}  // namespace Rook::EventSystem
