#pragma once
// PoolManager: the component singleton that keeps the object pools, one per preloaded template.
//
// A template gets a pool only when it is warmed (preloaded). Spawning a pooled template hands out
// a resting copy (active, at the requested place, still under `root`); spawning any other template
// makes a plain copy that is never tracked. Despawning a tracked copy puts it back to rest
// (inactive, under `root`); despawning anything else destroys it.
//
// The static operations act on the singleton instance. With no pool manager in the loaded scenes
// they log the error "PoolManager: no instance in the loaded scenes" and return none; a release
// then destroys the object. A none template is logged as an error and gives none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "framework/pooling/ObjectPool.h"
#include "framework/util/SingletonComponent.h"

namespace Rook::Pooling {

using GameObjectRef = engine::Ref<engine::GameObject>;
// Raised with one scene object.
using WarmingDelegate = engine::Event<const GameObjectRef&>;
using SpawnDelegate = engine::Event<const GameObjectRef&>;
using DespawnDelegate = engine::Event<const GameObjectRef&>;

class PoolManager : public Rook::Util::SingletonComponent<PoolManager> {
  public:
    using Item = std::shared_ptr<engine::GameObject>;
    using Pool = ObjectPool<Item>;
    using Factory = std::function<GameObjectRef()>;

    // Designer-set: where resting copies are kept (the scene's top level when unset).
    engine::Ref<engine::Transform> root;

    // A pool of `size` copies; nothing when the template already has one.
    static void WarmPool(const GameObjectRef& prefab, std::int32_t size);
    // A pool whose items come from `factory` as they are (not parented, not deactivated, no
    // warming event).
    static void WarmPool(const GameObjectRef& prefab, std::int32_t size, Factory factory);

    static GameObjectRef SpawnObject(const GameObjectRef& prefab);
    static GameObjectRef SpawnObject(const GameObjectRef& prefab, engine::Vec3 position,
                                     engine::Quaternion rotation);
    static GameObjectRef SpawnObject(const GameObjectRef& prefab, engine::Transform* parent,
                                     engine::Vec3 position, engine::Quaternion rotation);

    static void ReleaseObject(const GameObjectRef& clone);
    // Destroys the object; a tracked copy's container is released first.
    static void AbandonObject(const GameObjectRef& clone);
    // Forgets every pool and every tracked copy; destroys nothing.
    static void ResetPool();

    // One information line per pool: template name, copies out, copies made.
    void PrintStatus() const;

    static WarmingDelegate& OnWarmingEvent();
    static SpawnDelegate& OnSpawnEvent();
    static DespawnDelegate& OnDespawnEvent();

    // For tests and tools: the pool of a template, or none.
    const Pool* PoolOf(const GameObjectRef& prefab) const;
    bool IsTracked(const GameObjectRef& clone) const;

  protected:
    void Awake() override;

  private:
    struct TemplatePool {
        GameObjectRef prefab;
        std::string name;
        std::unique_ptr<Pool> pool;
    };

    static engine::Ref<PoolManager> Require();
    void Warm(const GameObjectRef& prefab, std::int32_t size, Factory factory);
    GameObjectRef Spawn(const GameObjectRef& prefab, engine::Transform* parent,
                        engine::Vec3 position, engine::Quaternion rotation, bool autoWarm,
                        std::int32_t warmAmount);
    void Release(const GameObjectRef& clone);
    void Abandon(const GameObjectRef& clone);
    Item MakeCopy(const GameObjectRef& prefab);

    std::unordered_map<engine::InstanceId, TemplatePool> templateLookup;
    std::unordered_map<engine::InstanceId, Pool*> instanceLookup;

    TB_REFLECT(PoolManager, "Rook.Pooling", engine::Behaviour) {
        type.Field("root", &PoolManager::root);
    }
};

}  // namespace Rook::Pooling
