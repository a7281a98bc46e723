/*
 * Raises the error for a typed read of a message that holds another type, naming the held type
 * first.
 */
#include "bus/events/Message.h"

#include <fmt/format.h>

namespace Tavrin::Events::AsyncBus::Internal {

void ThrowWrongMessageType(const Tavrin::Internal::TypeInfo& held,
                           const Tavrin::Internal::TypeInfo& asked) {
    throw InvalidCastException(
        fmt::format("The message is a {0}, not a {1}", held.FullName(), asked.FullName()));
}

}  // namespace Tavrin::Events::AsyncBus::Internal
