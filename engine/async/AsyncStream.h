#pragma once
// Asynchronous streams, and the multicast stream that shares one channel among many consumers.
//
//   auto stream = MulticastAsyncStream<Score>::Create(channel.Reader());
//   AsyncStreamConnection connection = stream->Connect();   // starts reading the channel
//
//   Task<> Show(std::shared_ptr<IAsyncEnumerable<Score>> scores, CancellationToken token) {
//       auto e = scores->GetAsyncEnumerator(token);
//       while (co_await e->MoveNextAsync())
//           Draw(e->Current());
//   }
//
// IAsyncEnumerator: MoveNextAsync gives true with Current() set to the next item, or false at the
// end of the stream. One MoveNextAsync at a time; Current() is valid until the next call.
// Destroying the enumerator ends the iteration.
//
// MulticastAsyncStream<T> is the one reader of its channel. While connected it takes each item as
// soon as it is written, in channel order, and hands it to every consumer iterating at that
// moment, in the order they started. A consumer iterates from GetAsyncEnumerator until its
// enumerator is destroyed: it receives every item taken in between, in order, each once, and
// buffers what arrives while it is busy. Items taken while nobody iterates are consumed and lost.
// Before Connect (and after the connection is disposed) the channel keeps its items; Connect
// takes them at once. When the channel completes, every consumer sees the end after the items it
// was handed, and a consumer that starts later sees the end at once.
//
// Threads. The channel's writers may be on any thread: the hand-off to consumers runs on the
// writing thread under the stream's lock. Consumers are main-thread tasks: a consumer waiting in
// MoveNextAsync is never resumed on the writing thread; its wake-up goes through the main-thread
// queue (frame step 2), like a channel reader's. GetAsyncEnumerator, Connect and the connection's
// Dispose may be called from any thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Channel.h"
#include "engine/async/Task.h"

namespace engine {

template <typename T>
class IAsyncEnumerator {
  public:
    virtual ~IAsyncEnumerator() = default;
    virtual Task<bool> MoveNextAsync() = 0;
    virtual const T& Current() const = 0;
};

template <typename T>
class IAsyncEnumerable {
  public:
    virtual ~IAsyncEnumerable() = default;
    // Waits of the enumerator end cancelled when `token` is cancelled.
    virtual std::unique_ptr<IAsyncEnumerator<T>> GetAsyncEnumerator(
        CancellationToken token = {}) = 0;
};

// Keeps a multicast stream reading its channel until Dispose. Destroying the handle does not
// disconnect. Dispose is idempotent.
class AsyncStreamConnection {
  public:
    AsyncStreamConnection() = default;
    explicit AsyncStreamConnection(std::function<void()> disconnect)
        : disconnect_(std::move(disconnect)) {}

    void Dispose() {
        if (auto disconnect = std::exchange(disconnect_, nullptr))
            disconnect();
    }

  private:
    std::function<void()> disconnect_;
};

namespace detail {

[[noreturn]] void ThrowMoveNextPending();
[[noreturn]] void ThrowNoCurrent();

template <typename T>
class MulticastState : public std::enable_shared_from_this<MulticastState<T>> {
  public:
    // One iterating consumer. Guarded by the stream's lock, except `current`, which only the
    // consumer's (main) thread touches.
    struct Consumer {
        std::deque<T> buffer;
        bool ended = false;
        bool waiting = false;
        std::uint64_t waitId = 0;
        std::optional<TaskCompletionSource<bool>> pending;
        CancellationTokenRegistration registration;
        std::optional<T> current;
    };

    explicit MulticastState(ChannelReader<T> source) : source_(std::move(source)) {}
    MulticastState(const MulticastState&) = delete;
    MulticastState& operator=(const MulticastState&) = delete;

    AsyncStreamConnection Connect() {
        std::uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            if (!connected_) {
                connected_ = true;
                ++connection_;
                std::weak_ptr<MulticastState> weak = this->shared_from_this();
                source_.state_->SetDrain(std::make_shared<const std::function<void()>>([weak] {
                    if (auto self = weak.lock())
                        self->Drain();
                }));
            }
            id = connection_;
        }
        Drain();
        std::weak_ptr<MulticastState> weak = this->shared_from_this();
        return AsyncStreamConnection([weak, id] {
            if (auto self = weak.lock())
                self->Disconnect(id);
        });
    }

    std::shared_ptr<Consumer> AddConsumer() {
        auto consumer = std::make_shared<Consumer>();
        std::lock_guard lock(mutex_);
        if (completed_) {
            consumer->ended = true;
        } else {
            consumers_.push_back(consumer);
        }
        return consumer;
    }

    // Main thread: the consumer's enumerator is destroyed.
    void RemoveConsumer(const std::shared_ptr<Consumer>& consumer) {
        std::optional<TaskCompletionSource<bool>> pending;
        CancellationTokenRegistration registration;
        {
            std::lock_guard lock(mutex_);
            std::erase(consumers_, consumer);
            if (consumer->waiting) {
                consumer->waiting = false;
                pending = std::move(consumer->pending);
                registration = std::move(consumer->registration);
            }
        }
        registration.Dispose();
        if (pending)
            pending->TrySetResult(false);
    }

    // Main thread.
    Task<bool> MoveNext(const std::shared_ptr<Consumer>& consumer, const CancellationToken& token) {
        std::lock_guard lock(mutex_);
        if (consumer->waiting)
            ThrowMoveNextPending();
        if (token.IsCancellationRequested())
            return CanceledTask<bool>();
        if (!consumer->buffer.empty()) {
            consumer->current.emplace(std::move(consumer->buffer.front()));
            consumer->buffer.pop_front();
            return Task<bool>::FromResult(true);
        }
        if (consumer->ended) {
            consumer->current.reset();
            return Task<bool>::FromResult(false);
        }
        consumer->waiting = true;
        consumer->waitId = ++lastWaitId_;
        consumer->pending.emplace();
        if (token.CanBeCanceled()) {
            // Not cancelled (checked above; it changes on this thread only): Register only
            // records the callback.
            std::weak_ptr<MulticastState> weak = this->shared_from_this();
            std::weak_ptr<Consumer> weakConsumer = consumer;
            consumer->registration = token.Register([weak, weakConsumer, id = consumer->waitId] {
                auto self = weak.lock();
                auto waiting = weakConsumer.lock();
                if (self && waiting)
                    self->CancelWait(waiting, id);
            });
        }
        return consumer->pending->Task();
    }

  private:
    struct Ready {
        TaskCompletionSource<bool> source;
        CancellationTokenRegistration registration;
        bool result = false;
    };

    // The channel's reader: any thread, called after each write and at completion.
    void Drain() {
        std::uint64_t ticket = 0;
        {
            std::lock_guard lock(mutex_);
            if (!connected_)
                return;
            const bool completed = source_.state_->TakeAll(batch_);
            bool wake = false;
            for (auto& item : batch_) {
                for (auto& consumer : consumers_) {
                    consumer->buffer.push_back(item);
                    wake = wake || consumer->waiting;
                }
            }
            batch_.clear();
            if (completed && !completed_) {
                completed_ = true;
                for (auto& consumer : consumers_) {
                    consumer->ended = true;
                    wake = wake || consumer->waiting;
                }
            }
            if (wake)
                ticket = wake_.Claim();
        }
        if (ticket != 0)
            QueueWake(ticket);
    }

    void Disconnect(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        if (!connected_ || connection_ != id)
            return;
        connected_ = false;
        source_.state_->SetDrain(nullptr);
    }

    void QueueWake(std::uint64_t ticket) {
        std::weak_ptr<MulticastState> weak = this->shared_from_this();
        PostMainThreadWake(
            [weak, ticket] {
                if (auto self = weak.lock()) {
                    std::lock_guard lock(self->mutex_);
                    self->wake_.Release(ticket);
                }
            },
            [weak] {
                if (auto self = weak.lock())
                    self->Wake();
            });
    }

    // Main thread: resumes every waiting consumer that has an item or reached the end.
    void Wake() {
        std::vector<Ready> ready;
        {
            std::lock_guard lock(mutex_);
            for (auto& consumer : consumers_) {
                if (!consumer->waiting || (consumer->buffer.empty() && !consumer->ended))
                    continue;
                consumer->waiting = false;
                Ready r{std::move(*consumer->pending), std::move(consumer->registration), false};
                consumer->pending.reset();
                if (!consumer->buffer.empty()) {
                    consumer->current.emplace(std::move(consumer->buffer.front()));
                    consumer->buffer.pop_front();
                    r.result = true;
                } else {
                    consumer->current.reset();
                }
                ready.push_back(std::move(r));
            }
        }
        for (auto& r : ready) {
            r.registration.Dispose();
            r.source.TrySetResult(r.result);
        }
    }

    // Main thread (a cancellation callback).
    void CancelWait(const std::shared_ptr<Consumer>& consumer, std::uint64_t id) {
        std::optional<TaskCompletionSource<bool>> pending;
        CancellationTokenRegistration registration;
        {
            std::lock_guard lock(mutex_);
            if (!consumer->waiting || consumer->waitId != id)
                return;
            consumer->waiting = false;
            pending = std::move(consumer->pending);
            consumer->pending.reset();
            registration = std::move(consumer->registration);
        }
        pending->TrySetCanceled();
    }

    std::mutex mutex_;
    ChannelReader<T> source_;
    std::vector<std::shared_ptr<Consumer>> consumers_;
    std::deque<T> batch_;
    bool connected_ = false;
    bool completed_ = false;
    std::uint64_t connection_ = 0;
    std::uint64_t lastWaitId_ = 0;
    WakeSlot wake_;
};

template <typename T>
class MulticastEnumerator final : public IAsyncEnumerator<T> {
  public:
    MulticastEnumerator(std::shared_ptr<MulticastState<T>> state, CancellationToken token)
        : state_(std::move(state)), consumer_(state_->AddConsumer()), token_(std::move(token)) {}
    MulticastEnumerator(const MulticastEnumerator&) = delete;
    MulticastEnumerator& operator=(const MulticastEnumerator&) = delete;
    ~MulticastEnumerator() override { state_->RemoveConsumer(consumer_); }

    Task<bool> MoveNextAsync() override { return state_->MoveNext(consumer_, token_); }

    const T& Current() const override {
        if (!consumer_->current)
            ThrowNoCurrent();
        return *consumer_->current;
    }

  private:
    std::shared_ptr<MulticastState<T>> state_;
    std::shared_ptr<typename MulticastState<T>::Consumer> consumer_;
    CancellationToken token_;
};

}  // namespace detail

template <typename T>
class MulticastAsyncStream final : public IAsyncEnumerable<T> {
  public:
    static std::shared_ptr<MulticastAsyncStream> Create(ChannelReader<T> source) {
        return std::shared_ptr<MulticastAsyncStream>(new MulticastAsyncStream(std::move(source)));
    }

    // Starts taking the channel's items (those already queued at once). Connecting a connected
    // stream gives a handle to the same connection.
    AsyncStreamConnection Connect() { return state_->Connect(); }

    std::unique_ptr<IAsyncEnumerator<T>> GetAsyncEnumerator(CancellationToken token = {}) override {
        return std::make_unique<detail::MulticastEnumerator<T>>(state_, std::move(token));
    }

  private:
    explicit MulticastAsyncStream(ChannelReader<T> source)
        : state_(std::make_shared<detail::MulticastState<T>>(std::move(source))) {}

    std::shared_ptr<detail::MulticastState<T>> state_;
};

}  // namespace engine
