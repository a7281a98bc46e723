#include "bus/actions/CommandBus.h"

#include <fmt/format.h>

#include "bus/Exceptions.h"

namespace Tavrin::Actions::Async::Bus {

CommandBus::CommandBus() {
    handlers.reserve(5);
    handlerTypeLookup.reserve(5);
}

void CommandBus::RegisterHandlerCore(const Tavrin::Internal::TypeInfo& commandType,
                                     std::shared_ptr<ICommandHandler<>> handler,
                                     const Tavrin::Internal::TypeInfo& handlerClass) {
    if (!handler)
        throw ArgumentException("Cannot register a null command handler");
    const std::type_index runtimeClass(typeid(*handler));
    auto existing = handlers.find(commandType.Id());
    if (existing != handlers.end()) {
        // The replaced handler's class keeps its mapping: it was registered, so removing it by
        // class stays possible (and leaves this command's new handler alone).
        existing->second = Entry{std::move(handler), runtimeClass, &handlerClass};
    } else {
        handlers.emplace(commandType.Id(), Entry{std::move(handler), runtimeClass, &handlerClass});
    }
    handlerTypeLookup.insert_or_assign(runtimeClass, commandType.Id());
}

void CommandBus::RemoveHandlerCore(const Tavrin::Internal::TypeInfo& handlerClass) {
    auto mapping = handlerTypeLookup.find(handlerClass.Id());
    if (mapping == handlerTypeLookup.end()) {
        throw ArgumentException(
            fmt::format("Cannot remove command handler. Handler type was not found {0}",
                        handlerClass.FullName()));
    }
    const std::type_index commandType = mapping->second;
    handlerTypeLookup.erase(mapping);
    auto entry = handlers.find(commandType);
    if (entry != handlers.end() && entry->second.handlerClass == handlerClass.Id())
        handlers.erase(entry);
}

engine::Task<> CommandBus::ExecuteCore(const Tavrin::Internal::TypeInfo& commandType,
                                       const Tavrin::Internal::TypeInfo& handlerInterface,
                                       CommandCall call) {
    // A coroutine, so every failure below fails the task instead of leaving the call.
    auto entry = handlers.find(commandType.Id());
    if (entry == handlers.end()) {
        throw NotSupportedException(
            fmt::format("[Command Bus] Command type is not support: {0}", commandType.Name()));
    }
    // Held here: the handler stays alive while it runs, even if it is replaced meanwhile.
    std::shared_ptr<ICommandHandler<>> handler = entry->second.handler;
    const Tavrin::Internal::TypeInfo& handlerName = *entry->second.handlerName;
    std::optional<engine::Task<>> task = call(*handler);
    if (!task) {
        throw InvalidCastException(fmt::format("Cannot cast handler from {0} to {1}",
                                               handlerName.FullName(),
                                               handlerInterface.FullName()));
    }
    co_await *task;
}

}  // namespace Tavrin::Actions::Async::Bus
