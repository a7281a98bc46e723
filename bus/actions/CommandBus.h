#pragma once
// CommandBus: routes a command to the one handler registered for its type.
//
//   struct Jump : ICommand { int height; };
//   class JumpHandler : public ICommandHandler<Jump> {
//       engine::Task<> Handle(Jump jump) override { ... }
//   };
//   CommandBus bus;
//   bus.RegisterHandler<Jump>(std::make_shared<JumpHandler>());
//   co_await bus.Execute(Jump{{}, 2});
//   bus.RemoveHandler<JumpHandler>();
//
// One handler per command type: registering another replaces it. A handler class is mapped to
// the command type it was last registered for (a replaced handler's class keeps its mapping),
// and RemoveHandler<Class> removes the mapping, and that command's handler when it is still of
// that class. Execute never throws at the call: a missing handler,
// a handler of the wrong kind and the handler's own failure all fail the task it gives.
//
// No lock: one thread (the main thread).
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "bus/TypeInfo.h"
#include "engine/async/Task.h"

namespace Tavrin::Actions::Async::Bus {

// Marker of command types.
class ICommand {};

// ICommandHandler<> is the marker of every command handler; ICommandHandler<TCommand> handles
// commands of type TCommand. A class may handle several command types.
template <typename TCommand = void>
class ICommandHandler;

template <>
class ICommandHandler<void> {
  public:
    virtual ~ICommandHandler() = default;
};

template <typename TCommand>
class ICommandHandler : public virtual ICommandHandler<> {
  public:
    // Receives its own copy of the command, so a coroutine may keep using it after it suspends.
    virtual engine::Task<> Handle(TCommand command) = 0;
};

// One Execute, erased: calls Handle on a handler of the right kind, or gives nothing when the
// handler is of another kind.
using CommandCall = std::function<std::optional<engine::Task<>>(ICommandHandler<>& handler)>;

class ICommandBus {
  public:
    virtual ~ICommandBus() = default;

    template <typename TCommand, typename THandler>
    requires std::derived_from<THandler, ICommandHandler<TCommand>>
    void RegisterHandler(std::shared_ptr<THandler> handler) {
        std::shared_ptr<ICommandHandler<>> erased = std::move(handler);
        RegisterHandlerCore(Tavrin::Internal::TypeInfo::Of<TCommand>(), std::move(erased),
                            Tavrin::Internal::TypeInfo::Of<THandler>());
    }

    template <typename THandler>
    void RemoveHandler() {
        RemoveHandlerCore(Tavrin::Internal::TypeInfo::Of<THandler>());
    }

    template <typename TCommand>
    engine::Task<> Execute(TCommand command) {
        CommandCall call =
            [command = std::move(command)](
                ICommandHandler<>& handler) mutable -> std::optional<engine::Task<>> {
            auto* typed = dynamic_cast<ICommandHandler<TCommand>*>(&handler);
            if (typed == nullptr)
                return std::nullopt;
            return typed->Handle(std::move(command));
        };
        return ExecuteCore(Tavrin::Internal::TypeInfo::Of<TCommand>(),
                           Tavrin::Internal::TypeInfo::Of<ICommandHandler<TCommand>>(),
                           std::move(call));
    }

  protected:
    // `handlerClass` names the class the handler was registered as; the handler's run-time
    // class is its identity.
    virtual void RegisterHandlerCore(const Tavrin::Internal::TypeInfo& commandType,
                                     std::shared_ptr<ICommandHandler<>> handler,
                                     const Tavrin::Internal::TypeInfo& handlerClass) = 0;
    virtual void RemoveHandlerCore(const Tavrin::Internal::TypeInfo& handlerClass) = 0;
    virtual engine::Task<> ExecuteCore(const Tavrin::Internal::TypeInfo& commandType,
                                       const Tavrin::Internal::TypeInfo& handlerInterface,
                                       CommandCall call) = 0;
};

class CommandBus : public ICommandBus {
  public:
    CommandBus();

  protected:
    // ArgumentException for a null handler.
    void RegisterHandlerCore(const Tavrin::Internal::TypeInfo& commandType,
                             std::shared_ptr<ICommandHandler<>> handler,
                             const Tavrin::Internal::TypeInfo& handlerClass) override;
    // ArgumentException "Cannot remove command handler. Handler type was not found <full name>"
    // when the class is not mapped.
    void RemoveHandlerCore(const Tavrin::Internal::TypeInfo& handlerClass) override;
    // The task fails with NotSupportedException when no handler is registered for the command
    // type, with InvalidCastException when the handler is not a handler of it, or as the
    // handler's task fails.
    engine::Task<> ExecuteCore(const Tavrin::Internal::TypeInfo& commandType,
                               const Tavrin::Internal::TypeInfo& handlerInterface,
                               CommandCall call) override;

  private:
    struct Entry {
        std::shared_ptr<ICommandHandler<>> handler;
        std::type_index handlerClass;  // the handler's run-time class
        const Tavrin::Internal::TypeInfo* handlerName;
    };

    std::unordered_map<std::type_index, Entry> handlers;
    // Handler run-time class -> the command type it was last registered for.
    std::unordered_map<std::type_index, std::type_index> handlerTypeLookup;
};

}  // namespace Tavrin::Actions::Async::Bus
