// Many threads publishing, subscribing and disposing at once. `make tsan` runs these under
// ThreadSanitizer: besides their own checks they must leave no race report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bus/Exceptions.h"
#include "bus/events/AsyncBusExtensions.h"
#include "bus/events/AsyncEnumerableMessageBus.h"
#include "bus/events/AsyncMessageBus.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::IAsyncEnumerable;
using engine::Task;
using Tavrin::IDisposable;
using Tavrin::Events::AsyncBus::AsyncMessageBus;
using Tavrin::Events::AsyncBus::AsyncSubscriberExtensions;
using Tavrin::Events::AsyncBus::AsyncEnumerable::AsyncEnumerableMessageBus;

// Publisher and sequence number together identify a message, so a test can tell a lost message
// from a repeated or misplaced one.
struct Alpha {
    int publisher = 0;
    int seq = 0;
};
struct Beta {
    int publisher = 0;
    int seq = 0;
};
struct Fresh {};

// Runs `work` on its own thread and fails the test (ending the program, since a deadlocked
// thread cannot be joined) when it has not finished after a generous bound.
void RunGuarded(const std::function<void()>& work) {
    // The packaged task stores an exception thrown by `work` in the future, and the get at the end
    // rethrows it on the test's thread. Thrown straight out of a std::thread, it would end the
    // program.
    std::packaged_task<void()> task(work);
    auto done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
        std::fprintf(stderr, "bus threads did not finish: deadlock\n");
        std::abort();
    }
    runner.join();
    done.get();
}

// Runs frames on the calling thread until `done` holds. The consumers resume inside those frames,
// so `done` can read what they collected without a lock. On timeout it returns false and leaves
// the caller to clean up and join its threads.
template <typename Fixture, typename Done>
bool StepUntil(Fixture& fixture, Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        fixture.StepOnce();
        std::this_thread::yield();
    }
    return true;
}

class BusConcurrency : public trickbox::testing::EngineTest {
  public:
    // Public, so that the StepUntil template can run a frame from outside the class.
    void StepOnce() { Step(); }
};

// --- The publish/subscribe bus -------------------------------------------------------------

constexpr int kPublishers = 4;
constexpr int kMessages = 1500;  // per publisher and type
constexpr int kChurners = 4;
constexpr int kRounds = 40;
// 4 publishers with 1500 messages each make 6000. A message's slot is publisher * 1500 + seq, so
// publisher 2's message 10 is at 3010 and the last slot is 5999.
constexpr std::size_t kPerType = static_cast<std::size_t>(kPublishers) * kMessages;

// One subscription and what reached it. A subscription is present for a publish when Subscribe
// returned before the publish began and Dispose was called after it returned (times on one
// shared clock).
struct SubscriptionRecord {
    int type = 0;
    // The defaults describe a subscriber that is present throughout: the clock starts at 1, so
    // each publish begins after 0 and ends before the maximum. The permanent subscribers keep
    // them; the churners overwrite both.
    std::uint64_t presentFrom = 0;
    std::uint64_t presentTo = std::numeric_limits<std::uint64_t>::max();
    // Written by handlers only, so unguarded: deliveries of one type must not overlap.
    std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(kPerType, 0);
};

struct PublishTimes {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

TEST_F(BusConcurrency, EveryMessageReachesEverySubscriberPresentForItExactlyOnce) {
    AsyncMessageBus bus;
    // Each reading is an atomic increment, so no two events share a time and the comparisons at
    // the end can be strict.
    std::atomic<std::uint64_t> clock{1};
    std::atomic<int> active[2] = {0, 0};
    std::atomic<int> overlaps{0};

    auto subscribe = [&](SubscriptionRecord* record) -> std::shared_ptr<IDisposable> {
        auto count = [record, &active, &overlaps](int type, int publisher, int seq) {
            // A count other than 0 means that another handler of the type is running at this
            // moment. These handlers do not publish, so that can only be a second delivery and not
            // a nested one.
            if (active[type].fetch_add(1) != 0)
                overlaps.fetch_add(1);
            // A plain increment: if two deliveries of one type overlapped, this would also be a
            // data race for ThreadSanitizer to report.
            ++record->counts[static_cast<std::size_t>(publisher * kMessages + seq)];
            active[type].fetch_sub(1);
        };
        if (record->type == 0) {
            return AsyncSubscriberExtensions::Subscribe<Alpha>(
                bus, [count](const Alpha& m) { count(0, m.publisher, m.seq); });
        }
        return AsyncSubscriberExtensions::Subscribe<Beta>(
            bus, [count](const Beta& m) { count(1, m.publisher, m.seq); });
    };

    std::vector<std::unique_ptr<SubscriptionRecord>> records;
    std::mutex recordsMutex;
    std::vector<std::shared_ptr<IDisposable>> permanent;
    for (int type = 0; type < 2; ++type) {
        records.push_back(std::make_unique<SubscriptionRecord>());
        // Must be set before subscribing, because `subscribe` reads it to choose between Alpha and
        // Beta.
        records.back()->type = type;
        permanent.push_back(subscribe(records.back().get()));
    }
    std::vector<PublishTimes> times[2] = {std::vector<PublishTimes>(kPerType),
                                          std::vector<PublishTimes>(kPerType)};

    RunGuarded([&] {
        std::vector<std::thread> threads;
        for (int p = 0; p < kPublishers; ++p) {
            threads.emplace_back([&, p] {
                for (int seq = 0; seq < kMessages; ++seq) {
                    const auto index = static_cast<std::size_t>(p * kMessages + seq);
                    // The readings are taken just outside the publish, so the recorded interval
                    // covers all of it.
                    times[0][index].start = clock.fetch_add(1);
                    bus.PublishAsync(Alpha{p, seq}).Forget();
                    times[0][index].end = clock.fetch_add(1);
                    times[1][index].start = clock.fetch_add(1);
                    bus.PublishAsync(Beta{p, seq}).Forget();
                    times[1][index].end = clock.fetch_add(1);
                }
            });
        }
        for (int s = 0; s < kChurners; ++s) {
            threads.emplace_back([&, s] {
                std::vector<std::unique_ptr<SubscriptionRecord>> mine;
                for (int round = 0; round < kRounds; ++round) {
                    auto record = std::make_unique<SubscriptionRecord>();
                    // Neighbouring churners take different types and each one switches every
                    // round, so both types keep gaining and losing subscribers.
                    record->type = (s + round) % 2;
                    auto subscription = subscribe(record.get());
                    // Read after Subscribe has returned, while the end is read before Dispose is
                    // called. The recorded span is therefore no longer than the real one, and a
                    // delivery at its edges is not counted as missing.
                    record->presentFrom = clock.fetch_add(1);
                    // Keeps the subscription for 50, 100, 150 or 200 yields depending on the
                    // round, to vary how many publishes fall within it.
                    for (int spin = 0; spin < 50 * (1 + round % 4); ++spin)
                        std::this_thread::yield();
                    record->presentTo = clock.fetch_add(1);
                    subscription->Dispose();
                    // Moves the pointer and not the record, so the address held by the handler
                    // stays valid. The records are kept to the end because the checks read their
                    // counts.
                    mine.push_back(std::move(record));
                }
                // Guards the shared list against the other churners. After the threads are joined
                // it is read without the lock.
                std::lock_guard lock(recordsMutex);
                for (auto& record : mine)
                    records.push_back(std::move(record));
            });
        }
        for (auto& thread : threads)
            thread.join();
    });
    for (auto& subscription : permanent)
        subscription->Dispose();

    EXPECT_EQ(overlaps.load(), 0) << "two deliveries of one type ran at the same time";
    // The 2 permanent subscribers and 4 * 40 short ones make 162.
    ASSERT_EQ(records.size(), 2u + kChurners * kRounds);
    int duplicates = 0;
    int missing = 0;
    std::size_t checked = 0;
    for (const auto& record : records) {
        for (std::size_t i = 0; i < kPerType; ++i) {
            const auto count = record->counts[i];
            const PublishTimes& publish = times[record->type][i];
            duplicates += count > 1 ? 1 : 0;
            // A record present from 10 to 40 must have a publish that ran from 12 to 15. One that
            // ran from 38 to 41 may have arrived or not and is left out here, though a duplicate
            // of it would still count above.
            if (record->presentFrom < publish.start && publish.end < record->presentTo) {
                ++checked;
                missing += count == 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(missing, 0);
    // Two permanent subscribers with 6000 messages each give 12000. Without this bound the test
    // could pass with nothing checked for missing messages.
    EXPECT_GE(checked, 2 * kPerType);  // at least the permanent subscribers were checked
}

TEST_F(BusConcurrency, HandlersSubscribeAndPublishInsideDeliveriesWhileOtherThreadsSubscribe) {
    // An Alpha handler subscribes a Beta handler, publishes Beta to it and disposes it, while
    // other threads subscribe and dispose handlers of both types: subscribing inside a delivery
    // must not wait for a lock that another thread's subscription holds.
    AsyncMessageBus bus;
    std::atomic<int> alphaDeliveries{0};
    std::atomic<int> innerCalls{0};
    auto nesting = AsyncSubscriberExtensions::Subscribe<Alpha>(bus, [&](const Alpha&) {
        alphaDeliveries.fetch_add(1);
        auto inner = AsyncSubscriberExtensions::Subscribe<Beta>(
            bus, [&](const Beta&) { innerCalls.fetch_add(1); });
        // Runs on the thread of the Alpha delivery, which stays open meanwhile. The handler has
        // just been subscribed and is disposed after the publish returns, so it must get this
        // message.
        bus.PublishAsync(Beta{}).Forget();
        inner->Dispose();
    });
    // The opposite direction to the handler above: a Beta delivery subscribes to Alpha while Alpha
    // deliveries reach for Beta. If Subscribe waited for a running delivery of its type, the two
    // could wait for each other.
    auto betaSide = AsyncSubscriberExtensions::Subscribe<Beta>(bus, [&](const Beta&) {
        AsyncSubscriberExtensions::Subscribe<Alpha>(bus, [](const Alpha&) {})->Dispose();
    });

    constexpr int kLoops = 1500;
    RunGuarded([&] {
        std::vector<std::thread> threads;
        // Each pass starts three threads, publishing Alpha, publishing Beta, and subscribing to
        // both, so six run at once.
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kLoops; ++i)
                    bus.PublishAsync(Alpha{}).Forget();
            });
            threads.emplace_back([&] {
                for (int i = 0; i < kLoops; ++i)
                    bus.PublishAsync(Beta{}).Forget();
            });
            threads.emplace_back([&] {
                for (int i = 0; i < kLoops; ++i) {
                    AsyncSubscriberExtensions::Subscribe<Alpha>(bus, [](const Alpha&) {
                    })->Dispose();
                    AsyncSubscriberExtensions::Subscribe<Beta>(bus, [](const Beta&) {})->Dispose();
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
    });
    // Alpha is published by two of the threads and by none of the handlers, so the number is
    // exactly 2 * 1500 = 3000.
    EXPECT_EQ(alphaDeliveries.load(), 2 * kLoops);
    // Each inner handler was present for the publish its own delivery made; Beta publishes of
    // other threads that started while it was subscribed reach it too.
    EXPECT_GE(innerCalls.load(), 2 * kLoops);
}

TEST_F(BusConcurrency, ThreadsSubscribingToANewTypeAtOnceShareOnePipe) {
    AsyncMessageBus bus;
    constexpr int kThreads = 8;
    std::atomic<int> calls{0};
    // Sized in advance: each thread assigns its own element and the vector does not grow, so no
    // lock is needed.
    std::vector<std::shared_ptr<IDisposable>> subscriptions(kThreads);
    RunGuarded([&] {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                subscriptions[static_cast<std::size_t>(t)] =
                    AsyncSubscriberExtensions::Subscribe<Fresh>(
                        bus, [&](const Fresh&) { calls.fetch_add(1); });
            });
        }
        for (auto& thread : threads)
            thread.join();
    });
    bus.PublishAsync(Fresh{}).Forget();
    // If two threads had each made a pipe for the type, the publish would reach the subscribers of
    // one of them and the count would fall short of 8.
    EXPECT_EQ(calls.load(), kThreads);
}

// --- The stream-read bus -------------------------------------------------------------------

struct Received {
    std::vector<Alpha> items;
    bool ended = false;
};

// The pointers are taken by value so that the suspended coroutine owns them. `items` grows in the
// frames that the test steps, not on the publishers' threads.
Task<> Consume(std::shared_ptr<IAsyncEnumerable<Alpha>> stream, std::shared_ptr<Received> out) {
    auto e = stream->GetAsyncEnumerator();
    while (co_await e->MoveNextAsync())
        out->items.push_back(e->Current());
    out->ended = true;
}

// Each publisher's messages, in its order, exactly `expected[p]` of them.
void ExpectEachPublisherInOrder(const Received& received, const std::vector<int>& expected) {
    // next[p] is the sequence number due from publisher p. The items (0,0), (1,0), (0,1) leave {2,
    // 1}: publishers may interleave, but a gap, a repeat or a swap within one of them fails at
    // once. At the end it is also the number of messages received from each.
    std::vector<int> next(expected.size(), 0);
    for (const auto& item : received.items) {
        ASSERT_LT(static_cast<std::size_t>(item.publisher), next.size());
        ASSERT_EQ(item.seq, next[static_cast<std::size_t>(item.publisher)])
            << "publisher " << item.publisher;
        ++next[static_cast<std::size_t>(item.publisher)];
    }
    EXPECT_EQ(next, expected);
}

TEST_F(BusConcurrency, StreamConsumersGetEveryMessageOfEveryThreadInOrder) {
    AsyncEnumerableMessageBus bus;
    auto stream = bus.Receive<Alpha>();
    auto first = std::make_shared<Received>();
    auto second = std::make_shared<Received>();
    // Both consumers are waiting before the first publisher starts, so they can be required to get
    // every message.
    Consume(stream, first).Forget();
    Consume(stream, second).Forget();

    std::vector<std::thread> threads;
    for (int p = 0; p < kPublishers; ++p) {
        threads.emplace_back([&bus, p] {
            for (int seq = 0; seq < kMessages; ++seq)
                bus.Publish(Alpha{p, seq});
        });
    }
    // Meanwhile other threads receive: the type they share gives one stream, and a type that
    // is new to all of them gives one stream too.
    std::atomic<int> otherStreams{0};
    std::vector<std::shared_ptr<IAsyncEnumerable<Beta>>> betas(4);
    for (std::size_t r = 0; r < betas.size(); ++r) {
        threads.emplace_back([&, r] {
            // The threads race to be first for Beta. Each stores its stream in its own slot, and
            // the slots are compared after the join.
            betas[r] = bus.Receive<Beta>();
            for (int i = 0; i < 200; ++i) {
                if (bus.Receive<Alpha>() != stream)
                    otherStreams.fetch_add(1);
            }
        });
    }
    // Frames run while the publishers are still at work, so messages are taken out and put in at
    // the same time. The bound is "at least", and the check of the order below rejects any extra
    // message.
    EXPECT_TRUE(StepUntil(*this, [&] {
        return first->items.size() >= kPerType && second->items.size() >= kPerType;
    }));
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(otherStreams.load(), 0);
    for (const auto& beta : betas)
        EXPECT_EQ(beta, betas[0]);
    const std::vector<int> all(kPublishers, kMessages);
    ExpectEachPublisherInOrder(*first, all);
    ExpectEachPublisherInOrder(*second, all);
}

TEST_F(BusConcurrency, APublishRacingDisposeIsDeliveredOrRefusedNeverLost) {
    AsyncEnumerableMessageBus bus;
    auto received = std::make_shared<Received>();
    Consume(bus.Receive<Alpha>(), received).Forget();

    std::vector<int> delivered(kPublishers, 0);
    std::vector<std::thread> threads;
    for (int p = 0; p < kPublishers; ++p) {
        threads.emplace_back([&bus, &delivered, p] {
            for (int seq = 0;; ++seq) {
                try {
                    bus.Publish(Alpha{p, seq});
                } catch (const Tavrin::ObjectDisposedException&) {
                    // `seq` is the first number refused, so it is also how many were accepted: a
                    // refusal at 700 means that 0 to 699 went through. Each thread writes its own
                    // element.
                    delivered[static_cast<std::size_t>(p)] = seq;
                    return;
                }
            }
        });
    }
    // Waits until messages are flowing, so that Dispose falls among running publishes.
    EXPECT_TRUE(StepUntil(*this, [&] { return received->items.size() >= 2000; }));
    // Must come before the join, because the publishers loop until the bus refuses them.
    bus.Dispose();
    for (auto& thread : threads)
        thread.join();
    // Messages accepted before the disposal may still be queued, so frames go on until the
    // consumer has seen the end of the stream.
    EXPECT_TRUE(StepUntil(*this, [&] { return received->ended; }));
    // The counts must match exactly: fewer would mean that an accepted message was lost, more that
    // a refused one was delivered after all.
    ExpectEachPublisherInOrder(*received, delivered);
}

}  // namespace
