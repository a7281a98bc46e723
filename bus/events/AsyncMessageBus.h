#pragma once
// AsyncMessageBus: typed publish/subscribe with asynchronous handlers and publish filters.
//
//   auto& bus = AsyncMessageBus::Default();
//   auto subscription = bus.Subscribe<Ping>([](Ping ping, CancellationToken token) -> Task<> {
//       co_await Delay(100, DelayType::Scaled, token);
//   });
//   co_await bus.PublishAsync(Ping{1});   // completes when every handler's task has completed
//   subscription->Dispose();
//
// Publishing a T calls every handler subscribed for T, in subscription order, inside the
// PublishAsync call (their synchronous parts run before it returns), and gives one task that
// completes when all of their tasks have; it fails with the first failure in subscription order.
// A handler that throws before giving its task stops the delivery there and the exception leaves
// PublishAsync. Before delivery the message passes the filter chain given to the constructor.
//
// Threads. Any thread may publish, subscribe, dispose a subscription or dispose the bus:
// - the type table and the disposed flag are guarded by the table's lock; each type's
//   subscriber list by a lock of its own; neither is held while a handler or filter runs;
// - publishes of one type deliver one after the other (a per-type delivery lock, re-entrant, so
//   a handler may publish its own type again); publishes of different types do not wait for
//   each other; subscribing does not wait for a running delivery;
// - a delivery calls the handlers subscribed when it started: a handler subscribed during a
//   delivery is first called by the next publish, and one removed during a delivery is still
//   called by it.
// Handlers run on the publishing thread. Tasks are main-thread objects: a publish from another
// thread needs handlers that finish within the call (for example plain callbacks subscribed
// through AsyncSubscriberExtensions); the publish's task is then complete when PublishAsync
// returns, and no continuation ever runs on that thread. A handler that publishes another type
// while a second thread's handler publishes the first type in return waits for that thread, as
// with any lock held across callbacks: do not build such cycles.
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "bus/Disposable.h"
#include "bus/events/AsyncBusInterfaces.h"

namespace Tavrin::Events::AsyncBus {

class AsyncMessageBus : public IAsyncPublisher, public IAsyncSubscriber, public IDisposable {
  public:
    using FilterList = std::vector<std::shared_ptr<IAsyncPublishFilter>>;

    AsyncMessageBus();
    // The bus keeps `filters` itself, not a copy: filters added to the list later take part.
    explicit AsyncMessageBus(std::shared_ptr<const FilterList> filters);
    AsyncMessageBus(const AsyncMessageBus&) = delete;
    AsyncMessageBus& operator=(const AsyncMessageBus&) = delete;
    // Drops the type table like Dispose (a handler that holds its own subscription would
    // otherwise keep the table alive).
    ~AsyncMessageBus() override;

    // A bus without filters, made on first use, for the rest of the run.
    static AsyncMessageBus& Default();

    // Empties the type table and refuses later publishes and subscriptions. Idempotent.
    void Dispose() override;

  protected:
    // ObjectDisposedException ("AsyncMessageBus") once disposed.
    engine::Task<> PublishAsyncCore(const MessageRef& msg,
                                    engine::CancellationToken cancellation) override;
    // ObjectDisposedException ("AsyncMessageBus") once disposed. The token is not used.
    std::shared_ptr<IDisposable> SubscribeCore(const Tavrin::Internal::TypeInfo& type,
                                               ErasedAsyncHandler action,
                                               engine::CancellationToken cancellation) override;

  private:
    class Pipe;
    class Subscription;
    struct FilterRun;
    struct Table {
        std::mutex mutex;  // guards pipes and disposed
        std::unordered_map<std::type_index, std::shared_ptr<Pipe>> pipes;
        bool disposed = false;
    };

    static engine::Task<> PublishWithFilterRecursiveAsync(std::shared_ptr<FilterRun> run,
                                                          engine::CancellationToken token);

    std::shared_ptr<Table> pipes_;
    std::shared_ptr<const FilterList> filters_;
};

}  // namespace Tavrin::Events::AsyncBus
