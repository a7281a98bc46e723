#pragma once
// Messages of the buses. A message type is any copyable class; IMessage marks one as such.
//
// The buses' interfaces are virtual, and a virtual function cannot be a template, so a message
// crosses them type-erased: MessageRef views a message of some type for the length of one call
// (no copy, no allocation); AnyMessage owns a copy (what a publish filter passes on).
#include <any>
#include <concepts>
#include <type_traits>
#include <utility>

#include "bus/Exceptions.h"
#include "bus/TypeInfo.h"

namespace Tavrin::Events::AsyncBus {

// Marker of message types.
class IMessage {};

class AnyMessage;

namespace Internal {

struct MessageOps {
    const Tavrin::Internal::TypeInfo& type;
    std::any (*copy)(const void* message);
    const void* (*address)(const std::any& held);
};

template <typename T>
const MessageOps& MessageOpsOf() {
    static const MessageOps ops{
        Tavrin::Internal::TypeInfo::Of<T>(),
        [](const void* message) { return std::any(*static_cast<const T*>(message)); },
        [](const std::any& held) -> const void* { return std::any_cast<T>(&held); }};
    return ops;
}

[[noreturn]] void ThrowWrongMessageType(const Tavrin::Internal::TypeInfo& held,
                                        const Tavrin::Internal::TypeInfo& asked);

}  // namespace Internal

template <typename T>
concept MessageType = std::same_as<T, std::remove_cvref_t<T>> && std::copy_constructible<T> &&
    !std::same_as<T, AnyMessage>;

// A view of a message, valid while the message it was made from lives.
class MessageRef {
  public:
    template <MessageType T>
    explicit MessageRef(const T& message) noexcept
        : ops_(&Internal::MessageOpsOf<T>()), value_(&message) {}

    const Tavrin::Internal::TypeInfo& Type() const noexcept { return ops_->type; }

    template <typename T>
    bool Is() const noexcept {
        return ops_->type == Tavrin::Internal::TypeInfo::Of<T>();
    }

    // The message; InvalidCastException when it is not a T.
    template <typename T>
    const T& Get() const {
        if (!Is<T>())
            Internal::ThrowWrongMessageType(Type(), Tavrin::Internal::TypeInfo::Of<T>());
        return *static_cast<const T*>(value_);
    }

    // A copy that owns the message.
    AnyMessage Copy() const;

  private:
    friend class AnyMessage;
    MessageRef(const Internal::MessageOps* ops, const void* value) noexcept
        : ops_(ops), value_(value) {}

    const Internal::MessageOps* ops_;
    const void* value_;
};

// A message of any type, owned. Copies copy the message.
class AnyMessage {
  public:
    template <MessageType T>
    explicit AnyMessage(T message)
        : ops_(&Internal::MessageOpsOf<T>()), value_(std::move(message)) {}

    const Tavrin::Internal::TypeInfo& Type() const noexcept { return ops_->type; }

    template <typename T>
    bool Is() const noexcept {
        return ops_->type == Tavrin::Internal::TypeInfo::Of<T>();
    }

    // The message, or null when it is not a T.
    template <typename T>
    const T* As() const noexcept {
        return Is<T>() ? std::any_cast<T>(&value_) : nullptr;
    }
    template <typename T>
    T* As() noexcept {
        return Is<T>() ? std::any_cast<T>(&value_) : nullptr;
    }

    // The message moved out; InvalidCastException when it is not a T.
    template <typename T>
    T Take() && {
        if (!Is<T>())
            Internal::ThrowWrongMessageType(Type(), Tavrin::Internal::TypeInfo::Of<T>());
        return std::move(*std::any_cast<T>(&value_));
    }

    MessageRef Ref() const noexcept { return MessageRef(ops_, ops_->address(value_)); }

  private:
    friend class MessageRef;
    AnyMessage(const Internal::MessageOps* ops, std::any value)
        : ops_(ops), value_(std::move(value)) {}

    const Internal::MessageOps* ops_;
    std::any value_;
};

inline AnyMessage MessageRef::Copy() const {
    return AnyMessage(ops_, ops_->copy(value_));
}

}  // namespace Tavrin::Events::AsyncBus
