// Object pools: plain copies of templates that were never preloaded, warming, the cyclic spawn
// order, despawn and reuse, reset, auto-destroy of resting copies, the shorthands, and what
// happens without a pool manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/pooling/AutoDestroyPool.h"
#include "framework/pooling/InternalPoolService.h"
#include "framework/pooling/ObjectPool.h"
#include "framework/pooling/PoolFactory.h"
#include "framework/pooling/PoolManager.h"
#include "tests/framework/FrameworkTest.h"

using engine::GameObject;
using engine::LogType;
using engine::Quaternion;
using engine::Ref;
using engine::Vec3;
using Rook::Pooling::GameObjectRef;
using Rook::Pooling::ObjectPool;
using Rook::Pooling::PoolFactory;
using Rook::Pooling::PoolManager;

namespace {

// A minimal component for the template, so that the typed Spawn has something to find on a copy.
class Crate : public engine::Behaviour {
  public:
    int weight = 1;
    TB_REFLECT(Crate, "Tests", engine::Behaviour) { type.Field("weight", &Crate::weight); }
};

// Sets up a pool manager, a resting place and a template, and records the manager's events as
// short texts such as "warm 0". Tests compare these lists to check which copies were touched and
// in what order.
class PoolTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        manager = GameObject::Create("Pools")->AddComponent<PoolManager>();
        rest = GameObject::Create("Rest");
        // Pooled copies are parented here, both while they rest and after a spawn that names no
        // parent.
        manager->root = Ref<engine::Transform>(&rest->transform());
        // The template is kept outside the scene, so the fixture's shared_ptr is what holds on to
        // it.
        prefab = GameObject::CreateDetached("Crate");
        prefab->AddComponent<Crate>();
        // The order of these three subscriptions matters, because TearDown removes them by index.
        tokens.push_back(PoolManager::OnWarmingEvent().Add(
            [this](const GameObjectRef& go) { events.push_back("warm " + Id(go)); }));
        tokens.push_back(PoolManager::OnSpawnEvent().Add(
            [this](const GameObjectRef& go) { events.push_back("spawn " + Id(go)); }));
        tokens.push_back(PoolManager::OnDespawnEvent().Add(
            [this](const GameObjectRef& go) { events.push_back("despawn " + Id(go)); }));
    }
    void TearDown() override {
        // The events are reached through the class and not through one manager, so the handlers
        // would outlive this fixture and go on using its captured this. They are removed before
        // the base class tears down.
        PoolManager::OnWarmingEvent().Remove(tokens[0]);
        PoolManager::OnSpawnEvent().Remove(tokens[1]);
        PoolManager::OnDespawnEvent().Remove(tokens[2]);
        FrameworkTest::TearDown();
    }
    // Copies are told apart by the order they were made in.
    std::string Id(const GameObjectRef& go) {
        // A copy gets its number the first time it is seen in an event, and keeps it. After
        // warming three copies they are 0, 1 and 2. A copy made later to replace a destroyed one
        // gets a new number.
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (made[i] == go)
                return std::to_string(i);
        }
        made.push_back(go);
        return std::to_string(made.size() - 1);
    }
    GameObjectRef Template() const { return GameObjectRef(prefab.get()); }
    // Returns the events since the last call and leaves the list empty, so each check covers only
    // the steps just before it.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    Ref<PoolManager> manager;
    Ref<GameObject> rest;
    std::shared_ptr<GameObject> prefab;
    Rook::Pooling::InternalPoolService pools;
    std::vector<engine::Subscription> tokens;
    std::vector<std::string> events;
    std::vector<GameObjectRef> made;
};

using Events = std::vector<std::string>;

TEST_F(PoolTest, ATemplateThatWasNeverPreloadedGivesPlainCopies) {
    auto copy = pools.Spawn(Template(), Vec3{1, 2, 0}, Quaternion::identity());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 0}));
    // Without a Preload there is no pool: the copy raises a spawn event but no warm event, and the
    // manager does not track it.
    EXPECT_EQ(TakeEvents(), (Events{"spawn 0"}));
    EXPECT_FALSE(manager->IsTracked(copy));

    auto parent = GameObject::Create("Parent");
    parent->transform().SetPosition({5, 0, 0});
    auto child =
        PoolFactory::Spawn(Template(), &parent->transform(), Vec3{6, 0, 0}, Quaternion::identity());
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    // The position is a world position. With the parent at x 5, a local one would have ended up at
    // 11.
    EXPECT_EQ(child->transform().position(), (Vec3{6, 0, 0}));
    TakeEvents();

    pools.Despawn(copy);
    // Despawning an untracked copy destroys it, and the reference is checked only after a frame
    // has passed.
    Step();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(TakeEvents().empty());  // a plain copy is destroyed without a despawn event
    EXPECT_EQ(manager->PoolOf(Template()), nullptr);
}

TEST_F(PoolTest, WarmingMakesRestingCopiesAndSpawnsSearchOnFromTheLastExamined) {
    pools.Preload(Template(), 3);
    EXPECT_EQ(TakeEvents(), (Events{"warm 0", "warm 1", "warm 2"}));
    // The handlers have already filled made during the warm events, so it holds the three copies
    // in the order they were made.
    for (const auto& copy : made) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &rest->transform());
    }
    EXPECT_TRUE(prefab->activeSelf());  // left active once a copy was made

    // The search starts after the container examined last, which is the first at the start.
    auto a = pools.Spawn(Template(), Vec3{0, 1, 0}, Quaternion::identity());
    // Three containers were made and number 0 counts as examined last, so the search gives 1, then
    // 2, and then wraps round to 0.
    auto b = pools.Spawn(Template());
    auto c = pools.Spawn(Template());
    EXPECT_EQ(TakeEvents(), (Events{"spawn 1", "spawn 2", "spawn 0"}));
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), (Vec3{0, 1, 0}));
    EXPECT_EQ(a->transform().parent(), &rest->transform());  // stays under the root
    EXPECT_TRUE(manager->IsTracked(a) && manager->IsTracked(b) && manager->IsTracked(c));
    EXPECT_EQ(manager->PoolOf(Template())->CountUsedItems(), 3);
}

TEST_F(PoolTest, APoolGrowsByOneOnlyWhenAllItsCopiesAreOut) {
    pools.Preload(Template(), 2);
    auto first = pools.Spawn(Template());
    pools.Spawn(Template());
    // Both warmed copies are out by now, so the pool has to make a third.
    auto third = pools.Spawn(Template());
    EXPECT_EQ(manager->PoolOf(Template())->Count(), 3);

    pools.Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &rest->transform());
    auto again = pools.Spawn(Template());
    // Only one copy is resting, so the search finds it wherever it starts. The pool grows only if
    // a full round finds nothing.
    EXPECT_EQ(again, first);
    EXPECT_EQ(manager->PoolOf(Template())->Count(), 3);
    EXPECT_TRUE(third);
}

TEST_F(PoolTest, PreloadingTwiceKeepsTheFirstPoolAndSizeZeroMakesAnEmptyOne) {
    pools.Preload(Template(), 0);
    // The template already has a pool, so this call changes nothing: no warm events are raised and
    // the count stays 0.
    pools.Preload(Template(), 4);
    EXPECT_EQ(manager->PoolOf(Template())->Count(), 0);
    EXPECT_TRUE(TakeEvents().empty());

    // An empty pool is still a pool. The copy is warmed first, then spawned and tracked, unlike a
    // copy of a template that was never preloaded.
    auto copy = pools.Spawn(Template());
    EXPECT_EQ(manager->PoolOf(Template())->Count(), 1);
    EXPECT_TRUE(manager->IsTracked(copy));
    EXPECT_EQ(TakeEvents(), (Events{"warm 0", "spawn 0"}));
}

TEST_F(PoolTest, DespawningTheSameCopyTwiceDestroysItTheSecondTime) {
    pools.Preload(Template(), 1);
    auto copy = pools.Spawn(Template());
    TakeEvents();
    pools.Despawn(copy);
    // The first call put the copy back to rest, so it is no longer tracked as being out. The
    // second call treats it like any plain copy and destroys it, without another despawn event.
    pools.Despawn(copy);
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(TakeEvents(), (Events{"despawn 0"}));
}

TEST_F(PoolTest, ResetForgetsPoolsAndCopiesButDestroysNothing) {
    pools.Preload(Template(), 2);
    auto out = pools.Spawn(Template());
    pools.Reset();
    Step();
    EXPECT_TRUE(out);
    EXPECT_EQ(manager->PoolOf(Template()), nullptr);

    auto plain = pools.Spawn(Template());
    EXPECT_FALSE(manager->IsTracked(plain));
    // The two children are the resting copy and the one still out, since spawning left that one
    // under the root. The plain copy made after the reset is not among them.
    EXPECT_EQ(rest->transform().childCount(), 2);  // resting copies stay where they were

    TakeEvents();
    // After the reset the manager no longer knows this copy, so it is destroyed instead of being
    // returned, and no event is raised.
    pools.Despawn(out);
    Step();
    EXPECT_FALSE(out);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(PoolTest, SpawnOfAComponentTheObjectLacksGivesNoneAndKeepsTheObject) {
    EXPECT_TRUE(pools.Spawn<Crate>(Template()));
    // The copy is made before the component is looked up. The caller gets no reference, but the
    // spawn event has been raised and the object stays active in the scene as made[1].
    auto none = pools.Spawn<PoolManager>(Template(), Vec3{}, Quaternion::identity());
    EXPECT_FALSE(none);
    EXPECT_EQ(TakeEvents().size(), 2u);
    EXPECT_EQ(made[1]->transform().parent(), nullptr);
    EXPECT_TRUE(made[1]->activeInHierarchy());
}

TEST_F(PoolTest, WithoutAPoolManagerSpawnsGiveNoneAndDespawnsDestroy) {
    // Destroyed immediately, so that the calls below already find no manager without a frame in
    // between.
    engine::Object::DestroyImmediate(manager->gameObjectOrNull());
    auto stray = GameObject::Create("stray");

    EXPECT_FALSE(pools.Spawn(Template()));
    pools.Preload(Template(), 2);
    pools.Despawn(stray);
    Step();
    EXPECT_FALSE(stray);
    // Spawn, Preload and Despawn log one error each. Despawn still destroys its object, so nothing
    // is left behind in the scene.
    EXPECT_EQ(log_->Count(LogType::Error), 3u);
    EXPECT_TRUE(log_->Contains(LogType::Error, "PoolManager: no instance in the loaded scenes"));
    EXPECT_TRUE(made.empty());
}

TEST_F(PoolTest, ARestingCopyIsDestroyedAfterItsLiveTimeAndItsContainerRefilled) {
    auto timer = prefab->AddComponent<Rook::Pooling::AutoDestroyPool>();
    // The template is not in a scene: its own component never wakes, never listens.
    prefab->GetComponent<Rook::Pooling::AutoDestroyPool>()->liveTime = 1.f;
    pools.Preload(Template(), 1);
    auto copy = pools.Spawn(Template());
    pools.Despawn(copy);
    // The default step is a sixtieth of a second, so 30 frames use up half of the one-second live
    // time.
    Step(30);  // half a second at rest
    copy = pools.Spawn(Template());
    EXPECT_TRUE(copy);
    // 90 frames are 1.5 s. Had the timer kept running through the spawn, the copy would have been
    // destroyed in this stretch.
    Step(90);  // spawned again in time: the timer was stopped
    EXPECT_TRUE(copy);

    pools.Despawn(copy);
    Step(60);  // one second at rest
    // One extra frame, so that the check does not depend on the exact frame in which the time runs
    // out.
    Step();
    EXPECT_FALSE(copy);

    // The container whose copy died is refilled from the template when it is handed out.
    TakeEvents();
    auto fresh = pools.Spawn(Template());
    EXPECT_EQ(TakeEvents(), (Events{"warm 1", "spawn 1"}));
    EXPECT_TRUE(manager->IsTracked(fresh));
    // The count is still 1: the emptied container was reused for the new copy and no second one
    // was added. The copy itself is a new object, hence number 1 in the events.
    EXPECT_EQ(manager->PoolOf(Template())->Count(), 1);
    EXPECT_EQ(manager->PoolOf(Template())->CountUsedItems(), 1);
    EXPECT_TRUE(timer);
}

TEST_F(PoolTest, DespawnAllChildrenGoesFromTheLastChildToTheFirst) {
    pools.Preload(Template(), 3);
    auto parent = GameObject::Create("Parent");
    for (int i = 0; i < 3; ++i)
        pools.Spawn(Template())->transform().SetParent(&parent->transform());
    TakeEvents();
    PoolFactory::DespawnAllChildren(&parent->transform());
    // The copies were spawned as 1, 2, 0, and that is their order under the parent. Going from the
    // last child to the first gives 0, 2, 1. Each despawn moves a child away, and going backwards
    // keeps the remaining indices valid.
    EXPECT_EQ(TakeEvents(), (Events{"despawn 0", "despawn 2", "despawn 1"}));
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(PoolTest, ContinuousSpawnSpawnsAtOnceThenEveryPeriodAndEndsRightAfterTheLast) {
    std::vector<std::int32_t> counters;
    int ended = 0;
    PoolFactory::ContinuousSpawn(
        Template(), Vec3{}, Quaternion::identity(), 3, 0.5f,
        [&](const GameObjectRef& go, std::int32_t n) {
            EXPECT_TRUE(go);
            counters.push_back(n);
        },
        [&] { ++ended; });
    // The first copy is made inside the call itself, with counter 0, before any frame is stepped.
    EXPECT_EQ(counters, (std::vector<std::int32_t>{0}));
    // The period of 0.5 s is 30 frames, so after 29 nothing may have happened, and the next frame
    // brings the second copy.
    Step(29);
    EXPECT_EQ(counters.size(), 1u);
    Step(1);
    EXPECT_EQ(counters, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(ended, 0);
    Step(30);
    EXPECT_EQ(counters, (std::vector<std::int32_t>{0, 1, 2}));
    // The end callback comes in the same frame as the third copy, not one period later.
    EXPECT_EQ(ended, 1);
    Step(60);
    EXPECT_EQ(counters.size(), 3u);
}

TEST_F(PoolTest, ContinuousSpawnWithoutAnAmountKeepsSpawningUntilStopped) {
    int spawned = 0;
    auto handle = PoolFactory::ContinuousSpawn(
        Template(), Vec3{}, Quaternion::identity(), 0, 0.f,
        [&](const GameObjectRef&, std::int32_t) { ++spawned; }, [] { FAIL(); });
    Step(5);
    // An amount of 0 means no limit and a period of 0 means one copy per frame: one at once and
    // five from the five steps. The end callback fails the test if it is ever called.
    EXPECT_EQ(spawned, 6);
    // Stopping the routine does not count as ending, so the end callback stays silent. The routine
    // also refers to the local counter and must not outlive this test.
    engine::Timing::KillCoroutines(handle);
    Step(5);
    EXPECT_EQ(spawned, 6);

    // Without an end callback the request is refused: the caller gets an invalid handle and an
    // error is logged.
    EXPECT_FALSE(PoolFactory::ContinuousSpawn(Template(), Vec3{}, Quaternion::identity(), 1, 0.f,
                                              nullptr, nullptr)
                     .IsValid());
    EXPECT_TRUE(log_->Contains(LogType::Error, "ContinuousSpawn needs an end callback"));
}

TEST(ObjectPoolTest, ReleasingAnItemThePoolDoesNotHoldIsAWarning) {
    trickbox::testing::LogCapture log;
    int next = 10;
    // The constructor makes two items, 10 and 11. The first search starts after the first
    // container, so GetItem returns 11 and 10 stays at rest.
    ObjectPool<int> pool([&] { return next++; }, 2);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_GE(pool.Capacity(), 2);
    int item = pool.GetItem();
    EXPECT_EQ(item, 11);
    pool.ReleaseItem(10);  // resting, not out
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "This object pool does not contain the item provided: 10"));
    // The refused release changed nothing: 11 still counts as used until it is released itself.
    EXPECT_EQ(pool.CountUsedItems(), 1);
    pool.ReleaseItem(item);
    EXPECT_EQ(pool.CountUsedItems(), 0);
}

}  // namespace
