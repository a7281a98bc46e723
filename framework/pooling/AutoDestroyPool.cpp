#include "framework/pooling/AutoDestroyPool.h"

#include "engine/core/GameObject.h"

namespace Rook::Pooling {

void AutoDestroyPool::Awake() {
    spawnToken_ = PoolManager::OnSpawnEvent().Add(this, &AutoDestroyPool::OnSpawn);
    despawnToken_ = PoolManager::OnDespawnEvent().Add(this, &AutoDestroyPool::OnDespawn);
}

void AutoDestroyPool::OnDestroy() {
    spawnToken_.Reset();
    despawnToken_.Reset();
    if (timer_.IsValid())
        engine::Timing::KillCoroutines(timer_);
}

void AutoDestroyPool::OnSpawn(const GameObjectRef& spawned) {
    if (spawned == gameObjectRef() && timer_.IsValid())
        engine::Timing::KillCoroutines(timer_);
}

void AutoDestroyPool::OnDespawn(const GameObjectRef& despawned) {
    if (despawned != gameObjectRef())
        return;
    if (timer_.IsValid())
        engine::Timing::KillCoroutines(timer_);
    timer_ = engine::Timing::RunCoroutine(DestroyAfterLiveTime());
}

engine::Routine AutoDestroyPool::DestroyAfterLiveTime() {
    co_yield engine::Timing::WaitForSeconds(liveTime);
    if (auto go = gameObjectRef())
        PoolManager::AbandonObject(go);
}

}  // namespace Rook::Pooling
