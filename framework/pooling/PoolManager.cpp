#include "framework/pooling/PoolManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/util/Instantiate.h"

namespace Rook::Pooling {

namespace {

constexpr std::int32_t kWarmAmount = 5;

bool IsLive(const PoolManager::Item& item) {
    return item != nullptr && !item->destroyed();
}

bool CheckTemplate(const GameObjectRef& prefab) {
    if (prefab)
        return true;
    engine::Log::Error("PoolManager: the template is none");
    return false;
}

}  // namespace

WarmingDelegate& PoolManager::OnWarmingEvent() {
    static WarmingDelegate event;
    return event;
}

SpawnDelegate& PoolManager::OnSpawnEvent() {
    static SpawnDelegate event;
    return event;
}

DespawnDelegate& PoolManager::OnDespawnEvent() {
    static DespawnDelegate event;
    return event;
}

void PoolManager::Awake() {
    templateLookup.clear();
    instanceLookup.clear();
}

engine::Ref<PoolManager> PoolManager::Require() {
    auto manager = Instance();
    if (!manager)
        engine::Log::Error("PoolManager: no instance in the loaded scenes");
    return manager;
}

// --- warming --------------------------------------------------------------------------------

void PoolManager::WarmPool(const GameObjectRef& prefab, std::int32_t size) {
    if (auto manager = Require())
        manager->Warm(prefab, size, nullptr);
}

void PoolManager::WarmPool(const GameObjectRef& prefab, std::int32_t size, Factory factory) {
    if (!factory) {
        engine::Log::Error("PoolManager: WarmPool needs a factory");
        return;
    }
    if (auto manager = Require())
        manager->Warm(prefab, size, std::move(factory));
}

PoolManager::Item PoolManager::MakeCopy(const GameObjectRef& prefab) {
    engine::GameObject* original = prefab.get();
    if (original == nullptr)
        return nullptr;  // the template went away: the container stays empty
    original->SetActive(true);
    engine::Transform& t = original->transform();
    GameObjectRef copy = Rook::Util::Instantiate(*original, t.position(), t.rotation(), nullptr);
    if (!copy)
        return nullptr;
    OnWarmingEvent().Raise(copy);
    if (root)
        copy->transform().SetParent(root.get(), true);
    copy->SetActive(false);
    return copy.lock();
}

void PoolManager::Warm(const GameObjectRef& prefab, std::int32_t size, Factory factory) {
    if (!CheckTemplate(prefab))
        return;
    if (size < 0) {
        engine::Log::ErrorFormat("PoolManager: cannot warm a pool of {} copies", size);
        return;
    }
    engine::InstanceId key = prefab->GetInstanceID();
    if (templateLookup.count(key) != 0)
        return;
    prefab->SetActive(false);
    Pool::Factory make;
    if (factory) {
        make = [factory = std::move(factory)]() -> Item { return factory().lock(); };
    } else {
        // The manager outlives its pools: they are its members.
        make = [this, prefab]() { return MakeCopy(prefab); };
    }
    auto pool = std::make_unique<Pool>(std::move(make), size, &IsLive);
    templateLookup.emplace(key, TemplatePool{prefab, prefab->name(), std::move(pool)});
}

// --- spawning -------------------------------------------------------------------------------

GameObjectRef PoolManager::SpawnObject(const GameObjectRef& prefab) {
    return SpawnObject(prefab, nullptr, engine::Vec3{}, engine::Quaternion::identity());
}

GameObjectRef PoolManager::SpawnObject(const GameObjectRef& prefab, engine::Vec3 position,
                                       engine::Quaternion rotation) {
    return SpawnObject(prefab, nullptr, position, rotation);
}

GameObjectRef PoolManager::SpawnObject(const GameObjectRef& prefab, engine::Transform* parent,
                                       engine::Vec3 position, engine::Quaternion rotation) {
    auto manager = Require();
    if (!manager)
        return {};
    return manager->Spawn(prefab, parent, position, rotation, false, kWarmAmount);
}

GameObjectRef PoolManager::Spawn(const GameObjectRef& prefab, engine::Transform* parent,
                                 engine::Vec3 position, engine::Quaternion rotation, bool autoWarm,
                                 std::int32_t warmAmount) {
    if (!CheckTemplate(prefab))
        return {};
    engine::InstanceId key = prefab->GetInstanceID();
    auto it = templateLookup.find(key);
    if (it == templateLookup.end() && autoWarm) {
        Warm(prefab, warmAmount, nullptr);
        it = templateLookup.find(key);
    }
    if (it != templateLookup.end()) {
        Pool* pool = it->second.pool.get();
        Item item = pool->GetItem();
        if (IsLive(item)) {
            item->transform().SetPosition(position);
            item->transform().SetRotation(rotation);
            item->SetActive(true);
            GameObjectRef spawned(item.get());
            instanceLookup[item->GetInstanceID()] = pool;
            OnSpawnEvent().Raise(spawned);
            return spawned;
        }
        // Not even a refill gave a live copy: give the container back, make a plain copy.
        pool->ReleaseItem(item);
    }
    engine::GameObject* original = prefab.get();
    if (original == nullptr)
        return {};
    GameObjectRef copy = Rook::Util::Instantiate(*original, position, rotation, parent);
    if (!copy)
        return {};
    copy->SetActive(true);
    OnSpawnEvent().Raise(copy);
    return copy;
}

// --- despawning -----------------------------------------------------------------------------

void PoolManager::ReleaseObject(const GameObjectRef& clone) {
    auto manager = Require();
    if (!manager) {
        engine::Object::Destroy(clone.get());
        return;
    }
    manager->Release(clone);
}

void PoolManager::Release(const GameObjectRef& clone) {
    engine::GameObject* go = clone.get();
    if (go == nullptr)
        return;
    auto it = instanceLookup.find(go->GetInstanceID());
    if (it == instanceLookup.end()) {
        engine::Object::Destroy(go);
        return;
    }
    Pool* pool = it->second;
    OnDespawnEvent().Raise(clone);
    if (clone.get() == nullptr)
        return;  // a listener destroyed it
    go->SetActive(false);
    go->transform().SetParent(root.get(), true);
    auto strong = std::static_pointer_cast<engine::GameObject>(go->shared_from_this());
    // A listener may have reset the pools: look the entry up again.
    it = instanceLookup.find(go->GetInstanceID());
    if (it != instanceLookup.end() && it->second == pool) {
        pool->ReleaseItem(strong);
        instanceLookup.erase(it);
    }
}

void PoolManager::AbandonObject(const GameObjectRef& clone) {
    auto manager = Require();
    if (!manager) {
        engine::Object::Destroy(clone.get());
        return;
    }
    manager->Abandon(clone);
}

void PoolManager::Abandon(const GameObjectRef& clone) {
    engine::GameObject* go = clone.get();
    if (go == nullptr)
        return;
    auto it = instanceLookup.find(go->GetInstanceID());
    if (it != instanceLookup.end()) {
        it->second->ReleaseItem(
            std::static_pointer_cast<engine::GameObject>(go->shared_from_this()));
        instanceLookup.erase(it);
    }
    engine::Object::Destroy(go);
}

void PoolManager::ResetPool() {
    if (auto manager = Require()) {
        manager->instanceLookup.clear();
        manager->templateLookup.clear();
    }
}

// --- inspection -----------------------------------------------------------------------------

void PoolManager::PrintStatus() const {
    for (const auto& [key, entry] : templateLookup) {
        engine::Log::InfoFormat("Object Pool for Prefab: {} In Use: {} Total {}", entry.name,
                                entry.pool->CountUsedItems(), entry.pool->Count());
    }
}

const PoolManager::Pool* PoolManager::PoolOf(const GameObjectRef& prefab) const {
    if (!prefab)
        return nullptr;
    auto it = templateLookup.find(prefab->GetInstanceID());
    return it == templateLookup.end() ? nullptr : it->second.pool.get();
}

bool PoolManager::IsTracked(const GameObjectRef& clone) const {
    return clone && instanceLookup.count(clone->GetInstanceID()) != 0;
}

}  // namespace Rook::Pooling
