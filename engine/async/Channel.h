#pragma once
// Channel<T>: an unbounded queue with one reader, which any thread may write.
//
//   Channel<Score> channel;
//   channel.Writer().TryWrite(Score{3});            // any thread
//   Score next = co_await channel.Reader().ReadAsync();   // a main-thread task
//
// - Items are read in the order they were written (the order in which writers got the channel's
//   lock when several threads write).
// - TryWrite never waits: the channel has no bound. After TryComplete, writes are refused (false)
//   and the reader sees the end once the items written before are read.
// - Copies of a Channel, ChannelWriter or ChannelReader share one channel.
//
// Threads. The writer side (TryWrite, TryComplete) and TryRead may be called from any thread.
// Waiting (WaitToReadAsync, ReadAsync) is for main-thread tasks, like every task. A write never
// resumes a waiting reader inside the write, whichever thread writes: it hands the wake-up to the
// main-thread queue, so the reader's continuation runs on the main thread in frame step 2 (of the
// next frame when the write happened after step 2). At most one wake-up is queued at a time, so
// a burst of writes costs one queued action.
//
// A wait under a token ends cancelled (OperationCanceledException) inside the Cancel call; a
// token that is already cancelled gives a cancelled task at once.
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
#include "engine/async/Task.h"
#include "engine/core/Exception.h"

namespace engine {

// Reading from a channel that is completed and empty.
class ChannelClosedException : public engine::Exception {
  public:
    ChannelClosedException() : engine::Exception("The channel has been closed.") {}
};

namespace detail {

// Hands `wake` to the main-thread queue. `release` runs exactly once: just before `wake` runs,
// or when the queue drops the action unrun (engine teardown), so the owner may queue again.
void PostMainThreadWake(std::function<void()> release, std::function<void()> wake);

// At most one queued wake-up per owner. Guarded by the owner's lock.
class WakeSlot {
  public:
    // A ticket for a new wake-up, or 0 when one is already queued.
    std::uint64_t Claim() noexcept {
        if (queued_)
            return 0;
        queued_ = true;
        return ++ticket_;
    }
    void Release(std::uint64_t ticket) noexcept {
        if (queued_ && ticket == ticket_)
            queued_ = false;
    }

  private:
    bool queued_ = false;
    std::uint64_t ticket_ = 0;
};

// Main-thread wait records keep cancellation registrations, which belong to the main thread.
// When such a record outlives its reader (its task coroutine was destroyed at teardown) and the
// last owner of the record goes away on another thread, its registrations are handed to the
// main-thread queue to be dropped there.
void DropOnMainThread(std::vector<CancellationTokenRegistration> registrations);

template <typename T>
Task<T> CanceledTask() {
    TaskCompletionSource<T> source;
    source.SetCanceled();
    return source.Task();
}

template <typename T>
class ChannelState : public std::enable_shared_from_this<ChannelState<T>> {
  public:
    using Drain = std::shared_ptr<const std::function<void()>>;

    ChannelState() = default;
    ChannelState(const ChannelState&) = delete;
    ChannelState& operator=(const ChannelState&) = delete;

    ~ChannelState() {
        std::vector<CancellationTokenRegistration> registrations;
        for (auto& waiter : waiters_)
            registrations.push_back(std::move(waiter.registration));
        if (!registrations.empty())
            DropOnMainThread(std::move(registrations));
    }

    bool Write(T item) {
        std::unique_lock lock(mutex_);
        if (completed_)
            return false;
        items_.push_back(std::move(item));
        Signal(lock);
        return true;
    }

    bool Complete() {
        std::unique_lock lock(mutex_);
        if (completed_)
            return false;
        completed_ = true;
        Signal(lock);
        return true;
    }

    std::optional<T> TryRead() {
        std::lock_guard lock(mutex_);
        if (items_.empty())
            return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        return item;
    }

    Task<bool> WaitToRead(const CancellationToken& token) {
        if (token.IsCancellationRequested())
            return CanceledTask<bool>();
        std::lock_guard lock(mutex_);
        if (!items_.empty())
            return Task<bool>::FromResult(true);
        if (completed_)
            return Task<bool>::FromResult(false);
        Waiter waiter;
        waiter.id = ++lastWaiterId_;
        if (token.CanBeCanceled()) {
            // The token is not cancelled (checked above, and it changes on this thread only),
            // so Register only records the callback.
            std::weak_ptr<ChannelState> weak = this->shared_from_this();
            waiter.registration = token.Register([weak, id = waiter.id] {
                if (auto self = weak.lock())
                    self->CancelWaiter(id);
            });
        }
        Task<bool> task = waiter.source.Task();
        waiters_.push_back(std::move(waiter));
        return task;
    }

    // The connected reader of a multicast stream. It is called on the writing thread after every
    // write and at completion, with no lock of the channel held.
    void SetDrain(Drain drain) {
        std::lock_guard lock(mutex_);
        drain_ = std::move(drain);
    }

    // Moves every queued item to the end of `out`; true when the channel is completed.
    bool TakeAll(std::deque<T>& out) {
        std::lock_guard lock(mutex_);
        for (auto& item : items_)
            out.push_back(std::move(item));
        items_.clear();
        return completed_;
    }

  private:
    struct Waiter {
        std::uint64_t id = 0;
        TaskCompletionSource<bool> source;
        CancellationTokenRegistration registration;
    };

    // After a write or the completion: queue a wake-up for waiting readers and run the drain,
    // both outside the lock.
    void Signal(std::unique_lock<std::mutex>& lock) {
        std::uint64_t ticket = waiters_.empty() ? 0 : wake_.Claim();
        Drain drain = drain_;
        lock.unlock();
        if (ticket != 0)
            QueueWake(ticket);
        if (drain)
            (*drain)();
    }

    void QueueWake(std::uint64_t ticket) {
        std::weak_ptr<ChannelState> weak = this->shared_from_this();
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

    // Main thread.
    void Wake() {
        std::vector<Waiter> ready;
        bool hasItem = false;
        {
            std::lock_guard lock(mutex_);
            if (items_.empty() && !completed_)
                return;  // another reader took the items first
            hasItem = !items_.empty();
            ready.swap(waiters_);
        }
        for (auto& waiter : ready) {
            waiter.registration.Dispose();
            waiter.source.TrySetResult(hasItem);
        }
    }

    // Main thread (a cancellation callback).
    void CancelWaiter(std::uint64_t id) {
        std::optional<Waiter> canceled;
        {
            std::lock_guard lock(mutex_);
            for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
                if (it->id == id) {
                    canceled.emplace(std::move(*it));
                    waiters_.erase(it);
                    break;
                }
            }
        }
        if (canceled)
            canceled->source.TrySetCanceled();
    }

    std::mutex mutex_;
    std::deque<T> items_;
    bool completed_ = false;
    std::vector<Waiter> waiters_;
    std::uint64_t lastWaiterId_ = 0;
    WakeSlot wake_;
    Drain drain_;
};

template <typename T>
class MulticastState;

}  // namespace detail

template <typename T>
class ChannelWriter {
  public:
    // Adds an item; false once the channel is completed.
    bool TryWrite(T item) const { return state_->Write(std::move(item)); }
    // Ends the channel: no more writes; the reader sees the end after the items written before.
    // False when it was already completed.
    bool TryComplete() const { return state_->Complete(); }

  private:
    template <typename>
    friend class Channel;
    explicit ChannelWriter(std::shared_ptr<detail::ChannelState<T>> state)
        : state_(std::move(state)) {}

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
class ChannelReader {
  public:
    // The next item when one is queued.
    std::optional<T> TryRead() const { return state_->TryRead(); }

    // Completes with true when an item can be read, with false when the channel is completed
    // and empty.
    Task<bool> WaitToReadAsync(CancellationToken token = {}) const {
        return state_->WaitToRead(token);
    }

    // The next item; fails with ChannelClosedException when the channel is completed and empty.
    Task<T> ReadAsync(CancellationToken token = {}) const {
        if (token.IsCancellationRequested())
            return detail::CanceledTask<T>();
        if (auto item = TryRead())
            return Task<T>::FromResult(std::move(*item));
        return ReadLoop(*this, std::move(token));
    }

  private:
    template <typename>
    friend class Channel;
    template <typename>
    friend class detail::MulticastState;
    explicit ChannelReader(std::shared_ptr<detail::ChannelState<T>> state)
        : state_(std::move(state)) {}

    static Task<T> ReadLoop(ChannelReader reader, CancellationToken token) {
        while (co_await reader.WaitToReadAsync(token)) {
            if (auto item = reader.TryRead())
                co_return std::move(*item);
        }
        throw ChannelClosedException();
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

// An unbounded channel with a single reader.
template <typename T>
class Channel {
  public:
    Channel() : state_(std::make_shared<detail::ChannelState<T>>()) {}

    ChannelWriter<T> Writer() const { return ChannelWriter<T>(state_); }
    ChannelReader<T> Reader() const { return ChannelReader<T>(state_); }

  private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

}  // namespace engine
