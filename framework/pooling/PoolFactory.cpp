#include "framework/pooling/PoolFactory.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Rook::Pooling {

namespace {

engine::Routine DespawnLater(GameObjectRef instance, float delay) {
    co_yield engine::Timing::WaitForSeconds(delay);
    if (instance)
        PoolManager::ReleaseObject(instance);
}

engine::Routine SpawnRepeatedly(
    GameObjectRef prefab, engine::Vec3 position, engine::Quaternion rotation, std::int32_t amount,
    float period, std::function<void(const GameObjectRef&, std::int32_t)> spawnedCallback,
    std::function<void()> endCallback) {
    std::uint32_t counter = 0;  // wraps around like a 32-bit counter, never overflows
    while (true) {
        GameObjectRef spawned = PoolManager::SpawnObject(prefab, position, rotation);
        if (spawnedCallback)
            spawnedCallback(spawned, static_cast<std::int32_t>(counter));
        ++counter;
        if (static_cast<std::int32_t>(counter) == amount) {
            endCallback();
            co_return;
        }
        co_yield engine::Timing::WaitForSeconds(period);
    }
}

}  // namespace

void PoolFactory::WarmPool(const GameObjectRef& prefab, std::int32_t size) {
    PoolManager::WarmPool(prefab, size);
}

void PoolFactory::WarmPool(const GameObjectRef& prefab, std::int32_t size,
                           PoolManager::Factory factory) {
    PoolManager::WarmPool(prefab, size, std::move(factory));
}

void PoolFactory::ResetPool() {
    PoolManager::ResetPool();
}

GameObjectRef PoolFactory::Spawn(const GameObjectRef& prefab) {
    return PoolManager::SpawnObject(prefab, Vec3{}, Quaternion::identity());
}

GameObjectRef PoolFactory::Spawn(const GameObjectRef& prefab, Vec3 position, Quaternion rotation) {
    return PoolManager::SpawnObject(prefab, position, rotation);
}

GameObjectRef PoolFactory::Spawn(const GameObjectRef& prefab, Transform* parent, Vec3 position,
                                 Quaternion rotation) {
    return PoolManager::SpawnObject(prefab, parent, position, rotation);
}

GameObjectRef PoolFactory::Spawn(const GameObjectRef& prefab, engine::GameObject* parent,
                                 Vec3 position) {
    Transform* t = parent != nullptr ? &parent->transform() : nullptr;
    return PoolManager::SpawnObject(prefab, t, position, Quaternion::identity());
}

GameObjectRef PoolFactory::SpawnLocal(const GameObjectRef& prefab, Transform* parent,
                                      Vec3 localPosition, Quaternion rotation) {
    GameObjectRef go = PoolManager::SpawnObject(prefab, parent, Vec3{}, rotation);
    if (go) {
        go->transform().SetLocalPosition(localPosition);
        go->transform().SetLocalRotation(rotation);
    }
    return go;
}

GameObjectRef PoolFactory::Spawn(const GameObjectRef& prefab, Transform* parent) {
    GameObjectRef go = PoolManager::SpawnObject(prefab, Vec3{}, Quaternion::identity());
    if (go) {
        go->transform().SetParent(parent, true);
        go->transform().SetLocalPosition(Vec3{});
        go->transform().SetLocalRotation(Quaternion::identity());
    }
    return go;
}

GameObjectRef PoolFactory::SpawnUnder(const GameObjectRef& prefab, engine::GameObject* parent,
                                      Quaternion rotation, bool worldPositionStays) {
    GameObjectRef go = PoolManager::SpawnObject(prefab, Vec3{}, rotation);
    if (go) {
        Transform* t = parent != nullptr ? &parent->transform() : nullptr;
        go->transform().SetParent(t, worldPositionStays);
        go->transform().SetLocalPosition(Vec3{});
        go->transform().SetLocalRotation(Quaternion::identity());
    }
    return go;
}

void PoolFactory::Despawn(const GameObjectRef& instance) {
    if (instance)
        PoolManager::ReleaseObject(instance);
}

void PoolFactory::Despawn(Transform* instance) {
    if (instance != nullptr && !instance->destroyed())
        Despawn(GameObjectRef(&instance->gameObject()));
}

void PoolFactory::DespawnAllChildren(Transform* parent) {
    if (parent == nullptr || parent->destroyed())
        return;
    // Despawning moves children away: take them first.
    std::vector<GameObjectRef> children;
    for (const auto& child : parent->childObjects())
        children.emplace_back(child.get());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        Despawn(*it);
}

void PoolFactory::DespawnMovingAway(const GameObjectRef& instance, Vec3 position) {
    if (!instance)
        return;
    instance->transform().SetPosition(position);
    Despawn(instance);
}

void PoolFactory::Despawn(const GameObjectRef& instance, float delay) {
    if (instance)
        engine::Timing::RunCoroutine(DespawnLater(instance, delay));
}

void PoolFactory::Despawn(Transform* instance, float delay) {
    if (instance != nullptr && !instance->destroyed())
        Despawn(GameObjectRef(&instance->gameObject()), delay);
}

engine::CoroutineHandle PoolFactory::ContinuousSpawn(
    const GameObjectRef& prefab, Vec3 position, Quaternion rotation, std::int32_t amount,
    float period, std::function<void(const GameObjectRef&, std::int32_t)> spawnedCallback,
    std::function<void()> endCallback) {
    if (!endCallback) {
        engine::Log::Error("ContinuousSpawn needs an end callback");
        return {};
    }
    return engine::Timing::RunCoroutine(SpawnRepeatedly(prefab, position, rotation, amount, period,
                                                        std::move(spawnedCallback),
                                                        std::move(endCallback)));
}

const PoolManager::Pool* PoolFactory::GetPool(const GameObjectRef&) {
    return nullptr;
}

}  // namespace Rook::Pooling
