#pragma once
// Shorthands over IAsyncPublisher and IAsyncSubscriber.
#include <memory>
#include <type_traits>
#include <utility>

#include "bus/events/AsyncBusInterfaces.h"

namespace Tavrin::Events::AsyncBus {

class AsyncPublisherExtensions {
  public:
    // Starts PublishAsync and does not wait for it. A failure of the publish's task is logged
    // when it happens (the task library's handling of a forgotten task); a failure raised by
    // PublishAsync itself (a disposed bus, a handler that throws) reaches the caller.
    template <MessageType T>
    static void Publish(IAsyncPublisher& publisher, T msg,
                        engine::CancellationToken cancellation = {}) {
        publisher.PublishAsync<T>(std::move(msg), std::move(cancellation)).Forget();
    }
};

class AsyncSubscriberExtensions {
  public:
    // Subscribes `action`, called with the message, with no cancellation token; the handler
    // ignores the token it is given. `action` either returns nothing (the handler then gives a
    // completed task: a plain callback, fine to publish to from any thread) or returns a task,
    // which the handler gives.
    template <MessageType T, typename F>
    static std::shared_ptr<IDisposable> Subscribe(IAsyncSubscriber& subscriber, F action) {
        using Result = std::invoke_result_t<F&, T&>;
        if constexpr (std::is_void_v<Result>) {
            return subscriber.Subscribe<T>(
                [action = std::move(action)](T msg, engine::CancellationToken) mutable {
                    action(msg);
                    return engine::Task<>::CompletedTask();
                });
        } else {
            static_assert(std::is_same_v<Result, engine::Task<>>,
                          "a subscribed callback returns nothing or an engine::Task<>");
            return subscriber.Subscribe<T>(
                [action = std::move(action)](T msg, engine::CancellationToken) mutable {
                    return action(std::move(msg));
                });
        }
    }
};

}  // namespace Tavrin::Events::AsyncBus
