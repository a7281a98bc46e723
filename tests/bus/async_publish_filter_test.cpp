// Publish filters of the asynchronous message bus: order, replacing the message or the token,
// stopping a message, asynchronous filters and failures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bus/Exceptions.h"
#include "bus/events/AsyncMessageBus.h"
#include "tests/support/EngineFixture.h"

namespace bus_filter_test {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::Task;
using engine::TaskCompletionSource;
using Tavrin::IDisposable;
using Tavrin::Events::AsyncBus::AnyMessage;
using Tavrin::Events::AsyncBus::AsyncMessageBus;
using Tavrin::Events::AsyncBus::IAsyncPublishFilter;
using Tavrin::Events::AsyncBus::PublishNext;

struct Ping {
    int value = 0;
};
struct Pong {
    int value = 0;
};

// Records the message it sees, then adds `add` to it (when set) and calls `next` `calls` times.
class AddFilter : public IAsyncPublishFilter {
  public:
    // The log is held by reference and must outlive the filter. Leaving out `add` passes the
    // message on as it is; a `calls` of 0 stops it here.
    AddFilter(std::string name, std::vector<std::string>& log, std::optional<int> add = {},
              int calls = 1)
        : name_(std::move(name)), log_(log), add_(add), calls_(calls) {}

    Task<> PublishFilterAsyncCore(AnyMessage msg, CancellationToken token,
                                  PublishNext next) override {
        // A null result means that the message holds another type; it is then logged as "?" and
        // passed on without a change.
        const Ping* ping = msg.As<Ping>();
        // Logged before the addition, so the entry shows what the filter before this one passed
        // on.
        log_.push_back(name_ + ":" + (ping ? std::to_string(ping->value) : "?"));
        if (add_ && ping)
            msg = AnyMessage(Ping{ping->value + *add_});
        // With `calls` 0 this completed task is the result, so a stopped message looks like a
        // success to the publisher. With several calls, just the last one's task is returned.
        Task<> last = Task<>::CompletedTask();
        for (int i = 0; i < calls_; ++i)
            last = next(msg, token);
        return last;
    }

  private:
    std::string name_;
    std::vector<std::string>& log_;
    std::optional<int> add_;
    int calls_;
};

// Runs `body` as the filter.
class LambdaFilter : public IAsyncPublishFilter {
  public:
    using Body = std::function<Task<>(AnyMessage, CancellationToken, PublishNext)>;
    explicit LambdaFilter(Body body) : body_(std::move(body)) {}
    Task<> PublishFilterAsyncCore(AnyMessage msg, CancellationToken token,
                                  PublishNext next) override {
        return body_(std::move(msg), std::move(token), std::move(next));
    }

  private:
    Body body_;
};

std::string FailureOf(const Task<>& task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class AsyncBusFilters : public trickbox::testing::EngineTest {
  protected:
    using Filters = AsyncMessageBus::FilterList;

    // Takes the bus as a parameter because each test builds its own around its filter list.
    // Handlers of every bus write to the fixture's one log, which also holds the entries of the
    // AddFilters given it, so order across filters and handlers can be checked.
    std::shared_ptr<IDisposable> RecordPings(AsyncMessageBus& bus) {
        return bus.Subscribe<Ping>([this](Ping ping, CancellationToken token) {
            log_entries.push_back("handler:" + std::to_string(ping.value));
            tokens.push_back(token);
            return Task<>::CompletedTask();
        });
    }

    std::vector<std::string> log_entries;
    std::vector<CancellationToken> tokens;
};

struct ChainCase {
    const char* name;
    // Each filter: adds this much (none: passes the message on unchanged) and calls next so
    // many times.
    std::vector<std::pair<std::optional<int>, int>> filters;
    std::vector<std::string> expected;
};

class AsyncBusFilterChain : public AsyncBusFilters,
                            public ::testing::WithParamInterface<ChainCase> {};

TEST_P(AsyncBusFilterChain, FiltersRunInListOrderAndEachSeesTheMessageAsTheOneBeforePassedIt) {
    const ChainCase& c = GetParam();
    auto filters = std::make_shared<Filters>();
    for (std::size_t i = 0; i < c.filters.size(); ++i) {
        // Filters are named by position, "A", "B" and so on, which are the prefixes in the
        // expected logs.
        filters->push_back(std::make_shared<AddFilter>(std::string(1, char('A' + i)), log_entries,
                                                       c.filters[i].first, c.filters[i].second));
    }
    AsyncMessageBus bus(filters);
    auto sub = RecordPings(bus);
    // Stopped messages are included: a filter that does not call next still gives a publish that
    // succeeded.
    EXPECT_TRUE(bus.PublishAsync(Ping{1}).IsCompletedSuccessfully());
    EXPECT_EQ(log_entries, c.expected);
}

// In ReplaceThenReplace, A sees 1 and passes on 11, B sees 11 and passes on 111, which the handler
// gets. In NextTwice, A's first call goes through B in the same way, but its second one starts
// where the chain had got to, past B, so the handler gets A's 11 directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsyncBusFilterChain,
    ::testing::Values(
        ChainCase{"NoFilters", {}, {"handler:1"}},
        ChainCase{"PassOn", {{std::nullopt, 1}}, {"A:1", "handler:1"}},
        ChainCase{"ReplaceThenReplace", {{10, 1}, {100, 1}}, {"A:1", "B:11", "handler:111"}},
        ChainCase{"StopAtFirst", {{10, 0}, {100, 1}}, {"A:1"}},
        ChainCase{"StopAtSecond", {{10, 1}, {100, 0}}, {"A:1", "B:11"}},
        // A second next continues after the filters that already ran in this publish.
        ChainCase{"NextTwice", {{10, 2}, {100, 1}}, {"A:1", "B:11", "handler:111", "handler:11"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsyncBusFilters, AFilterMayReplaceTheTokenForTheRestOfTheChain) {
    CancellationTokenSource published;
    CancellationTokenSource replaced;
    auto filters = std::make_shared<Filters>(Filters{std::make_shared<LambdaFilter>(
        [&](AnyMessage msg, CancellationToken token, PublishNext next) {
            // The filter must be given the publisher's own token; the handler's token is compared
            // with the replacement afterwards.
            EXPECT_TRUE(token == published.Token());
            return next(std::move(msg), replaced.Token());
        })});
    AsyncMessageBus bus(filters);
    auto sub = RecordPings(bus);
    bus.PublishAsync(Ping{1}, published.Token()).Forget();
    // Stops the test when no handler ran, since tokens[0] would then read past the end of an empty
    // vector.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_TRUE(tokens[0] == replaced.Token());
}

TEST_F(AsyncBusFilters, FiltersRunOnlyForTypesThatHaveAPipe) {
    int runs = 0;
    auto filters = std::make_shared<Filters>(Filters{std::make_shared<LambdaFilter>(
        [&](AnyMessage msg, CancellationToken token, PublishNext next) {
            ++runs;
            return next(std::move(msg), std::move(token));
        })});
    AsyncMessageBus bus(filters);
    EXPECT_TRUE(bus.PublishAsync(Ping{1}).IsCompletedSuccessfully());
    EXPECT_EQ(runs, 0);  // nobody ever subscribed for Ping

    // Subscribing creates the pipe for Ping and the immediate Dispose empties it again. That
    // separates "has a pipe" from "has a handler": the filter now runs although nothing receives
    // the message.
    RecordPings(bus)->Dispose();  // the pipe stays, empty
    EXPECT_TRUE(bus.PublishAsync(Ping{1}).IsCompletedSuccessfully());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log_entries.empty());
}

TEST_F(AsyncBusFilters, AnAsynchronousFilterDeliversWhenItCallsNextAndThePublishFollowsIt) {
    TaskCompletionSource<> gate;
    auto filters = std::make_shared<Filters>(Filters{std::make_shared<LambdaFilter>(
        [&](AnyMessage msg, CancellationToken token, PublishNext next) -> Task<> {
            co_await gate.Task();
            co_await next(std::move(msg), std::move(token));
        })});
    AsyncMessageBus bus(filters);
    auto sub = RecordPings(bus);
    Task<> publish = bus.PublishAsync(Ping{7});
    // The filter is waiting at the gate and has not called next, so neither the handler nor the
    // publish's task may have moved on.
    EXPECT_FALSE(publish.IsCompleted());
    EXPECT_TRUE(log_entries.empty());
    // Resumes the filter inside this call, which runs the handler and completes the publish; that
    // is why the checks follow without a Step.
    gate.SetResult();
    EXPECT_EQ(log_entries, (std::vector<std::string>{"handler:7"}));
    EXPECT_TRUE(publish.IsCompletedSuccessfully());
}

TEST_F(AsyncBusFilters, AStoppingFiltersTaskIsThePublishsTask) {
    TaskCompletionSource<> held;
    // Does not call next, so no handler contributes to the outcome: the publish is pending, and
    // later fails, exactly as the filter's own task does.
    auto filters = std::make_shared<Filters>(Filters{std::make_shared<LambdaFilter>(
        [&](AnyMessage, CancellationToken, PublishNext) { return held.Task(); })});
    AsyncMessageBus bus(filters);
    auto sub = RecordPings(bus);
    Task<> publish = bus.PublishAsync(Ping{1});
    EXPECT_FALSE(publish.IsCompleted());
    held.SetException(std::make_exception_ptr(std::runtime_error("filter failed")));
    EXPECT_EQ(FailureOf(publish), "filter failed");
    EXPECT_TRUE(log_entries.empty());
}

TEST_F(AsyncBusFilters, FilterFailuresReachThePublisher) {
    auto throwing = std::make_shared<Filters>(Filters{
        std::make_shared<LambdaFilter>([](AnyMessage, CancellationToken, PublishNext) -> Task<> {
            throw std::runtime_error("refused");
        })});
    AsyncMessageBus bus(throwing);
    auto sub = RecordPings(bus);
    // The filter throws before it returns a task, and the exception passes straight through
    // PublishAsync to its caller.
    EXPECT_THROW(bus.PublishAsync(Ping{1}).Forget(), std::runtime_error);

    // Passing on a message of another type.
    auto retyping = std::make_shared<Filters>(Filters{
        std::make_shared<LambdaFilter>([](AnyMessage, CancellationToken token, PublishNext next) {
            // The wrapped message is a Pong while the handlers behind the filter take a Ping. The
            // mismatch must come out as an exception and not reach a handler.
            return next(AnyMessage(Pong{1}), std::move(token));
        })});
    AsyncMessageBus other(retyping);
    auto otherSub = RecordPings(other);
    try {
        other.PublishAsync(Ping{1}).Forget();
        ADD_FAILURE() << "no InvalidCastException";
    } catch (const Tavrin::InvalidCastException& e) {
        // The text names the type passed on first and the published type second, both with their
        // namespace. Renaming bus_filter_test or either struct changes this message.
        EXPECT_STREQ(e.what(),
                     "A publish filter passed on a bus_filter_test.Pong in a publish of "
                     "bus_filter_test.Ping");
    }
    // Covers both buses, since their handlers share the log.
    EXPECT_TRUE(log_entries.empty());
}

TEST_F(AsyncBusFilters, TheBusKeepsTheCallersListNotACopy) {
    auto filters = std::make_shared<Filters>();
    AsyncMessageBus bus(filters);
    auto sub = RecordPings(bus);
    // Added after the bus was built. The filter adds 1, so "handler:2" shows that the publish read
    // the caller's list as it is now.
    filters->push_back(std::make_shared<AddFilter>("A", log_entries, 1));
    bus.PublishAsync(Ping{1}).Forget();
    EXPECT_EQ(log_entries, (std::vector<std::string>{"A:1", "handler:2"}));
}

TEST_F(AsyncBusFilters, TheTypedCallOfAFilterPassesTypedMessages) {
    AddFilter filter("A", log_entries, 5);
    std::vector<int> nexts;
    // Calls the filter without a bus. The typed call wraps the Ping for the filter and unwraps
    // what the filter passes on, so `next` receives 1 + 5 = 6 as a Ping.
    Task<> done = filter.PublishFilterAsync<Ping>(Ping{1}, {}, [&](Ping ping, CancellationToken) {
        nexts.push_back(ping.value);
        return Task<>::CompletedTask();
    });
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(nexts, (std::vector<int>{6}));
}

}  // namespace bus_filter_test
