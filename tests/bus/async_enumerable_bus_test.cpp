// The stream-read bus: which messages each consumer sees, the shared stream per type, disposal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bus/Exceptions.h"
#include "bus/events/AsyncEnumerableMessageBus.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::IAsyncEnumerable;
using engine::Task;
using Tavrin::ObjectDisposedException;
using Tavrin::Events::AsyncBus::AsyncEnumerable::AsyncEnumerableMessageBus;

struct Score {
    int value = 0;
};
struct Name {
    std::string text;
};

template <typename T>
struct Seen {
    std::vector<T> items;
    bool ended = false;
};

// Both shared pointers are taken by value, so the suspended coroutine keeps the stream and the
// results alive after the caller has let go of its copies. The flag is set once MoveNextAsync
// gives false, which lets a test tell a finished stream from a quiet one.
template <typename T>
Task<> Consume(std::shared_ptr<IAsyncEnumerable<T>> stream, std::shared_ptr<Seen<T>> seen) {
    auto e = stream->GetAsyncEnumerator();
    while (co_await e->MoveNextAsync())
        seen->items.push_back(e->Current());
    seen->ended = true;
}

std::vector<int> Values(const Seen<Score>& seen) {
    std::vector<int> values;
    for (const auto& score : seen.items)
        values.push_back(score.value);
    return values;
}

using Ints = std::vector<int>;

class StreamBus : public trickbox::testing::EngineTest {
  protected:
    template <typename T = Score>
    std::shared_ptr<Seen<T>> StartReading() {
        auto seen = std::make_shared<Seen<T>>();
        // The tests publish right after this call and expect the message, so the consumer must
        // already be waiting in MoveNextAsync when Forget returns, without a Step in between.
        Consume<T>(bus_.Receive<T>(), seen).Forget();
        return seen;
    }

    AsyncEnumerableMessageBus bus_;
};

TEST_F(StreamBus, AReaderGetsWhatIsPublishedWhileItReadsAndNothingBefore) {
    bus_.Publish(Score{1});  // nobody ever received Score: dropped
    auto stream = bus_.Receive<Score>();
    bus_.Publish(Score{2});  // the pipe reads it, but nobody iterates yet: lost
    auto seen = StartReading();
    bus_.Publish(Score{3});
    bus_.Publish(Score{4});
    EXPECT_TRUE(seen->items.empty());  // consumers resume in frame step 2, not in Publish
    Step();
    EXPECT_EQ(Values(*seen), (Ints{3, 4}));
    bus_.Publish(Score{5});
    Step();
    EXPECT_EQ(Values(*seen), (Ints{3, 4, 5}));
}

TEST_F(StreamBus, EveryReaderOfATypeSharesOneStream) {
    auto stream = bus_.Receive<Score>();
    // Comparing shared pointers compares addresses: this checks for the same stream object, not an
    // equivalent one.
    EXPECT_EQ(bus_.Receive<Score>(), stream);

    auto first = StartReading();
    bus_.Publish(Score{1});
    // Joins after 1 was published, so it must see 2 and 3, while the first reader gets 1, 2 and 3
    // from the same stream.
    auto second = StartReading();
    auto names = StartReading<Name>();
    bus_.Publish(Score{2});
    bus_.Publish(Name{"ada"});
    bus_.Publish(Score{3});
    Step();
    EXPECT_EQ(Values(*first), (Ints{1, 2, 3}));
    EXPECT_EQ(Values(*second), (Ints{2, 3}));
    ASSERT_EQ(names->items.size(), 1u);
    EXPECT_EQ(names->items[0].text, "ada");
}

TEST_F(StreamBus, DisposeEndsEveryStreamAfterItsMessagesAndRefusesLaterUse) {
    auto scores = StartReading();
    auto names = StartReading<Name>();
    bus_.Publish(Score{1});
    bus_.Dispose();
    // The second Dispose must be harmless: neither an exception nor a second end of the streams.
    bus_.Dispose();
    // One message is still waiting for a frame here. The next Step has to hand it over first and
    // end the loop afterwards, which is why both are checked after it.
    EXPECT_FALSE(scores->ended);
    Step();
    EXPECT_EQ(Values(*scores), (Ints{1}));
    EXPECT_TRUE(scores->ended);
    EXPECT_TRUE(names->ended);

    auto expectDisposed = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no ObjectDisposedException";
        } catch (const ObjectDisposedException& e) {
            EXPECT_EQ(e.ObjectName(), "AsyncEnumerableMessageBus");
        }
    };
    expectDisposed([&] { bus_.Publish(Score{2}); });
    expectDisposed([&] { bus_.Publish(Name{"never received"}); });
    expectDisposed([&] { bus_.Receive<Score>(); });
}

}  // namespace
