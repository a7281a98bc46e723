#pragma once
// IPoolService: spawn and despawn copies of object templates, recycling the copies of templates
// whose pool was preloaded.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/services/IService.h"

namespace Rook::Pools {

class IPoolService : public Rook::Services::IService {
  public:
    using Template = engine::Ref<engine::GameObject>;

    virtual void Preload(const Template& prefab, std::int32_t amount) = 0;
    // At the world origin with the identity rotation, no parent.
    virtual engine::Ref<engine::GameObject> Spawn(const Template& prefab) = 0;
    virtual engine::Ref<engine::GameObject> Spawn(const Template& prefab, engine::Vec3 position,
                                                  engine::Quaternion rotation) = 0;
    // The same spawns, then the spawned object's component T (none when it has none; the object
    // stays spawned).
    template <typename T>
    engine::Ref<T> Spawn(const Template& prefab) {
        return ComponentOf<T>(Spawn(prefab));
    }
    template <typename T>
    engine::Ref<T> Spawn(const Template& prefab, engine::Vec3 position,
                         engine::Quaternion rotation) {
        return ComponentOf<T>(Spawn(prefab, position, rotation));
    }
    virtual void Despawn(const engine::Ref<engine::GameObject>& instance) = 0;
    virtual void Reset() = 0;

  private:
    template <typename T>
    static engine::Ref<T> ComponentOf(const engine::Ref<engine::GameObject>& go) {
        return go ? go->GetComponent<T>() : engine::Ref<T>();
    }
};

}  // namespace Rook::Pools
