#include "framework/pooling/InternalPoolService.h"

#include "framework/pooling/PoolManager.h"

namespace Rook::Pooling {

void InternalPoolService::Preload(const Template& prefab, std::int32_t amount) {
    PoolManager::WarmPool(prefab, amount);
}

engine::Ref<engine::GameObject> InternalPoolService::Spawn(const Template& prefab) {
    return PoolManager::SpawnObject(prefab, engine::Vec3{}, engine::Quaternion::identity());
}

engine::Ref<engine::GameObject> InternalPoolService::Spawn(const Template& prefab,
                                                           engine::Vec3 position,
                                                           engine::Quaternion rotation) {
    return PoolManager::SpawnObject(prefab, position, rotation);
}

void InternalPoolService::Despawn(const engine::Ref<engine::GameObject>& instance) {
    PoolManager::ReleaseObject(instance);
}

void InternalPoolService::Reset() {
    PoolManager::ResetPool();
}

}  // namespace Rook::Pooling
