// The asynchronous publish/subscribe bus: delivery, the publish's task, subscriptions, disposal,
// the pooled task arrays and the shorthands.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bus/Exceptions.h"
#include "bus/events/AsyncBusExtensions.h"
#include "bus/events/AsyncMessageBus.h"
#include "bus/events/CappedArrayPool.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::Task;
using engine::TaskCompletionSource;
using Tavrin::IDisposable;
using Tavrin::ObjectDisposedException;
using Tavrin::Events::AsyncBus::AsyncMessageBus;
using Tavrin::Events::AsyncBus::AsyncPublisherExtensions;
using Tavrin::Events::AsyncBus::AsyncSubscriberExtensions;
using Tavrin::Events::AsyncBus::IMessage;
using TaskPool = Tavrin::Events::AsyncBus::Internal::CappedArrayPool<Task<>>;

struct Ping : IMessage {
    explicit Ping(int v = 0) : value(v) {}
    int value;
};
struct Pong {
    std::string text;
};

// Turns the outcome of a finished task into text that can be compared: Result rethrows the stored
// exception, whose message is returned, and success gives an empty string. A cancelled task also
// arrives here as an exception, with the message that the Cancelled case below expects.
std::string FailureOf(const Task<>& task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class AsyncBus : public trickbox::testing::EngineTest {
  protected:
    // Subscribes a handler that appends `label` to calls_ and gives a completed task.
    std::shared_ptr<IDisposable> Record(const std::string& label) {
        return bus_.Subscribe<Ping>([this, label](Ping, CancellationToken) {
            calls_.push_back(label);
            return Task<>::CompletedTask();
        });
    }

    AsyncMessageBus bus_;
    std::vector<std::string> calls_;
};

TEST_F(AsyncBus, HandlersRunInSubscriptionOrderInsideThePublishWithTheSameMessageAndToken) {
    std::vector<std::pair<int, CancellationToken>> seen;
    std::vector<std::shared_ptr<IDisposable>> subs;
    for (int i = 0; i < 3; ++i) {
        subs.push_back(bus_.Subscribe<Ping>([&seen, i](Ping ping, CancellationToken token) {
            // Packs message and handler into one number: for value 4 the handlers add 40, 41 and
            // 42. Comparing by position then checks the order of the calls and the message each
            // one received.
            seen.emplace_back(ping.value * 10 + i, token);
            return Task<>::CompletedTask();
        }));
    }
    CancellationTokenSource cts;
    Task<> publish = bus_.PublishAsync(Ping(4), cts.Token());
    EXPECT_TRUE(publish.IsCompletedSuccessfully());
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].first, 40 + i);
        EXPECT_TRUE(seen[i].second == cts.Token());
    }
}

TEST_F(AsyncBus, PublishingATypeWithoutSubscribersCompletesAtOnce) {
    // Keeps a Ping subscriber on the bus, so the empty calls_ below also shows that a Pong does
    // not reach handlers of another type.
    auto sub = Record("ping");
    EXPECT_TRUE(bus_.PublishAsync(Pong{"x"}).IsCompletedSuccessfully());
    EXPECT_TRUE(calls_.empty());
}

// How each handler's task ends, and what the publish's task must then be.
enum class Outcome { Succeed, Fail, Cancel, SucceedLater, FailLater };

// One row of the table: the handlers' outcomes in subscription order and the state expected of the
// publish's task.
struct CombineCase {
    const char* name;
    std::vector<Outcome> handlers;
    bool pendingBeforeLater;  // is the publish pending until the later outcomes happen?
    const char* failure;      // the publish's failure ("" when it succeeds), after everything
    bool canceled;
};

class AsyncBusCombine : public AsyncBus, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(AsyncBusCombine, ThePublishTaskWaitsForEveryHandlerAndPassesOnTheFirstFailure) {
    const CombineCase& c = GetParam();
    // One source for each handler, so that indexes match, although the handlers that finish at
    // once leave theirs unused.
    std::vector<TaskCompletionSource<>> later(c.handlers.size());
    std::vector<std::shared_ptr<IDisposable>> subs;
    int called = 0;
    for (std::size_t i = 0; i < c.handlers.size(); ++i) {
        subs.push_back(bus_.Subscribe<Ping>(
            [&called, outcome = c.handlers[i], source = later[i], i](Ping, CancellationToken) {
                ++called;
                TaskCompletionSource<> now;
                switch (outcome) {
                    case Outcome::Succeed:
                        now.SetResult();
                        return now.Task();
                    case Outcome::Fail:
                        now.SetException(
                            std::make_exception_ptr(std::runtime_error("h" + std::to_string(i))));
                        return now.Task();
                    case Outcome::Cancel:
                        now.SetCanceled();
                        return now.Task();
                    // Both later outcomes return a pending task here. Which of the two it becomes
                    // is decided after the publish, in the loop that completes the sources.
                    default:
                        return source.Task();
                }
            }));
    }
    Task<> publish = bus_.PublishAsync(Ping(1));
    EXPECT_EQ(called, static_cast<int>(c.handlers.size()));  // every handler started at once
    // Has to be checked before the loop below completes the sources, since afterwards every case
    // is complete.
    EXPECT_EQ(!publish.IsCompleted(), c.pendingBeforeLater);
    for (std::size_t i = 0; i < c.handlers.size(); ++i) {
        if (c.handlers[i] == Outcome::SucceedLater)
            later[i].SetResult();
        if (c.handlers[i] == Outcome::FailLater)
            later[i].SetException(
                std::make_exception_ptr(std::runtime_error("late" + std::to_string(i))));
    }
    // No Step comes between the last completion and this check: the publish's task must complete
    // as part of SetResult or SetException on its last pending handler.
    ASSERT_TRUE(publish.IsCompleted());
    EXPECT_EQ(publish.IsCanceled(), c.canceled);
    EXPECT_EQ(FailureOf(publish), c.failure);
}

// In FaultBeatsEarlierCancel handler 0 is cancelled and handler 1 fails, and the publish must fail
// with "h1" rather than count as cancelled. In FailNowWaitsForLater handler 0 has failed already,
// yet the publish stays pending until handler 1 finishes and then fails with "h0". The number in
// the text is the handler's index, so FirstFailureInOrder can tell "h1" from "h2".
INSTANTIATE_TEST_SUITE_P(
    Cases, AsyncBusCombine,
    ::testing::Values(
        CombineCase{"None", {}, false, "", false},
        CombineCase{"OneDone", {Outcome::Succeed}, false, "", false},
        CombineCase{"OneLater", {Outcome::SucceedLater}, true, "", false},
        CombineCase{
            "AllDone", {Outcome::Succeed, Outcome::Succeed, Outcome::Succeed}, false, "", false},
        CombineCase{"SlowerLast", {Outcome::Succeed, Outcome::SucceedLater}, true, "", false},
        CombineCase{"TwoLater", {Outcome::SucceedLater, Outcome::SucceedLater}, true, "", false},
        CombineCase{"FirstFailureInOrder",
                    {Outcome::Succeed, Outcome::Fail, Outcome::Fail},
                    false,
                    "h1",
                    false},
        CombineCase{
            "FaultBeatsEarlierCancel", {Outcome::Cancel, Outcome::Fail}, false, "h1", false},
        CombineCase{"Cancelled",
                    {Outcome::Succeed, Outcome::Cancel},
                    false,
                    "The operation was canceled.",
                    true},
        CombineCase{"LaterFailure", {Outcome::FailLater, Outcome::Succeed}, true, "late0", false},
        CombineCase{
            "FailNowWaitsForLater", {Outcome::Fail, Outcome::SucceedLater}, true, "h0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsyncBus, AHandlerThatThrowsStopsTheDeliveryAndReturnsTheArray) {
    // Renting and returning leaves a known array of length 3 in the shared pool. The three
    // subscriptions below make the delivery ask for that length, so its identity shows whether the
    // array came back.
    auto premade = TaskPool::Shared8Limit().Rent(3);
    TaskPool::Shared8Limit().Return(premade);

    auto a = Record("a");
    // The return type is spelled out because the body has no return statement from which it could
    // be deduced.
    auto b = bus_.Subscribe<Ping>([this](Ping, CancellationToken) -> Task<> {
        calls_.push_back("b");
        throw std::runtime_error("boom");
    });
    auto c = Record("c");
    try {
        // The exception leaves PublishAsync itself instead of being stored in a task, so it is
        // caught here without looking at any result.
        bus_.PublishAsync(Ping(1)).Forget();
        ADD_FAILURE() << "the handler's exception did not reach the publisher";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "boom");
    }
    // "c" is absent: the handlers after the throwing one are not called in this delivery.
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));

    // Gives the same array only if the failed publish returned it on its way out through the
    // exception.
    auto again = TaskPool::Shared8Limit().Rent(3);
    EXPECT_EQ(again, premade);
    TaskPool::Shared8Limit().Return(again);

    // The delivery lock was released: another thread can publish the type.
    b->Dispose();
    // The publish has to come from another thread, because a thread may enter a delivery of the
    // same type again, as AHandlerMayPublishItsOwnTypeAgain shows, and would not notice a lock
    // that it still holds itself.
    auto other = std::async(std::launch::async, [this] { bus_.PublishAsync(Ping(2)).Forget(); });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Rethrows whatever the other thread threw. Its writes to calls_ are also visible from here
    // on, so the vector can be read without a lock.
    other.get();
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "a", "c"}));
}

TEST_F(AsyncBus, TheTaskArrayIsRentedForTheDeliveryAndGoesBackAtOnce) {
    // The two counts lie on either side of the pool's length limit of 8: arrays of 3 are reused,
    // arrays of 12 are not.
    for (int count : {3, 12}) {
        SCOPED_TRACE(count);
        auto premade = TaskPool::Shared8Limit().Rent(count);
        TaskPool::Shared8Limit().Return(premade);
        int called = 0;
        bool rentedDuringDelivery = true;
        std::vector<std::shared_ptr<IDisposable>> subs;
        for (int i = 0; i < count; ++i) {
            subs.push_back(bus_.Subscribe<Ping>([&, count](Ping, CancellationToken) {
                ++called;
                // The delivery holds the array made in advance (when there is one): another
                // renter of the length now gets a fresh array.
                auto fresh = TaskPool::Shared8Limit().Rent(count);
                // Gathers the result of every handler, so a single call that was given the
                // delivery's own array is enough to fail the test.
                rentedDuringDelivery = rentedDuringDelivery && fresh != premade;
                TaskPool::Shared8Limit().Return(fresh);
                return Task<>::CompletedTask();
            }));
        }
        EXPECT_TRUE(bus_.PublishAsync(Ping(1)).IsCompletedSuccessfully());
        EXPECT_EQ(called, count);
        EXPECT_TRUE(rentedDuringDelivery);
        // For length 3 the handlers' extra array was returned during the delivery and the
        // delivery's own array after it. The check expects the one returned last.
        auto after = TaskPool::Shared8Limit().Rent(count);
        EXPECT_EQ(after == premade, count <= 8);  // lengths above 8 are never pooled
        TaskPool::Shared8Limit().Return(after);
        // The handlers refer to locals of this pass, so they must be off the bus before the next
        // pass publishes.
        for (auto& sub : subs)
            sub->Dispose();
    }
}

TEST_F(AsyncBus, AHandlerMayPublishItsOwnTypeAgain) {
    std::vector<int> seen;
    auto sub = bus_.Subscribe<Ping>([&](Ping ping, CancellationToken) {
        seen.push_back(ping.value);
        // Publishes from inside a delivery of the same type on the same thread, so the delivery
        // lock must let its owner in again. Returning the inner publish's task ties the three
        // together: the outer one completes when the messages 2 and 3 are done.
        if (ping.value < 3)
            return bus_.PublishAsync(Ping(ping.value + 1));
        return Task<>::CompletedTask();
    });
    EXPECT_TRUE(bus_.PublishAsync(Ping(1)).IsCompletedSuccessfully());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(AsyncBus, ADeliveryCallsTheHandlersPresentWhenItStarted) {
    // Declared before the handler that uses them by reference, and `last` is assigned before the
    // first publish because the handler dereferences it.
    std::shared_ptr<IDisposable> added;
    std::shared_ptr<IDisposable> last;
    auto first = bus_.Subscribe<Ping>([&](Ping, CancellationToken) {
        calls_.push_back("first");
        // The handler runs in both publishes; the check keeps it from subscribing "added" a second
        // time. Disposing `last` again in the second publish does nothing.
        if (!added)
            added = Record("added");
        last->Dispose();
        return Task<>::CompletedTask();
    });
    last = Record("last");

    bus_.PublishAsync(Ping(1)).Forget();
    // "last" was disposed and "added" subscribed while this delivery ran, yet neither change shows
    // until the next one.
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "last"}));
    calls_.clear();
    bus_.PublishAsync(Ping(2)).Forget();
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "added"}));
}

TEST_F(AsyncBus, DisposingASubscriptionRemovesItsOwnRegistrationOnce) {
    auto handler = [this](Ping, CancellationToken) {
        calls_.push_back("h");
        return Task<>::CompletedTask();
    };
    // The same callable is registered twice with "g" in between, so the order of the calls tells
    // which of the two registrations is left.
    auto h1 = bus_.Subscribe<Ping>(handler);
    auto g = Record("g");
    auto h2 = bus_.Subscribe<Ping>(handler);

    h2->Dispose();
    // A repeated Dispose must not fall through to the other registration of the same handler,
    // which would leave "g" alone.
    h2->Dispose();
    bus_.PublishAsync(Ping(1)).Forget();
    // Removing the first match instead of the subscription's own registration would give "g", "h".
    EXPECT_EQ(calls_, (std::vector<std::string>{"h", "g"}));

    calls_.clear();
    h1->Dispose();
    bus_.PublishAsync(Ping(1)).Forget();
    EXPECT_EQ(calls_, (std::vector<std::string>{"g"}));
}

TEST_F(AsyncBus, AfterDisposeThePublishAndSubscribeFailAndOldSubscriptionsDoNothing) {
    auto sub = Record("a");
    bus_.Dispose();
    bus_.Dispose();

    auto expectDisposed = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no ObjectDisposedException";
        } catch (const ObjectDisposedException& e) {
            EXPECT_EQ(e.ObjectName(), "AsyncMessageBus");
            EXPECT_STREQ(e.what(),
                         "Cannot access a disposed object. Object name: 'AsyncMessageBus'.");
        }
    };
    expectDisposed([&] { bus_.PublishAsync(Ping(1)).Forget(); });
    expectDisposed([&] { Record("b"); });
    // A subscription may outlive its bus's disposal, so owners can dispose the two in either
    // order.
    EXPECT_NO_THROW(sub->Dispose());
    EXPECT_TRUE(calls_.empty());
}

// Checks two shapes of handler, one that returns nothing and one that returns a task. The second
// negates the value, so 5 and -5 show which handler ran and in which order.
TEST_F(AsyncBus, TheShorthandsSubscribeCallbacksAndForgetThePublish) {
    std::vector<int> seen;
    auto plain = AsyncSubscriberExtensions::Subscribe<Ping>(
        bus_, [&](const Ping& ping) { seen.push_back(ping.value); });
    TaskCompletionSource<> slow;
    auto tasked = AsyncSubscriberExtensions::Subscribe<Ping>(bus_, [&](Ping ping) {
        seen.push_back(-ping.value);
        return slow.Task();
    });

    CancellationTokenSource cts;
    cts.Cancel();  // the shorthand handlers ignore the token
    // Gives back no task, so a failure has no caller to go to. The handlers still run before it
    // returns, which is why `seen` can be checked at once.
    AsyncPublisherExtensions::Publish(bus_, Ping(5), cts.Token());
    EXPECT_EQ(seen, (std::vector<int>{5, -5}));

    // The forgotten publish's failure is logged when it happens.
    slow.SetException(std::make_exception_ptr(std::runtime_error("handler failed late")));
    // No Step is needed: the log entry must be there as soon as SetException returns.
    EXPECT_TRUE(log_->Contains(engine::LogType::Exception, "handler failed late")) << log_->Dump();
}

}  // namespace
