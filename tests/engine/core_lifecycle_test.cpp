// Object lifecycle: Awake/OnEnable/Start/Update/LateUpdate/OnDisable/OnDestroy order, activation
// of subtrees, detached trees, deferred destroy and Ref semantics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Drives small object trees through single frames and compares the callbacks they receive with an
// exact expected list. Recorder components append "object.callback" to the vector this pointer
// names, and LifecycleTest owns that vector and publishes its address for the length of a test.
// Take() hands over what has gathered and empties it, so each expectation covers just the events
// since the previous Take(). Tests that need behaviour inside a callback, such as destroying or
// adding from Update, declare a Behaviour of their own.
std::vector<std::string>* g_trace = nullptr;

class Recorder : public Behaviour {
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Dispose() override { Note("Dispose"); }

  private:
    void Note(const char* what) {
        // Callbacks that arrive while no fixture has published a vector are dropped instead of
        // writing through null.
        if (g_trace)
            g_trace->push_back(gameObject().name() + "." + what);
    }
};

class Thrower : public Behaviour {
  public:
    void Update() override { throw std::runtime_error("boom in Update"); }
};

class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base goes first, so nothing it sets off while starting up lands in the trace.
        EngineTest::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        // The base tears down while the pointer is still set: callbacks it sets off find a live
        // vector. Clearing the pointer afterwards keeps it from dangling once the fixture is gone.
        EngineTest::TearDown();
        g_trace = nullptr;
    }
    // Calling this and ignoring the result is how tests discard the events of their own setup.
    std::vector<std::string> Take() {
        auto out = trace;
        trace.clear();
        return out;
    }
    std::vector<std::string> trace;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, ActiveObjectRunsTheWholeLifecycleInOrder) {
    auto go = GameObject::Create("a");
    auto rec = go->AddComponent<Recorder>();
    // No frame has run yet, so both callbacks came from inside AddComponent; Start is left for the
    // next Step.
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));

    Object::Destroy(go.get());
    EXPECT_TRUE(go);  // deferred: still alive for the rest of the frame
    Step();
    // The destroy was asked before this frame, yet the object still gets its Update and
    // LateUpdate; the teardown callbacks follow after them.
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "a.Dispose"}));
    EXPECT_FALSE(go);
    EXPECT_FALSE(rec);
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndSubtreeFollows) {
    auto parent = GameObject::Create("p");
    // Deactivated before any component is added, so the AddComponent calls below must not trigger
    // Awake.
    parent->SetActive(false);
    auto child = GameObject::Create("c", &parent->transform());
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Activation finishes one object, Awake then OnEnable, before it goes down to the child; it
    // does not run all the Awakes first.
    EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty());  // inactive: no Start, no Update
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.OnEnable", "c.OnEnable"}));  // Awake only once
    Step();
    // Start is still owed because no frame ran during the first activation. Within a frame the
    // order is by phase, unlike activation: both Starts, then both Updates, then both LateUpdates.
    EXPECT_EQ(Take(),
              (V{"p.Start", "c.Start", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DetachedTreeAwakesDepthFirstWhenAttached) {
    auto root = GameObject::CreateDetached("r");
    auto kid = GameObject::CreateDetached("k");
    auto hidden = GameObject::CreateDetached("h");
    // Inactive by its own flag, so attaching the root must pass it over: no "h" event may appear
    // below.
    hidden->SetActive(false);
    kid->transform().SetParent(&root->transform(), false);
    hidden->transform().SetParent(&root->transform(), false);
    root->AddComponent<Recorder>();
    kid->AddComponent<Recorder>();
    hidden->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(root->attached());

    root->AttachTo();
    EXPECT_EQ(Take(), (V{"r.Awake", "r.OnEnable", "k.Awake", "k.OnEnable"}));
    // Only "r" counts as a root; its two children came into the scene beneath it.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndStartWaitsForEnable) {
    auto go = GameObject::Create("a");
    auto rec = go->AddComponent<Recorder>();
    // Switched off before its first frame, so Start has not run and stays pending until the first
    // frame after enabling.
    rec->SetEnabled(false);
    Take();
    Step();
    EXPECT_TRUE(Take().empty());
    rec->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto go = GameObject::Create("a");
    auto rec = go->AddComponent<Recorder>();
    Take();
    Object::Destroy(rec.get());
    Step();
    // Even a component already marked for destruction gets its pending Start and a full frame
    // before it goes.
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy",
                         "a.Dispose"}));
    EXPECT_FALSE(rec);
    EXPECT_TRUE(go);
    EXPECT_FALSE(go->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, TransformCannotBeDestroyedAlone) {
    auto go = GameObject::Create("a");
    // The immediate form needs no Step, so a wrongly destroyed object would show in the check
    // below.
    Object::DestroyImmediate(&go->transform());
    EXPECT_TRUE(log_->Contains(LogType::Error, "Can't destroy Transform component of 'a'"));
    EXPECT_TRUE(go);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSecondsNotCountingTheAskingFrame) {
    struct SelfDestruct : Behaviour {
        void Update() override {
            if (!asked)
                Object::Destroy(&gameObject(), 0.5f);
            asked = true;
        }
        bool asked = false;
    };
    auto go = GameObject::Create("a");
    go->AddComponent<SelfDestruct>();
    Step(1, 0.25f);  // asks during this frame: its time does not count
    Step(1, 0.25f);
    // Frame 1 asks and counts for nothing, so 0.25 of the 0.5 seconds have passed. Had the asking
    // frame counted, the object would be gone here.
    EXPECT_TRUE(go);
    Time::SetTimeScale(0.f);
    Step(3, 0.25f);  // scaled time stands still
    EXPECT_TRUE(go);
    Time::SetTimeScale(1.f);
    // The three frozen frames added nothing; this one brings the total to 0.25 + 0.25 = 0.5 and
    // the object goes.
    Step(1, 0.25f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DestroyInsideOnDestroyRunsInTheSameFrame) {
    struct Chain : Behaviour {
        Ref<GameObject> other;
        // Queues a second destroy while the first is being carried out, so the engine has to go on
        // until nothing is pending rather than work through a list fixed beforehand.
        void OnDestroy() override { Object::Destroy(other.get()); }
    };
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    a->AddComponent<Chain>()->other = b;
    Object::Destroy(a.get());
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndOthersStillRun) {
    // The thrower is created before the recorder, so that an exception ending the update pass
    // early would cost "a" its Update.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("a")->AddComponent<Recorder>();
    Take();
    Step();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    EXPECT_TRUE(log_->Contains(LogType::Exception, "boom in Update"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Adder : Behaviour {
        bool done = false;
        void Update() override {
            if (!done) {
                done = true;
                // Awake and OnEnable run inside this call, in the middle of the update pass;
                // Start, Update and LateUpdate all wait for the next frame.
                gameObject().AddComponent<Recorder>();
            }
        }
    };
    auto go = GameObject::Create("a");
    go->AddComponent<Adder>();
    Step();
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));  // not started: no LateUpdate this frame
    Step();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsAsNoneAfterDestroyAndThrowsOnAccess) {
    Ref<GameObject> none;
    EXPECT_THROW((void)none->name(), NullReferenceException);
    auto go = GameObject::Create("a");
    Ref<GameObject> same = go;
    auto other = GameObject::Create("b");
    EXPECT_TRUE(go == same);
    EXPECT_FALSE(go == other);
    EXPECT_FALSE(go == nullptr);

    Object::DestroyImmediate(go.get());
    // Nobody reset this Ref: the destruction alone makes it read as none.
    EXPECT_TRUE(go == nullptr);
    EXPECT_TRUE(go == none);  // a destroyed object compares equal to none
    EXPECT_THROW((void)go->name(), NullReferenceException);
    EXPECT_NE(other->GetInstanceID(), 0);
}

TEST_F(LifecycleTest, InstanceIdsAreNeverReused) {
    std::vector<InstanceId> ids;
    for (int i = 0; i < 3; ++i) {
        auto go = GameObject::Create("x");
        ids.push_back(go->GetInstanceID());
        // Each object is gone before the next is made, which is when a recycled id would turn up.
        // The checks below ask for rising ids, not merely different ones.
        Object::DestroyImmediate(go.get());
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
}

TEST_F(LifecycleTest, DestroyedComponentThrowsOnGameObjectAccess) {
    auto go = GameObject::Create("a");
    auto rec = go->AddComponent<Recorder>();
    // Holds the component's memory past its destruction, so destroyed() can still be read, whereas
    // `rec` would read as none.
    auto strong = rec.lock();
    Object::DestroyImmediate(go.get());
    ASSERT_TRUE(strong);
    EXPECT_TRUE(strong->destroyed());
    EXPECT_THROW((void)strong->gameObject(), NullReferenceException);
}

}  // namespace
