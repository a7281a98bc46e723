#pragma once
// The publish/subscribe interfaces of the asynchronous message bus.
//
// Each generic operation is a template wrapper over a type-erased virtual core: callers use the
// wrappers (PublishAsync<T>, Subscribe<T>, PublishFilterAsync<T>); implementations override the
// cores.
#include <functional>
#include <memory>
#include <utility>

#include "bus/Disposable.h"
#include "bus/TypeInfo.h"
#include "bus/events/Message.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tavrin::Events::AsyncBus {

// A handler of messages of type T. It receives its own copy of the message, so a coroutine
// handler may keep using it after it suspends.
template <typename T>
using AsyncHandler = std::function<engine::Task<>(T, engine::CancellationToken)>;

// A handler of messages of one type, erased: the bus keys it by that type.
using ErasedAsyncHandler =
    std::function<engine::Task<>(const MessageRef&, const engine::CancellationToken&)>;

class IAsyncPublisher {
  public:
    virtual ~IAsyncPublisher() = default;

    template <MessageType T>
    engine::Task<> PublishAsync(T msg, engine::CancellationToken cancellation = {}) {
        return PublishAsyncCore(MessageRef(msg), std::move(cancellation));
    }

  protected:
    // `msg` is valid only during the call.
    virtual engine::Task<> PublishAsyncCore(const MessageRef& msg,
                                            engine::CancellationToken cancellation) = 0;
};

class IAsyncSubscriber {
  public:
    virtual ~IAsyncSubscriber() = default;

    template <MessageType T>
    std::shared_ptr<IDisposable> Subscribe(AsyncHandler<T> action,
                                           engine::CancellationToken cancellation = {}) {
        ErasedAsyncHandler erased = [action = std::move(action)](
                                        const MessageRef& msg,
                                        const engine::CancellationToken& token) {
            return action(msg.Get<T>(), token);
        };
        return SubscribeCore(Tavrin::Internal::TypeInfo::Of<T>(), std::move(erased),
                             std::move(cancellation));
    }

  protected:
    virtual std::shared_ptr<IDisposable> SubscribeCore(const Tavrin::Internal::TypeInfo& type,
                                                       ErasedAsyncHandler action,
                                                       engine::CancellationToken cancellation) = 0;
};

// The rest of a filter chain: takes the message (possibly replaced, of the published type) and
// the token (possibly replaced) on to the next filter, or to the subscribers after the last one.
using PublishNext = std::function<engine::Task<>(AnyMessage, engine::CancellationToken)>;

class IAsyncPublishFilter {
  public:
    virtual ~IAsyncPublishFilter() = default;

    template <MessageType T>
    engine::Task<> PublishFilterAsync(
        T msg, engine::CancellationToken cancellation,
        std::function<engine::Task<>(T, engine::CancellationToken)> next) {
        PublishNext erased = [next = std::move(next)](AnyMessage message,
                                                      engine::CancellationToken token) {
            return next(std::move(message).Take<T>(), std::move(token));
        };
        return PublishFilterAsyncCore(AnyMessage(std::move(msg)), std::move(cancellation),
                                      std::move(erased));
    }

    // What a filter implements. It may look at the message (msg.As<Ping>()), replace it with
    // another message of the same type, replace the token, or stop the message by not calling
    // `next`; the publish completes when the task given here completes. Passing on a message of
    // another type makes `next` throw InvalidCastException.
    virtual engine::Task<> PublishFilterAsyncCore(AnyMessage msg,
                                                  engine::CancellationToken cancellation,
                                                  PublishNext next) = 0;
};

// The state of one filtered publish: the message as the filters pass it on and the position in
// the filter chain. The bus's erased core keeps the message as an AnyMessage.
template <typename T>
class AsyncPublishContext {
  public:
    explicit AsyncPublishContext(T message) : Message(std::move(message)) {}

    T Message;
    int CurrentFilterIndex = 0;
};

}  // namespace Tavrin::Events::AsyncBus
