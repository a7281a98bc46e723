#pragma once
// PoolFactory: spawn and despawn shorthands over the PoolManager singleton (not through the
// service locator). Every spawn has auto-warming off: only preloaded templates are recycled.
#include <cstdint>
#include <functional>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/pooling/PoolManager.h"

namespace Rook::Pooling {

class PoolFactory {
  public:
    using Vec3 = engine::Vec3;
    using Quaternion = engine::Quaternion;
    using Transform = engine::Transform;

    static void WarmPool(const GameObjectRef& prefab, std::int32_t size);
    static void WarmPool(const GameObjectRef& prefab, std::int32_t size,
                         PoolManager::Factory factory);
    static void ResetPool();

    // At the origin with the identity rotation.
    static GameObjectRef Spawn(const GameObjectRef& prefab);
    static GameObjectRef Spawn(const GameObjectRef& prefab, Vec3 position, Quaternion rotation);
    static GameObjectRef Spawn(const GameObjectRef& prefab, Transform* parent, Vec3 position,
                               Quaternion rotation);
    // Under the parent object's transform at `position`, identity rotation.
    static GameObjectRef Spawn(const GameObjectRef& prefab, engine::GameObject* parent,
                               Vec3 position);
    // Under `parent` at the origin with `rotation`, then local position and rotation set.
    static GameObjectRef SpawnLocal(const GameObjectRef& prefab, Transform* parent,
                                    Vec3 localPosition, Quaternion rotation);
    // At the origin, moved under `parent` keeping its world placement, then local position zero
    // and local rotation identity.
    static GameObjectRef Spawn(const GameObjectRef& prefab, Transform* parent);

    template <typename T>
    static engine::Ref<T> Spawn(const GameObjectRef& prefab) {
        return ComponentOf<T>(Spawn(prefab));
    }
    template <typename T>
    static engine::Ref<T> Spawn(const GameObjectRef& prefab, Vec3 position, Quaternion rotation) {
        return ComponentOf<T>(Spawn(prefab, position, rotation));
    }
    // As SpawnLocal, then its component T.
    template <typename T>
    static engine::Ref<T> Spawn(const GameObjectRef& prefab, Transform* parent, Vec3 localPosition,
                                Quaternion rotation) {
        return ComponentOf<T>(SpawnLocal(prefab, parent, localPosition, rotation));
    }
    // Under `parent` at the origin with `rotation`, then its component T.
    template <typename T>
    static engine::Ref<T> Spawn(const GameObjectRef& prefab, Transform* parent,
                                Quaternion rotation) {
        return ComponentOf<T>(PoolManager::SpawnObject(prefab, parent, Vec3{}, rotation));
    }
    // At the origin with `rotation` and no parent, moved under the parent object's transform
    // (keeping the world placement when asked), then local position zero and local rotation
    // identity, then its component T.
    template <typename T>
    static engine::Ref<T> Spawn(const GameObjectRef& prefab, engine::GameObject* parent,
                                Quaternion rotation, bool worldPositionStays) {
        return ComponentOf<T>(SpawnUnder(prefab, parent, rotation, worldPositionStays));
    }

    // Nothing for none; otherwise the manager's release.
    static void Despawn(const GameObjectRef& instance);
    static void Despawn(Transform* instance);
    // Each direct child, from the last to the first.
    static void DespawnAllChildren(Transform* parent);
    static void DespawnMovingAway(const GameObjectRef& instance, Vec3 position);
    // Despawns after `delay` seconds of scaled time, on the global routine scheduler, when the
    // object still exists then.
    static void Despawn(const GameObjectRef& instance, float delay);
    static void Despawn(Transform* instance, float delay);

    // Spawns at once, then every `period` seconds, `amount` times (without end for an amount
    // of 0 or less), calling `spawnedCallback` (when given) with each object and its 0-based
    // count, and `endCallback` right after the last spawn. `endCallback` is required: without it
    // the error "ContinuousSpawn needs an end callback" is logged and nothing starts.
    static engine::CoroutineHandle ContinuousSpawn(
        const GameObjectRef& prefab, Vec3 position, Quaternion rotation, std::int32_t amount,
        float period, std::function<void(const GameObjectRef&, std::int32_t)> spawnedCallback,
        std::function<void()> endCallback);

    // Always none.
    static const PoolManager::Pool* GetPool(const GameObjectRef& prefab);

  private:
    template <typename T>
    static engine::Ref<T> ComponentOf(const GameObjectRef& go) {
        return go ? go->GetComponent<T>() : engine::Ref<T>();
    }
    static GameObjectRef SpawnUnder(const GameObjectRef& prefab, engine::GameObject* parent,
                                    Quaternion rotation, bool worldPositionStays);
};

}  // namespace Rook::Pooling
