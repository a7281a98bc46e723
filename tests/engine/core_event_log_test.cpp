// Multicast events, the log switch with its capture sinks, and random ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/event/Event.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Exercises multicast events, the log's on and off switch and the seeded random ranges. The event
// tests append to a vector or bump a counter from each listener, so call order and call count can
// be compared exactly after a raise. An event's Add returns a subscription that removes its
// listener when destroyed, which is why results are kept in named variables even where a test
// never uses them again. Listener supplies two methods on one object, so removal can be tested by
// object and method together.
struct Listener {
    std::vector<std::string>* out;
    std::string tag;
    void On(int v) { out->push_back(tag + std::to_string(v)); }
    void Other(int v) { out->push_back(tag + "other" + std::to_string(v)); }
};

TEST(EventTest, OrderDuplicatesAndRemovalOfOneMatchingEntry) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> ev;
    auto sub28 = ev.Add(&a, &Listener::On);
    auto sub29 = ev.Add(&b, &Listener::On);
    auto sub30 = ev.Add(&a, &Listener::On);  // duplicate: called twice
    auto sub31 = ev.Add(&a, &Listener::Other);
    auto token = ev.Add([&](int v) { out.push_back("fn" + std::to_string(v)); });
    ev.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1", "aother1", "fn1"}));

    out.clear();
    // The remaining order shows which duplicate went. Removing the last leaves a, b and then a's
    // Other; removing the first would have given b2 before a2.
    EXPECT_TRUE(ev.Remove(&a, &Listener::On));  // one entry only, the last added
    EXPECT_TRUE(ev.Remove(token));
    EXPECT_FALSE(ev.Remove(token));
    ev.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2", "aother2"}));
    // Object and method both have to match: b is subscribed, but with On and not with Other.
    EXPECT_FALSE(ev.Remove(&b, &Listener::Other));
}

TEST(EventTest, RaiseRunsOverASnapshot) {
    Event<> ev;
    std::vector<std::string> out;
    // Declared ahead of the first listener, which captures it by reference, and filled in before
    // the raise, when that listener reads it.
    Subscription second;
    // Keeps the new subscription alive after the listener returns; a temporary would remove its
    // listener again at once.
    std::vector<Subscription> added;
    auto first = ev.Add([&] {
        out.push_back("first");
        ev.Remove(second);                        // still called in this raise
        added.push_back(ev.Add([&] { out.push_back("added"); }));  // first called in the next raise
    });
    second = ev.Add([&] { out.push_back("second"); });
    ev.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
    out.clear();
    ev.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, ASubscriptionOwnsItsListener) {
    Event<> ev;
    int calls = 0;
    {
        auto scoped = ev.Add([&] { ++calls; });
        Subscription moved = std::move(scoped);
        EXPECT_FALSE(scoped.Active());
        EXPECT_TRUE(moved.Active());
        ev.Raise();
        Subscription reassigned = ev.Add([&] { calls += 100; });
        // The two raises add 1 each, giving 2. Had the replaced listener survived the assignment,
        // the second raise would have added 100 more.
        reassigned = std::move(moved);  // drops the +100 listener, keeps the +1 one
        ev.Raise();
        EXPECT_EQ(ev.Count(), 1u);
    }  // destroyed: removed
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ev.Empty());

    auto reset = ev.Add([&] { ++calls; });
    reset.Reset();
    // A second Reset has nothing left to remove and must do no harm.
    reset.Reset();
    EXPECT_TRUE(ev.Empty());

    // Release gives up ownership and returns the bare token, so the end of the temporary
    // subscription does not remove the listener. From here it stays until it is removed by token.
    EventToken kept = ev.Add([&] { ++calls; }).Release();
    ev.Raise();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(ev.Remove(kept));
}

TEST(EventTest, ASubscriptionMayOutliveItsEvent) {
    Subscription outlives;
    {
        Event<int> ev;
        outlives = ev.Add([](int) {});
        EXPECT_TRUE(outlives.Active());
    }
    EXPECT_FALSE(outlives.Active());
    outlives.Reset();  // the event is gone: nothing to touch
}

using EventObjectTest = EngineTest;

TEST_F(EventObjectTest, ListenerOnAFreedObjectIsSkipped) {
    struct Counter : Behaviour {
        int* hits = nullptr;
        void Hit() { ++*hits; }
    };
    Event<> ev;
    int hits = 0;
    // Lives outside the block, so the entry is still subscribed when the component dies. That way
    // the raise itself has to notice the dead target.
    Subscription listener;
    {
        auto go = GameObject::Create("x");
        auto c = go->AddComponent<Counter>();
        c->hits = &hits;
        listener = ev.Add(c.get(), &Counter::Hit);
        ev.Raise();
        EXPECT_EQ(hits, 1);
        Object::DestroyImmediate(go.get());
    }
    ev.Raise();  // the component's memory is gone: must not be touched
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ev.Count(), 1u) << "the entry stays; only its call is skipped";
}

TEST(LogTest, CaptureSinksSeeLinesWhileTheLogIsOff) {
    // The log is global state. It is reset before the test to drop earlier sinks, and again at the
    // end because these sinks refer to local vectors.
    Log::Reset();
    Log::SetConsole(false);
    std::vector<std::string> beneath, ordinary;
    // The last argument marks a capture sink, which goes on receiving lines after
    // SetEnabled(false); the ordinary sink below stops after the first line.
    Log::AddSink([&](const LogEntry& e) { beneath.push_back(e.message); }, true);
    Log::AddSink([&](const LogEntry& e) { ordinary.push_back(e.message); }, false);
    Log::Info("one");
    Log::SetEnabled(false);
    Log::Warning("two");
    Log::ErrorFormat("{} {}", "three", 3);
    EXPECT_EQ(beneath, (std::vector<std::string>{"one", "two", "three 3"}));
    EXPECT_EQ(ordinary, (std::vector<std::string>{"one"}));
    Log::Reset();
}

TEST(RandomTest, RangesAndSeeding) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(Random::Range(0, 1000));
    // Seeding again with the same value must restart the sequence, so the ten draws repeat one by
    // one.
    Random::InitState(42);
    for (int v : first)
        EXPECT_EQ(Random::Range(0, 1000), v);
    // Integer ranges exclude the upper bound, so Range(3, 7) gives 3 to 6. Over 2000 draws both
    // ends should turn up, which catches a range cut short at either side.
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty or reversed integer range returns its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
