// Unbounded single-reader channels and multicast async streams: ordered reads, completion,
// cancellation, wake-ups through the main-thread queue, and writers on other threads.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/AsyncStream.h"
#include "engine/async/Channel.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::Channel;
using engine::ChannelClosedException;
using engine::ChannelReader;
using engine::IAsyncEnumerable;
using engine::MulticastAsyncStream;
using engine::Task;

// Result() rethrows the stored exception, whose message is returned. An empty string means that
// nothing was thrown, so callers first assert that the task is faulted.
template <typename T>
std::string FailureOf(const Task<T>& task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// What one reader or consumer saw, and on which thread it ran after each wait.
struct Seen {
    std::vector<int> items;
    bool ended = false;
    std::vector<std::thread::id> threads;
};

// Both parameters are taken by value because the coroutine frame outlives the call: the callers
// Forget() the task, and the frame then needs its own reader and its own share of `seen`.
Task<> DrainChannel(ChannelReader<int> reader, std::shared_ptr<Seen> seen) {
    while (co_await reader.WaitToReadAsync()) {
        // Recorded once per successful wait, not per item, so the size of `threads` tells how many
        // times the loop woke up.
        seen->threads.push_back(std::this_thread::get_id());
        while (auto item = reader.TryRead())
            seen->items.push_back(*item);
    }
    // Reached only when a wait returns false; a wait that throws leaves `ended` false.
    seen->ended = true;
}

// Each MoveNextAsync yields one item, so unlike DrainChannel this records one thread id per item.
Task<> Consume(std::shared_ptr<IAsyncEnumerable<int>> stream, std::shared_ptr<Seen> seen,
               CancellationToken token = {}) {
    // The enumerator lives in the coroutine frame, so the consumer stays subscribed until its loop
    // ends or the frame is destroyed.
    auto e = stream->GetAsyncEnumerator(token);
    while (co_await e->MoveNextAsync()) {
        seen->threads.push_back(std::this_thread::get_id());
        seen->items.push_back(e->Current());
    }
    seen->ended = true;
}

using Ints = std::vector<int>;

// Steps frames until `done` holds; gives up (false) after a generous wall-clock bound, so a lost
// wake-up fails the test instead of hanging it.
template <typename Fixture, typename Done>
bool StepUntil(Fixture& fixture, Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before any frame runs, so one that already holds costs no step.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        fixture.StepOnce();
        // Gives the writer threads a chance to run between frames.
        std::this_thread::yield();
    }
    return true;
}

class AsyncChannel : public trickbox::testing::EngineTest {
  public:
    // Public because StepUntil is a free function and drives the fixture from outside the class.
    void StepOnce() { Step(); }
};

TEST_F(AsyncChannel, ItemsAreReadInWriteOrderAndQueuedItemsNeedNoWait) {
    Channel<int> channel;
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(channel.Writer().TryWrite(i));
    // With items queued the read completes inside the call, without a Step, and takes only the 1.
    Task<int> first = channel.Reader().ReadAsync();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), 1);
    EXPECT_EQ(channel.Reader().TryRead(), 2);
    EXPECT_EQ(channel.Reader().TryRead(), 3);
    EXPECT_EQ(channel.Reader().TryRead(), std::nullopt);
}

TEST_F(AsyncChannel, AWriteWakesTheWaitingReaderInTheNextMainThreadQueueNotInsideTheWrite) {
    Channel<int> channel;
    auto seen = std::make_shared<Seen>();
    DrainChannel(channel.Reader(), seen).Forget();
    // This second wait is registered after the drain loop's wait, so the loop is served first and
    // leaves nothing for it.
    Task<int> read = channel.Reader().ReadAsync();

    channel.Writer().TryWrite(7);
    channel.Writer().TryWrite(8);
    // The reader must not run on the writer's stack: the write only queues the wake-up, and Step()
    // delivers it.
    EXPECT_TRUE(seen->items.empty());
    EXPECT_FALSE(read.IsCompleted());

    Step();
    // Both waits were woken by one queued wake-up; the loop took both items in that frame.
    EXPECT_EQ(seen->items, (Ints{7, 8}));
    ASSERT_EQ(seen->threads.size(), 1u);
    EXPECT_FALSE(read.IsCompleted());  // the first reader took the items
    // The loop went back to waiting during the last Step, so a further write wakes it again.
    channel.Writer().TryWrite(9);
    Step();
    EXPECT_EQ(seen->items, (Ints{7, 8, 9}));
}

TEST_F(AsyncChannel, CompletionEndsReadsAfterTheItemsWrittenBefore) {
    Channel<int> channel;
    auto seen = std::make_shared<Seen>();
    DrainChannel(channel.Reader(), seen).Forget();
    channel.Writer().TryWrite(1);
    // Only the first completion succeeds, and from then on writes are refused, so the 2 never
    // enters the channel.
    EXPECT_TRUE(channel.Writer().TryComplete());
    EXPECT_FALSE(channel.Writer().TryComplete());
    EXPECT_FALSE(channel.Writer().TryWrite(2));
    // Like a write, completion reaches a waiting reader through the queue and not inside
    // TryComplete.
    EXPECT_FALSE(seen->ended);

    Step();
    EXPECT_EQ(seen->items, (Ints{1}));
    EXPECT_TRUE(seen->ended);

    // On a drained, completed channel the two calls differ: ReadAsync has no value to give and
    // faults, while WaitToReadAsync reports the end as a normal false.
    Task<int> read = channel.Reader().ReadAsync();
    ASSERT_TRUE(read.IsFaulted());
    EXPECT_EQ(FailureOf(read), "The channel has been closed.");
    Task<bool> wait = channel.Reader().WaitToReadAsync();
    ASSERT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_FALSE(wait.Result());
}

TEST_F(AsyncChannel, AWaitingReadEndsWhenItsCompletionComesLater) {
    Channel<int> channel;
    Task<int> read = channel.Reader().ReadAsync();
    channel.Writer().TryComplete();
    EXPECT_FALSE(read.IsCompleted());
    Step();
    ASSERT_TRUE(read.IsFaulted());
    EXPECT_EQ(FailureOf(read), "The channel has been closed.");
}

TEST_F(AsyncChannel, CancellingAWaitEndsItAtOnceAndLosesNoItem) {
    Channel<int> channel;
    CancellationTokenSource cts;
    Task<int> read = channel.Reader().ReadAsync(cts.Token());
    // Cancellation ends the read inside Cancel(), whereas a write or completion needs a Step to
    // reach a waiter.
    cts.Cancel();
    EXPECT_TRUE(read.IsCanceled());

    EXPECT_TRUE(channel.Reader().ReadAsync(cts.Token()).IsCanceled());  // already cancelled
    // The cancelled read must no longer claim items: the 5 written after it is still there for
    // TryRead.
    channel.Writer().TryWrite(5);
    Step();
    EXPECT_EQ(channel.Reader().TryRead(), 5);
}

TEST_F(AsyncChannel, AWakeUpDroppedByEngineTeardownDoesNotStallTheChannel) {
    Channel<int> channel;
    Task<int> abandoned = channel.Reader().ReadAsync();
    channel.Writer().TryWrite(1);  // queues a wake-up, which the teardown drops
    // The old engine is destroyed before the new one is built. Assigning make_unique directly
    // would construct the second engine while the first still existed.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();

    // The item is held by the channel and not by the queued wake-up, so it survives the teardown.
    EXPECT_EQ(channel.Reader().TryRead(), 1);
    // If the channel still counted the dropped wake-up as queued, the next write would queue no
    // other and this read would stay pending.
    Task<int> read = channel.Reader().ReadAsync();
    channel.Writer().TryWrite(2);
    Step();
    ASSERT_TRUE(read.IsCompletedSuccessfully());
    EXPECT_EQ(read.Result(), 2);
}

// Each value encodes its writer and position: thread 2 writes 4000 to 5999, so 4005 decodes to
// thread 2, position 5.
TEST_F(AsyncChannel, WritersOnManyThreadsReachTheMainThreadReaderOnceEachInTheirOrder) {
    constexpr int kThreads = 6;
    constexpr int kPerThread = 2000;
    Channel<int> channel;
    auto seen = std::make_shared<Seen>();
    DrainChannel(channel.Reader(), seen).Forget();

    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // The writer handle and `t` are copied into the lambda, since the loop variable changes
        // while the threads run.
        writers.emplace_back([writer = channel.Writer(), t] {
            for (int i = 0; i < kPerThread; ++i)
                writer.TryWrite(t * kPerThread + i);
        });
    }
    // An EXPECT, so that a timeout still goes on to the joins; destroying a joinable std::thread
    // would terminate the program.
    EXPECT_TRUE(StepUntil(*this, [&] {
        return seen->items.size() >= static_cast<std::size_t>(kThreads * kPerThread);
    }));
    for (auto& writer : writers)
        writer.join();
    // Completion waits until all writers are joined, because a write after it would be refused and
    // its item lost.
    channel.Writer().TryComplete();
    Step();

    EXPECT_TRUE(seen->ended);
    // StepUntil accepts a larger count, so the exact size is checked here to catch items delivered
    // twice.
    ASSERT_EQ(seen->items.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // Holds the next position expected from each thread. Threads may interleave freely, but a gap,
    // a repeat or a swap within one thread breaks the match.
    std::vector<int> next(kThreads, 0);
    for (int item : seen->items) {
        const int t = item / kPerThread;
        ASSERT_EQ(item % kPerThread, next[t]) << "thread " << t << " out of order";
        ++next[t];
    }
    for (auto id : seen->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

class AsyncMulticast : public trickbox::testing::EngineTest {
  public:
    void StepOnce() { Step(); }

  protected:
    Channel<int> channel_;
    // Uses channel_, so it must be declared after it: members are initialised in declaration
    // order.
    std::shared_ptr<MulticastAsyncStream<int>> stream_ =
        MulticastAsyncStream<int>::Create(channel_.Reader());

    void Write(std::initializer_list<int> items) {
        for (int item : items)
            channel_.Writer().TryWrite(item);
    }
    // Consume runs up to its first wait inside this call, so the consumer is already subscribed
    // when Start returns and sees writes made right afterwards.
    std::shared_ptr<Seen> Start(CancellationToken token = {}) {
        auto seen = std::make_shared<Seen>();
        Consume(stream_, seen, std::move(token)).Forget();
        return seen;
    }
};

TEST_F(AsyncMulticast, EachConsumerGetsWhatIsWrittenWhileItIteratesInOrder) {
    auto connection = stream_->Connect();
    Write({1});  // nobody iterates: consumed and lost
    auto early = Start();
    // Only `early` is iterating here, so 2 and 3 go to it alone; `late` joins before the 4 and
    // receives just that.
    Write({2, 3});
    auto late = Start();
    Write({4});
    EXPECT_TRUE(early->items.empty());  // delivered through the main-thread queue

    Step();
    EXPECT_EQ(early->items, (Ints{2, 3, 4}));
    EXPECT_EQ(late->items, (Ints{4}));
    EXPECT_EQ(channel_.Reader().TryRead(), std::nullopt);  // the stream took everything
    for (auto id : early->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AsyncMulticast, TheChannelKeepsItsItemsUntilConnectAndAfterDisconnect) {
    // Iterating alone moves nothing out of the channel. Connect() starts the flow and hands this
    // consumer the 1 and 2 written earlier.
    auto seen = Start();
    Write({1, 2});
    Step();
    EXPECT_TRUE(seen->items.empty());

    auto connection = stream_->Connect();
    Step();
    EXPECT_EQ(seen->items, (Ints{1, 2}));

    // After Dispose the stream stops reading, so the 3 stays in the channel and can be read
    // directly.
    connection.Dispose();
    Write({3});
    Step();
    EXPECT_EQ(seen->items, (Ints{1, 2}));
    EXPECT_EQ(channel_.Reader().TryRead(), 3);
}

TEST_F(AsyncMulticast, CompletionEndsEveryConsumerAfterItsItemsAndLaterConsumersAtOnce) {
    auto connection = stream_->Connect();
    auto seen = Start();
    Write({1, 2});
    channel_.Writer().TryComplete();
    EXPECT_FALSE(seen->ended);
    Step();
    EXPECT_EQ(seen->items, (Ints{1, 2}));
    EXPECT_TRUE(seen->ended);

    // On a completed stream the consumer's first wait returns false at once, so it ends inside
    // Start() with no Step.
    auto after = Start();
    EXPECT_TRUE(after->ended);
    EXPECT_TRUE(after->items.empty());
}

TEST_F(AsyncMulticast, ABusyConsumerKeepsWhatArrivesUntilItAsksAgain) {
    auto connection = stream_->Connect();
    auto e = stream_->GetAsyncEnumerator();
    // No MoveNextAsync is outstanding, so the items are kept for this enumerator. The next three
    // calls then complete without a Step, and the fourth finds nothing and waits.
    Write({1, 2, 3});
    for (int expected : {1, 2, 3}) {
        Task<bool> next = e->MoveNextAsync();
        ASSERT_TRUE(next.IsCompletedSuccessfully());
        EXPECT_TRUE(next.Result());
        EXPECT_EQ(e->Current(), expected);
    }
    Task<bool> waiting = e->MoveNextAsync();
    EXPECT_FALSE(waiting.IsCompleted());
}

TEST_F(AsyncMulticast, MisuseOfAnEnumeratorThrows) {
    auto connection = stream_->Connect();
    auto e = stream_->GetAsyncEnumerator();
    // There is no current item until a first MoveNextAsync has succeeded.
    EXPECT_THROW(e->Current(), std::logic_error);
    Task<bool> waiting = e->MoveNextAsync();
    // An enumerator allows one outstanding wait. The refused second call must not disturb the
    // first, which still receives the 1 below.
    EXPECT_THROW(e->MoveNextAsync().Forget(), std::logic_error);
    Write({1});
    Step();
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(e->Current(), 1);
}

TEST_F(AsyncMulticast, AConsumerWhoseEnumeratorIsGoneReceivesNothingMore) {
    auto connection = stream_->Connect();
    auto kept = Start();
    // Declared outside the block so that the task outlives its enumerator and can be inspected
    // afterwards.
    Task<bool> pending;
    {
        auto e = stream_->GetAsyncEnumerator();
        pending = e->MoveNextAsync();
    }
    // Destroying the enumerator ends its open wait at once with false, the normal end of
    // iteration, not with a cancellation.
    ASSERT_TRUE(pending.IsCompletedSuccessfully());
    EXPECT_FALSE(pending.Result());
    Write({1});
    Step();
    EXPECT_EQ(kept->items, (Ints{1}));
}

TEST_F(AsyncMulticast, CancellingAConsumerEndsOnlyItsWait) {
    auto connection = stream_->Connect();
    CancellationTokenSource cts;
    auto e = stream_->GetAsyncEnumerator(cts.Token());
    auto other = Start();
    Task<bool> waiting = e->MoveNextAsync();
    cts.Cancel();
    EXPECT_TRUE(waiting.IsCanceled());
    // The token belongs to the enumerator, so later waits on it are cancelled too, while `other`
    // goes on receiving.
    EXPECT_TRUE(e->MoveNextAsync().IsCanceled());
    Write({1});
    Step();
    EXPECT_EQ(other->items, (Ints{1}));
}

TEST_F(AsyncMulticast, WritersOnManyThreadsReachEveryConsumerOnceEachInTheirOrder) {
    constexpr int kThreads = 6;
    constexpr int kPerThread = 1000;
    constexpr std::size_t kTotal = kThreads * kPerThread;
    auto connection = stream_->Connect();
    auto first = Start();
    auto second = Start();

    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([writer = channel_.Writer(), t] {
            for (int i = 0; i < kPerThread; ++i)
                writer.TryWrite(t * kPerThread + i);
        });
    }
    // Both consumers must have everything before the loop stops, and a timeout still reaches the
    // joins below.
    EXPECT_TRUE(StepUntil(
        *this, [&] { return first->items.size() >= kTotal && second->items.size() >= kTotal; }));
    for (auto& writer : writers)
        writer.join();
    channel_.Writer().TryComplete();
    Step();

    for (const auto& seen : {first, second}) {
        EXPECT_TRUE(seen->ended);
        ASSERT_EQ(seen->items.size(), kTotal);
        std::vector<int> next(kThreads, 0);
        for (int item : seen->items) {
            const int t = item / kPerThread;
            ASSERT_EQ(item % kPerThread, next[t]) << "thread " << t << " out of order";
            ++next[t];
        }
        for (auto id : seen->threads)
            EXPECT_EQ(id, std::this_thread::get_id());
    }
    // The per-thread checks alone would allow the two consumers to see different interleavings;
    // equality rules that out.
    EXPECT_EQ(first->items, second->items);  // one channel order for everybody
}

}  // namespace
