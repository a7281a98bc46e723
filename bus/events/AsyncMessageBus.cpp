#include "bus/events/AsyncMessageBus.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "bus/Exceptions.h"
#include "bus/events/CappedArrayPool.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Object.h"

namespace Tavrin::Events::AsyncBus {

namespace {

constexpr const char* kObjectName = "AsyncMessageBus";

using TaskPool = Internal::CappedArrayPool<engine::Task<>>;

// The task array of one delivery, rented from the shared pool. Clears the slots it filled (so the
// pool does not keep the handlers' tasks alive) and returns the array on every way out.
class RentedTasks {
  public:
    explicit RentedTasks(int length) : array_(TaskPool::Shared8Limit().Rent(length)) {}
    RentedTasks(const RentedTasks&) = delete;
    RentedTasks& operator=(const RentedTasks&) = delete;
    ~RentedTasks() {
        for (std::size_t i = 0; i < filled_; ++i)
            (*array_)[i] = engine::Task<>();
        TaskPool::Shared8Limit().Return(array_);
    }

    void Add(engine::Task<> task) { (*array_)[filled_++] = std::move(task); }
    std::span<const engine::Task<>> Filled() const { return {array_->data(), filled_}; }

  private:
    TaskPool::Array array_;
    std::size_t filled_ = 0;
};

// One task that completes when every task has; the failure of the first faulted task in list
// order passes on, else the cancellation of the first cancelled one. When every task is already
// complete (handlers that finish within the call) no coroutine is made, so this is safe on any
// thread; otherwise it is the task library's WhenAll.
engine::Task<> WhenAllOf(std::span<const engine::Task<>> tasks) {
    if (tasks.empty())
        return engine::Task<>::CompletedTask();
    if (tasks.size() == 1 && tasks[0].IsValid())
        return tasks[0];
    const bool allDone =
        std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsCompleted(); });
    if (!allDone)
        return engine::WhenAll(std::vector<engine::Task<>>(tasks.begin(), tasks.end()));
    for (const auto& task : tasks) {
        if (task.IsFaulted())
            return task;
    }
    for (const auto& task : tasks) {
        if (task.IsCanceled())
            return task;
    }
    return engine::Task<>::CompletedTask();
}

}  // namespace

// The subscribers of one message type.
class AsyncMessageBus::Pipe {
  public:
    struct Registration {
        ErasedAsyncHandler action;
    };
    using List = std::vector<std::shared_ptr<const Registration>>;

    void Add(std::shared_ptr<const Registration> registration) {
        std::lock_guard lock(listMutex_);
        auto next = std::make_shared<List>(*subscribers_);
        next->push_back(std::move(registration));
        subscribers_ = std::move(next);
    }

    void Remove(const Registration* registration) {
        std::lock_guard lock(listMutex_);
        auto it = std::find_if(subscribers_->begin(), subscribers_->end(),
                               [registration](const auto& r) { return r.get() == registration; });
        if (it == subscribers_->end())
            return;
        auto next = std::make_shared<List>(*subscribers_);
        next->erase(next->begin() + (it - subscribers_->begin()));
        subscribers_ = std::move(next);
    }

    engine::Task<> FireAllAsync(const MessageRef& msg, const engine::CancellationToken& token) {
        // One delivery of this type at a time; re-entrant for a handler that publishes it again.
        std::unique_lock delivery(deliveryMutex_);
        // The list is copy-on-write: this snapshot is the delivery's own copy, and the task array
        // is sized from it, so subscriptions made meanwhile cannot outgrow the array.
        std::shared_ptr<const List> handlers;
        {
            std::lock_guard lock(listMutex_);
            handlers = subscribers_;
        }
        RentedTasks tasks(static_cast<int>(handlers->size()));
        for (const auto& registration : *handlers)
            tasks.Add(registration->action(msg, token));
        delivery.unlock();
        return WhenAllOf(tasks.Filled());
    }

  private:
    std::mutex listMutex_;  // guards subscribers_ only; never held while a handler runs
    std::shared_ptr<const List> subscribers_ = std::make_shared<const List>();
    std::recursive_mutex deliveryMutex_;
};

class AsyncMessageBus::Subscription final : public IDisposable {
  public:
    Subscription(std::shared_ptr<Table> parent, std::type_index type,
                 std::shared_ptr<const Pipe::Registration> subscriber)
        : parent_(std::move(parent)), type_(type), subscriber_(std::move(subscriber)) {}

    // Removes this subscription's own registration, once.
    void Dispose() override {
        if (disposed_.exchange(true))
            return;
        std::lock_guard lock(parent_->mutex);
        auto it = parent_->pipes.find(type_);
        if (it != parent_->pipes.end())
            it->second->Remove(subscriber_.get());
    }

  private:
    std::shared_ptr<Table> parent_;
    std::type_index type_;
    std::shared_ptr<const Pipe::Registration> subscriber_;
    std::atomic<bool> disposed_{false};
};

struct AsyncMessageBus::FilterRun {
    std::shared_ptr<const FilterList> filters;
    std::shared_ptr<Pipe> pipe;
    AsyncPublishContext<AnyMessage> context;
};

AsyncMessageBus::AsyncMessageBus() : AsyncMessageBus(nullptr) {}

AsyncMessageBus::AsyncMessageBus(std::shared_ptr<const FilterList> filters)
    : pipes_(std::make_shared<Table>()), filters_(std::move(filters)) {}

AsyncMessageBus::~AsyncMessageBus() {
    AsyncMessageBus::Dispose();
}

AsyncMessageBus& AsyncMessageBus::Default() {
    static AsyncMessageBus bus;
    return bus;
}

engine::Task<> AsyncMessageBus::PublishAsyncCore(const MessageRef& msg,
                                                 engine::CancellationToken cancellation) {
    std::shared_ptr<Pipe> pipe;
    {
        std::lock_guard lock(pipes_->mutex);
        if (pipes_->disposed)
            throw ObjectDisposedException(kObjectName);
        auto it = pipes_->pipes.find(msg.Type().Id());
        if (it != pipes_->pipes.end())
            pipe = it->second;
    }
    if (!pipe)
        return engine::Task<>::CompletedTask();
    if (filters_ && !filters_->empty()) {
        auto run = std::make_shared<FilterRun>(
            FilterRun{filters_, std::move(pipe), AsyncPublishContext<AnyMessage>(msg.Copy())});
        return PublishWithFilterRecursiveAsync(std::move(run), std::move(cancellation));
    }
    return pipe->FireAllAsync(msg, cancellation);
}

engine::Task<> AsyncMessageBus::PublishWithFilterRecursiveAsync(std::shared_ptr<FilterRun> run,
                                                                engine::CancellationToken token) {
    auto& context = run->context;
    if (context.CurrentFilterIndex >= static_cast<int>(run->filters->size()))
        return run->pipe->FireAllAsync(context.Message.Ref(), token);
    std::shared_ptr<IAsyncPublishFilter> filter =
        (*run->filters)[static_cast<std::size_t>(context.CurrentFilterIndex)];
    ++context.CurrentFilterIndex;
    if (!filter)
        throw engine::NullReferenceException("The publish filter list holds a null filter");
    PublishNext next = [run](AnyMessage message, engine::CancellationToken nextToken) {
        if (!(message.Type() == run->context.Message.Type())) {
            throw InvalidCastException(
                fmt::format("A publish filter passed on a {0} in a publish of {1}",
                            message.Type().FullName(), run->context.Message.Type().FullName()));
        }
        run->context.Message = std::move(message);
        return PublishWithFilterRecursiveAsync(run, std::move(nextToken));
    };
    return filter->PublishFilterAsyncCore(context.Message, std::move(token), std::move(next));
}

std::shared_ptr<IDisposable> AsyncMessageBus::SubscribeCore(const Tavrin::Internal::TypeInfo& type,
                                                            ErasedAsyncHandler action,
                                                            engine::CancellationToken) {
    auto registration =
        std::make_shared<const Pipe::Registration>(Pipe::Registration{std::move(action)});
    {
        std::lock_guard lock(pipes_->mutex);
        if (pipes_->disposed)
            throw ObjectDisposedException(kObjectName);
        auto it = pipes_->pipes.find(type.Id());
        if (it == pipes_->pipes.end())
            it = pipes_->pipes.emplace(type.Id(), std::make_shared<Pipe>()).first;
        it->second->Add(registration);
    }
    return std::make_shared<Subscription>(pipes_, type.Id(), std::move(registration));
}

void AsyncMessageBus::Dispose() {
    std::unordered_map<std::type_index, std::shared_ptr<Pipe>> dropped;
    {
        std::lock_guard lock(pipes_->mutex);
        dropped.swap(pipes_->pipes);
        pipes_->disposed = true;
    }
    // The pipes (and the handlers they hold) go here, outside the lock.
}

}  // namespace Tavrin::Events::AsyncBus
