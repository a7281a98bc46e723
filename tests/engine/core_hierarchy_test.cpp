// Hierarchy and transform maths, component lookups, and scene loading.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Checks transform arithmetic, searches over the object tree and the stages of scene loading. Each
// test builds a small hierarchy in code and compares positions, names or component values with
// results worked out by hand. Objects destroyed with Destroy stay until a frame has been stepped,
// so the tests call Step before they look again. The scene tests register builder functions under
// names and record the loaded event, which lets them check the order of activation, event and
// completion. Float comparisons go through a small tolerance, since rotations bring rounding.
constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

using HierarchyTest = EngineTest;

// One row per value of the keepWorld flag, holding the local and world positions expected after
// the same change of parent.
struct ParentCase {
    const char* name;
    bool keepWorld;
    Vec3 expectedLocal;
    Vec3 expectedWorld;
};

TEST_F(HierarchyTest, SetParentKeepsWorldOrLocal) {
    // Parent at (10, 0) rotated 90 degrees about z and scaled by 2; child at world (10, 2).
    const ParentCase cases[] = {
        {"keep world", true, {1.f, 0.f, 0.f}, {10.f, 2.f, 0.f}},
        {"keep local", false, {10.f, 2.f, 0.f}, {6.f, 20.f, 0.f}},
    };
    // Keeping world: (10, 2) less the parent's (10, 0) is (0, 2), turned back by 90 degrees is (2,
    // 0), halved is (1, 0). Keeping local: (10, 2) doubled is (20, 4), turned is (-4, 20), moved
    // by 10 is (6, 20).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = GameObject::Create("p");
        parent->transform().SetLocalPosition({10.f, 0.f, 0.f});
        parent->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, 90.f));
        parent->transform().SetLocalScale({2.f, 2.f, 2.f});
        auto child = GameObject::Create("c");
        child->transform().SetPosition({10.f, 2.f, 0.f});
        child->transform().SetParent(&parent->transform(), c.keepWorld);
        ExpectNear(child->transform().localPosition(), c.expectedLocal);
        ExpectNear(child->transform().position(), c.expectedWorld);
        // Holds in both cases: whatever was kept, the local position has to be the world position
        // seen from the parent.
        ExpectNear(parent->transform().InverseTransformPoint(child->transform().position()),
                   child->transform().localPosition());
        // Keeping the world pose also covers rotation and scale, so the child's local values must
        // cancel the parent's 90 degrees and its factor of 2.
        if (c.keepWorld) {
            EXPECT_NEAR(child->transform().eulerAngles().z, 0.f, 1e-3f);
            ExpectNear(child->transform().lossyScale(), Vec3::one());
        }
    }
}

TEST_F(HierarchyTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 45}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}};
    for (Vec3 e : cases) {
        Vec3 back = Quaternion::Euler(e).eulerAngles();
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        // Different angles can describe the same rotation, so the rotations are compared and not
        // the angles. A quaternion and its negative are also the same rotation, hence the absolute
        // value: 1 means equal.
        float dot = std::abs(q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w);
        EXPECT_NEAR(dot, 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(HierarchyTest, FindObjectsOfGameObjectWalksEveryTree) {
    auto a = GameObject::Create("a");
    auto a1 = GameObject::Create("a1", &a->transform());
    auto a2 = GameObject::Create("a2", &a->transform());
    GameObject::Create("a11", &a1->transform());
    auto b = GameObject::Create("b");
    a2->SetActive(false);
    auto names = [](const std::vector<Ref<GameObject>>& found) {
        std::vector<std::string> out;
        for (const auto& g : found)
            out.push_back(g->name());
        return out;
    };
    // The order is depth first, so a11 comes before its parent's sibling. The inactive a2 is left
    // out unless the argument asks for inactive objects.
    EXPECT_EQ(names(GameObject::FindObjectsOfType<GameObject>()),
              (std::vector<std::string>{"a", "a1", "a11", "b"}));
    EXPECT_EQ(names(GameObject::FindObjectsOfType<GameObject>(true)),
              (std::vector<std::string>{"a", "a1", "a11", "a2", "b"}));
    Object::Destroy(b.get());
    Step();
    EXPECT_EQ(names(GameObject::FindObjectsOfType<GameObject>()),
              (std::vector<std::string>{"a", "a1", "a11"}));
}

TEST_F(HierarchyTest, EqualHandlesHashAlike) {
    auto g = GameObject::Create("g");
    Ref<GameObject> same = g;
    Ref<Object> asObject = g;
    const std::hash<Ref<GameObject>> hash;
    EXPECT_EQ(hash(g), hash(same));
    // Handles of different static types to one object must hash alike, or a lookup through a base
    // handle would miss it.
    EXPECT_EQ(std::hash<Ref<Object>>()(asObject), hash(g));
    Object::Destroy(g.get());
    // The object goes away at the end of the frame, so the handle compares equal to an empty one
    // only after this step.
    Step();
    // A destroyed object's handle equals none, so it hashes as none.
    ASSERT_TRUE(g == Ref<GameObject>());
    EXPECT_EQ(hash(g), hash(Ref<GameObject>()));
}

TEST_F(HierarchyTest, ChildrenKeepOrderAndSiblingIndexMoves) {
    auto p = GameObject::Create("p");
    auto a = GameObject::Create("a", &p->transform());
    auto b = GameObject::Create("b", &p->transform());
    auto c = GameObject::Create("c", &p->transform());
    // Moving c to the front shifts the others without reordering them: a, b, c becomes c, a, b,
    // which puts b at index 2.
    c->transform().SetAsFirstSibling();
    ASSERT_EQ(p->transform().childCount(), 3);
    EXPECT_EQ(p->transform().GetChild(0).gameObject().name(), "c");
    EXPECT_EQ(p->transform().GetChild(1).gameObject().name(), "a");
    EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
    EXPECT_THROW(p->transform().GetChild(3), std::out_of_range);
    EXPECT_EQ(p->transform().Find("b"), &b->transform());
    EXPECT_EQ(p->transform().Find("zzz"), nullptr);

    // A cycle is refused.
    p->transform().SetParent(&a->transform());
    // Here a is a child of p, so making p its child would close a loop. The call logs an error and
    // p stays a root.
    EXPECT_TRUE(log_->Contains(LogType::Error, "SetParent"));
    EXPECT_EQ(p->transform().parent(), nullptr);
}

// Not derived from any engine class, so finding it means asking each component whether it also
// implements this interface.
struct IThing {
    virtual ~IThing() = default;
    virtual int Value() const = 0;
};
struct ThingA : Behaviour, IThing {
    int Value() const override { return 1; }
};
struct ThingB : Behaviour, IThing {
    int Value() const override { return 2; }
};

TEST_F(HierarchyTest, LookupsAreDepthFirstAndFindInterfaces) {
    auto root = GameObject::Create("root");
    auto left = GameObject::Create("left", &root->transform());
    auto leftKid = GameObject::Create("leftKid", &left->transform());
    auto right = GameObject::Create("right", &root->transform());
    leftKid->AddComponent<ThingB>();
    right->AddComponent<ThingA>();
    // Added after leftKid's component but expected first in the results, which shows that the
    // order follows the tree and not the time of adding.
    left->AddComponent<ThingA>();
    right->SetActive(false);

    auto active = root->GetComponentsInChildren<IThing>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->Value(), 1);  // left
    EXPECT_EQ(active[1]->Value(), 2);  // leftKid
    auto all = root->GetComponentsInChildren<IThing>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->Value(), 1);  // right, inactive
    EXPECT_EQ(root->GetComponentInChildren<ThingB>()->Value(), 2);
    // GetComponent looks at the object itself and not below it, and root carries no component of
    // this kind.
    EXPECT_FALSE(root->GetComponent<IThing>());
    // leftKid holds a ThingB, which does not match, so the search climbs to left and finds its
    // ThingA.
    EXPECT_EQ(leftKid->GetComponentInParent<ThingA>()->Value(), 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<IThing>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<IThing>(true).size(), 3u);
    EXPECT_TRUE(GameObject::Find("leftKid"));
    // Search by name passes over inactive objects, though right still exists in the tree.
    EXPECT_FALSE(GameObject::Find("right"));
}

class SceneLoadTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("One", [](Scene&) { GameObject::Create("one-object"); });
        SceneManager::RegisterScene("Two", [this](Scene& s) {
            builtIn = s.name();
            GameObject::Create("two-object");
        });
        // The subscription has to be stored, because dropping it would remove the listener at
        // once. The handler also notes whether the pending operation already counted as done when
        // the event fired.
        subs_.push_back(SceneManager::sceneLoaded().Add([this](Scene& s, LoadSceneMode) {
            loadedEvents.push_back(s.name());
            doneAtEvent = op && op->isDone();
        }));
    }
    // A member and not a local, so the loaded handler can read it; it is null during a plain
    // LoadScene.
    std::shared_ptr<AsyncOperation> op;
    std::vector<std::string> loadedEvents;
    std::vector<Subscription> subs_;
    std::string builtIn;
    bool doneAtEvent = true;
};

TEST_F(SceneLoadTest, HeldActivationStopsAtNinetyPercentThenReplacesTheScene) {
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    auto keep = GameObject::Create("keeper");
    // Moves the object out of reach of the scene change, so it is expected to outlive the load
    // while one-object is not.
    Object::DontDestroyOnLoad(keep.get());
    auto old = GameObject::Find("one-object");
    ASSERT_TRUE(old);

    // Loading over three frames fills the first 0.9 evenly: 0.3 after one step and 0.9 after
    // three. The last tenth is left for activation.
    SceneManager::SetLoadFrames(3);
    op = SceneManager::LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    // Set before any frame is stepped, so the operation waits at 0.9 however many frames pass, and
    // the old scene stays alive meanwhile.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5f);
    EXPECT_NEAR(progress[4], 0.9f, 1e-5f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(old);

    // Allowing activation does nothing by itself; the scene is swapped in the next frame, all
    // within one step.
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(loadedEvents, (std::vector<std::string>{"One", "Two"}));
    EXPECT_FALSE(doneAtEvent);  // scene-loaded comes before done
    EXPECT_EQ(builtIn, "Two");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
    EXPECT_FALSE(old);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(GameObject::Find("two-object"));
}

TEST_F(SceneLoadTest, UnknownSceneIsAnErrorAndUnloadTakesScriptedFrames) {
    // An unknown name gives no operation at all, so callers have to check the result for null
    // before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Scene 'Nope'"));
    SceneManager::SetUnloadFrames(2);
    int released = 0;
    auto sub184 = SceneManager::unloadUnusedAssetsRequested().Add([&] { ++released; });
    auto unload = SceneManager::UnloadUnusedAssets();
    Step();
    EXPECT_FALSE(unload->isDone());
    Step();
    EXPECT_TRUE(unload->isDone());
    // The request goes out once per unload and is not repeated for each of the two frames it
    // takes.
    EXPECT_EQ(released, 1);
}

}  // namespace
