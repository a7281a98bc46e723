// The fixed frame order: one recorded trace per frame across every phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

using Trace = std::vector<std::string>;
Trace* g_trace = nullptr;
void Note(std::string s) { g_trace->push_back(std::move(s)); }

class Probe : public Behaviour {
public:
    void Start() override {
        Note("Start");
        StartCoroutine(Component());
        Invoke("Invoked", 0.f);
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void Awake() override {
        DefineInvokable("Invoked", [] { Note("Invoke"); });
    }

private:
    Routine Component() {
        Note("component routine begins");  // runs inside Start, up to its first yield
        for (;;) {
            co_yield nullptr;
            Note("component routine");
            co_yield WaitForEndOfFrame();
            Note("component end of frame");
        }
    }
};

Routine Global() {
    for (;;) {
        co_yield nullptr;
        Note("global routine");
    }
}

Task<> Waiter() {
    for (;;) {
        co_await NextFrame();
        Note("task");
    }
}

class FrameOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_trace = &trace;
        engine().AddPhaseHandler(FramePhase::Input, [] { Note("input"); });
        engine().AddPhaseHandler(FramePhase::Tweens, [] { Note("tweens"); });
        engine().AddPhaseHandler(FramePhase::Render, [] { Note("render"); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_trace = nullptr;
    }
    Trace Frame() {
        trace.clear();
        Step();
        return trace;
    }
    Trace trace;
};

TEST_F(FrameOrderTest, EveryPhaseRunsInTheFixedOrder) {
    struct Doomed : Behaviour {
        void OnDestroy() override { Note("destroy"); }
    };
    auto go = GameObject::Create("probe");
    go->AddComponent<Probe>();
    Timing::RunCoroutine(Global());
    Waiter().Forget();
    MainThreadQueue::Post([] { Note("main-thread queue"); });

    EXPECT_EQ(Frame(), (Trace{"main-thread queue", "input", "Start", "component routine begins",
                              "task", "Update", "Invoke", "global routine", "tweens",
                              "LateUpdate", "render"}));

    auto doomed = GameObject::Create("doomed");
    doomed->AddComponent<Doomed>();
    Object::Destroy(doomed.get());
    EXPECT_EQ(Frame(), (Trace{"input", "task", "Update", "component routine", "global routine",
                              "tweens", "LateUpdate", "render", "component end of frame",
                              "destroy"}));
    EXPECT_EQ(Frame(), (Trace{"input", "task", "Update", "component routine", "global routine",
                              "tweens", "LateUpdate", "render", "component end of frame"}));
}

}  // namespace
