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
#include "engine/reflect/Describe.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

using Trace = std::vector<std::string>;
// Records what runs during a frame as a list of words and compares it with the exact expected
// order. Phase handlers, behaviour hooks, routines, tasks and queued calls all write through Note
// into the list that g_trace points to, which the fixture sets for the length of each test. Frame
// clears that list, steps the engine once and returns the result. The second test narrows this to
// the update passes: which behaviours each one visits, in what order, and how disabling and
// enabling changes that.
Trace* g_trace = nullptr;
void Note(std::string s) { g_trace->push_back(std::move(s)); }

class Probe : public Behaviour {
public:
    void Start() override {
        Note("Start");
        // The routine starts at once and runs to its first yield inside this call, so its opening
        // note lands before any Update of the frame.
        StartCoroutine(Component());
        // A delay of zero does not call it here; it runs later in the same frame, after Update.
        Invoke("Invoked", 0.f);
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    // The name has to be defined before Start invokes it, and Awake runs before Start.
    void Awake() override {
        DefineInvokable("Invoked", [] { Note("Invoke"); });
    }

private:
    Routine Component() {
        Note("component routine begins");  // runs inside Start, up to its first yield
        for (;;) {
            // One turn of the loop spans two waits: the null yield resumes in the next frame's
            // routine pass, and the end-of-frame wait resumes after that frame's render.
            co_yield nullptr;
            Note("component routine");
            co_yield WaitForEndOfFrame();
            Note("component end of frame");
        }
    }
};

// Started before the first frame, so it is already waiting when that frame's routine pass comes
// and is noted there. The component's routine begins within the frame and first resumes one frame
// later.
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
    // The base teardown goes first, while g_trace still points to the list, so a hook that fires
    // as objects are destroyed can still write its note.
    void TearDown() override {
        EngineTest::TearDown();
        g_trace = nullptr;
    }
    Trace Frame() {
        // Notes made between frames, for instance while a test builds its objects, are dropped
        // here, so the result holds one frame alone.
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
    // Destroy is deferred: the object lasts through the frame and OnDestroy comes at its very end,
    // after the end-of-frame routines. The next frame shows that it happens once.
    Object::Destroy(doomed.get());
    EXPECT_EQ(Frame(), (Trace{"input", "task", "Update", "component routine", "global routine",
                              "tweens", "LateUpdate", "render", "component end of frame",
                              "destroy"}));
    EXPECT_EQ(Frame(), (Trace{"input", "task", "Update", "component routine", "global routine",
                              "tweens", "LateUpdate", "render", "component end of frame"}));
}

// Behaviours with and without their own per-frame hooks, overridden at every access level and
// through an intermediate class.
class Hooked : public Behaviour {
public:
    std::string tag;

protected:
    // Protected here and private in LateOnly: the compile-time check for a hook has to see
    // overrides that outside code cannot name.
    void Update() override { Note(tag + ".Update"); }
};
class HookedByBase : public Hooked {};
class LateOnly : public Behaviour {
public:
    std::string tag;

private:
    void LateUpdate() override { Note(tag + ".LateUpdate"); }
};
class Hookless : public Behaviour {
public:
    void Start() override { Note("Hookless.Start"); }
    void OnApplicationFocus(bool) override { Note("Hookless.Focus"); }
};
class HookedByName : public Behaviour {
public:
    void Update() override { Note("ByName.Update"); }
    void LateUpdate() override { Note("ByName.LateUpdate"); }
    // The registry name joins this namespace and the class name, giving Tests.Frame.HookedByName,
    // which the test looks up to create the component without naming its type.
    TB_REFLECT(HookedByName, "Tests.Frame", Behaviour) {}
};
class WithUsing : public Behaviour {
public:
    using Behaviour::Update;
};

static_assert(kHasOwnUpdate<Hooked> && !kHasOwnLateUpdate<Hooked>);
static_assert(kHasOwnUpdate<HookedByBase> && !kHasOwnLateUpdate<HookedByBase>);
static_assert(!kHasOwnUpdate<LateOnly> && kHasOwnLateUpdate<LateOnly>);
static_assert(!kHasOwnUpdate<Hookless> && !kHasOwnLateUpdate<Hookless>);
// The using declaration makes Update a name of the class without overriding it, so it must not
// count as a hook of its own.
static_assert(!kHasOwnUpdate<WithUsing>);
static_assert(!kHasOwnUpdate<Behaviour> && !kHasOwnLateUpdate<Behaviour>);

TEST_F(FrameOrderTest, EachPassVisitsTheBehavioursWithThatHookInEnableOrder) {
    auto go = GameObject::Create("mixed");
    go->AddComponent<Hookless>();
    go->AddComponent<Hooked>()->tag = "a";
    go->AddComponent<LateOnly>()->tag = "b";
    go->AddComponent<HookedByBase>()->tag = "c";
    // Made by name, as a template copy makes it.
    const reflect::TypeInfo* type = reflect::Registry::Find("Tests.Frame.HookedByName");
    ASSERT_NE(type, nullptr);
    auto byName = std::dynamic_pointer_cast<Component>(type->CreateObject());
    ASSERT_NE(byName, nullptr);
    go->AddComponent(byName);
    // Made where its class is not known: both passes visit it.
    auto plain = std::make_shared<Hooked>();
    plain->tag = "d";
    go->AddComponent(plain);
    go->AddComponent<LateOnly>()->tag = "e";

    const Trace frame = {"input", "a.Update", "c.Update", "ByName.Update", "d.Update",
                         "tweens", "b.LateUpdate", "ByName.LateUpdate", "e.LateUpdate",
                         "render"};
    Trace first = Frame();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[1], "Hookless.Start");
    // Start runs in the first frame only and sits right after input. With that entry taken out,
    // both frames can be compared with the same list.
    first.erase(first.begin() + 1);
    EXPECT_EQ(first, frame);
    EXPECT_EQ(Frame(), frame);

    // Disabled, they leave every pass; enabled again, they come last.
    go->GetComponent<Hooked>()->SetEnabled(false);
    go->GetComponent<LateOnly>()->SetEnabled(false);
    EXPECT_EQ(Frame(), (Trace{"input", "c.Update", "ByName.Update", "d.Update", "tweens",
                              "ByName.LateUpdate", "e.LateUpdate", "render"}));
    // Each pass keeps its own order, so a moves behind d among the updates and b behind e among
    // the late updates, whichever of the two is enabled first.
    go->GetComponent<LateOnly>()->SetEnabled(true);
    go->GetComponent<Hooked>()->SetEnabled(true);
    EXPECT_EQ(Frame(), (Trace{"input", "c.Update", "ByName.Update", "d.Update", "a.Update",
                              "tweens", "ByName.LateUpdate", "e.LateUpdate", "b.LateUpdate",
                              "render"}));

    // Application callbacks still reach every enabled behaviour.
    trace.clear();
    // Hookless is in neither per-frame pass but still has to be told of the focus change.
    engine().SetFocus(false);
    EXPECT_EQ(trace, Trace{"Hookless.Focus"});
}

}  // namespace
