// Designer-bound events: persistent calls through the method registry, code listeners, and
// RemoveAllListeners touching only the code listeners.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/reflect/BoundEvent.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Binds an event to methods by name and checks which calls run, in what order and with which
// arguments. Each Bell method that runs adds a line to the list this pointer leads to, so the
// tests compare that list after an Invoke. The fixture points it at its own list before any event
// fires and clears it at the end. It is global because the bells are created by the engine and
// know nothing of the fixture.
std::vector<std::string>* g_calls = nullptr;

class Bell : public Behaviour {
  public:
    void Ring() { g_calls->push_back(gameObject().name() + ".Ring"); }
    void RingTimes(int n) { g_calls->push_back(gameObject().name() + ".Ring" + std::to_string(n)); }
    // The text names are what persistent calls look up, so a method not registered here cannot be
    // called by an event.
    TB_REFLECT(Bell, "Tests.Events", Behaviour) {
        type.Method("Ring", &Bell::Ring).Method("RingTimes", &Bell::RingTimes);
    }
};

class ReflectBoundEventTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
        a = GameObject::Create("A");
        b = GameObject::Create("B");
        bellA = a->AddComponent<Bell>();
        bellB = b->AddComponent<Bell>();
        // Each entry holds a target, a method name and a stored argument, empty for a method that
        // takes none. The third targets the game object itself rather than a component, and leaves
        // no line in the list.
        event.SetPersistentCalls({{Ref<Object>(bellA.get()), "Ring", {}},
                                  {Ref<Object>(bellB.get()), "RingTimes", std::int32_t{3}},
                                  {Ref<Object>(b.get()), "SetActive", false}});
    }
    void TearDown() override {
        // The list belongs to the fixture and goes away with it, so the pointer must not outlive
        // the test.
        g_calls = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> calls;
    Ref<GameObject> a, b;
    Ref<Bell> bellA, bellB;
    BoundEvent<int> event;
};

TEST_F(ReflectBoundEventTest, PersistentCallsRunInOrderBeforeCodeListeners) {
    event.AddListener([&](int v) { calls.push_back("code" + std::to_string(v)); });
    event.Invoke(7);
    // The invoked 7 reaches only the code listener, while RingTimes gets its stored 3.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Ring", "B.Ring3", "code7"}));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(event.GetPersistentEventCount(), 3);
    EXPECT_EQ(event.GetPersistentMethodName(1), "RingTimes");
    EXPECT_EQ(event.GetPersistentTarget(0), bellA);
    // An index past the last call gives an empty name instead of failing.
    EXPECT_EQ(event.GetPersistentMethodName(9), "");
}

TEST_F(ReflectBoundEventTest, RemoveAllListenersRemovesOnlyCodeListeners) {
    int code = 0;
    event.AddListener([&](int) { ++code; });
    auto token = event.AddListener([&](int) { code += 10; });
    // The token returned by AddListener removes just that listener, leaving the other for
    // RemoveAllListeners.
    EXPECT_TRUE(event.RemoveListener(token));
    event.RemoveAllListeners();
    event.Invoke(1);
    EXPECT_EQ(code, 0);
    // Two lines for three calls, as SetActive writes none.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(event.GetPersistentEventCount(), 3);
}

TEST_F(ReflectBoundEventTest, CallsOnDestroyedTargetsAreSkipped) {
    // The event still holds its reference to A's bell, which is now destroyed. That call is passed
    // over without an error, and the others run.
    Object::DestroyImmediate(a.get());
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Ring3"}));
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
}

TEST_F(ReflectBoundEventTest, ACopyHasThePersistentCallsButNoCodeListeners) {
    int code = 0;
    event.AddListener([&](int) { ++code; });
    BoundEvent<int> copy = event;
    // A code listener belongs to the event it was added to, so invoking the copy must not raise
    // the counter.
    EXPECT_EQ(copy.listenerCount(), 0u);
    copy.Invoke(1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ReflectBoundEventTest, AMethodTheTargetLacksIsLoggedAndTheRestStillRun) {
    // Replaces the three calls from SetUp. The faulty one comes first, to show that it does not
    // stop the one after it.
    event.SetPersistentCalls(
        {{Ref<Object>(bellA.get()), "Explode", {}}, {Ref<Object>(bellB.get()), "Ring", {}}});
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Ring"}));
    EXPECT_TRUE(log_->Contains(LogType::Error, "'A' has no callable method 'Explode'"));
}

}  // namespace
