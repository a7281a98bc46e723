// Component routines and delayed calls tied to their component's life, and member coroutines
// keeping their object alive while they unwind.
#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Measures how long coroutines and delayed calls go on by counting their effects on a component.
// Ticker counts one tick for each resume of its endless routine and one for each "Ping", and the
// tests step whole frames and compare the counts. Where the component is destroyed midway, a
// pointer from lock() keeps the counters readable. Unwinder covers the other kind of coroutine, a
// Task that is ended by its cancellation token.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    int invoked = 0;
    Coroutine handle;
    void Awake() override { DefineInvokable("Ping", [this] { ++invoked; }); }
    void Begin() { handle = StartCoroutine(Tick()); }

private:
    // Counts before it yields, so starting it gives 1 and each later frame adds one: 3 after two
    // frames. It has no end of its own; the engine has to stop it.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_yield nullptr;
        }
    }
};

using RoutineLifeTest = EngineTest;

TEST_F(RoutineLifeTest, ComponentRoutineEndsWithDeactivationOrDestroyButNotWithDisable) {
    const struct {
        const char* name;
        void (*end)(GameObject&, Ticker&);
        bool stops;
    } cases[] = {
        {"deactivate object", [](GameObject& go, Ticker&) { go.SetActive(false); }, true},
        {"deactivate parent",
         [](GameObject& go, Ticker&) { go.transform().parent()->gameObject().SetActive(false); }, true},
        {"destroy component", [](GameObject&, Ticker& t) { Object::DestroyImmediate(&t); }, true},
        {"disable component only", [](GameObject&, Ticker& t) { t.SetEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = GameObject::Create("parent");
        auto go = GameObject::Create("t", &parent->transform());
        auto ticker = go->AddComponent<Ticker>();
        // Needed for the destroy case, where `ticker` reads as none afterwards but the counter and
        // handle must still be checked.
        auto strong = ticker.lock();
        ticker->Begin();
        EXPECT_EQ(strong->ticks, 1);  // ran to its first yield at once
        Step(2);
        EXPECT_EQ(strong->ticks, 3);
        EXPECT_TRUE(strong->handle.IsValid());
        c.end(*go, *strong);
        Step(2);
        // Two more frames: a stopped routine stays at 3, a running one reaches 3 + 2 = 5.
        EXPECT_EQ(strong->ticks, c.stops ? 3 : 5);
        EXPECT_EQ(strong->handle.IsValid(), !c.stops);
        Object::DestroyImmediate(parent.get());
    }
}

TEST_F(RoutineLifeTest, StartCoroutineOnInactiveObjectIsRefused) {
    auto go = GameObject::Create("t");
    auto ticker = go->AddComponent<Ticker>();
    go->SetActive(false);
    ticker->Begin();
    EXPECT_FALSE(ticker->handle.IsValid());
    // Zero shows that the body never ran, not even up to its first yield.
    EXPECT_EQ(ticker->ticks, 0);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Coroutine couldn't be started"));
}

TEST_F(RoutineLifeTest, InvokeRunsAfterScaledSecondsAndEndsWithItsComponent) {
    auto go = GameObject::Create("t");
    auto ticker = go->AddComponent<Ticker>();
    ticker->Invoke("Ping", 0.5f);
    EXPECT_TRUE(ticker->IsInvoking("Ping"));
    Step(1, 0.25f);
    EXPECT_EQ(ticker->invoked, 0);
    // Reaches 0.25 + 0.25 = 0.5 seconds, the moment the call is due.
    Step(1, 0.25f);
    EXPECT_EQ(ticker->invoked, 1);
    EXPECT_FALSE(ticker->IsInvoking("Ping"));

    ticker->Invoke("Ping", 0.25f);
    auto strong = ticker.lock();
    Object::DestroyImmediate(go.get());
    // One full second, four times the delay, so a call that outlived its component would have
    // raised the count to 2.
    Step(4, 0.25f);
    EXPECT_EQ(strong->invoked, 1);

    auto other = GameObject::Create("u")->AddComponent<Ticker>();
    // Ticker defines only "Ping", so this name is unknown and is reported through the log.
    other->Invoke("Nope", 0.f);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Trying to Invoke method: u.Nope couldn't be called."));
}

class Unwinder : public Behaviour {
public:
    bool* finished = nullptr;
    Task<> Run(CancellationToken token) {
        try {
            // The condition never holds, so cancelling the token is the way out of this wait.
            co_await WaitUntil([] { return false; }, token);
        } catch (const OperationCanceledException&) {
            // The component is already destroyed; its own memory must still be valid here.
            *finished = destroyed();
        }
    }
};

TEST_F(RoutineLifeTest, MemberCoroutineKeepsItsDestroyedObjectAliveWhileUnwinding) {
    bool finished = false;
    CancellationTokenSource cts;
    Ref<Unwinder> ref;
    {
        auto go = GameObject::Create("u");
        ref = go->AddComponent<Unwinder>();
        ref->finished = &finished;
        ref->Run(cts.Token()).Forget();
        Object::DestroyImmediate(go.get());
    }
    EXPECT_FALSE(ref);
    cts.Cancel();
    Step();
    // True only if the catch block ran and found the component already destroyed.
    EXPECT_TRUE(finished);
}

}  // namespace
