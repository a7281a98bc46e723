// Per-engine state: each engine starts afresh, keeps its state through its own teardown and
// drops it when it goes; registered resets run as each engine starts and as it goes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"

namespace {

int g_dropped = 0;
int g_resets = 0;

struct Counter {
    int value = 0;
    ~Counter() { ++g_dropped; }
};

void CountReset() {
    ++g_resets;
}
const engine::ResetWithEngine kCountReset(&CountReset);

// Reads the engine's counter while the engine tears its scenes down.
class ReadsOnDestroy : public engine::Behaviour {
  public:
    int* seen = nullptr;
    void OnDestroy() override { *seen = engine::EngineLocal<Counter>().value; }
};

TEST(EngineStateTest, EachEngineHasItsOwnStateFromItsFirstUseToItsTeardown) {
    g_dropped = 0;
    engine::EngineLocal<Counter>().value = 5;  // no engine: the process-wide one
    int seenAtTeardown = -1;
    {
        engine::Engine first;
        EXPECT_EQ(g_dropped, 1) << "the engine drops the state made without one";
        EXPECT_EQ(engine::EngineLocal<Counter>().value, 0);
        engine::EngineLocal<Counter>().value = 7;
        EXPECT_EQ(engine::EngineLocal<Counter>().value, 7);
        auto go = engine::GameObject::Create("reader");
        go->AddComponent<ReadsOnDestroy>()->seen = &seenAtTeardown;
    }
    EXPECT_EQ(seenAtTeardown, 7) << "the state outlives the engine's scenes";
    EXPECT_EQ(g_dropped, 2);
    {
        engine::Engine second;
        EXPECT_EQ(engine::EngineLocal<Counter>().value, 0);
    }
    EXPECT_EQ(g_dropped, 3);
}

TEST(EngineStateTest, RegisteredResetsRunAsEachEngineStartsAndGoes) {
    g_resets = 0;
    {
        engine::Engine e;
        EXPECT_EQ(g_resets, 1);
    }
    EXPECT_EQ(g_resets, 2);
}

}  // namespace
