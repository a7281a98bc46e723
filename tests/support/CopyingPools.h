#pragma once
// A pool service for tests that spawns plain copies of a template and destroys a copy on despawn
// (what the real service does for a template whose pool was never preloaded), counting spawns and
// resets. Header-only: only the tests that link the framework include it.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "framework/pooling/IPoolService.h"

namespace trickbox::testing {

class CopyingPools : public Rook::Pools::IPoolService {
  public:
    using IPoolService::Spawn;
    void Preload(const Template&, std::int32_t) override {}
    engine::Ref<engine::GameObject> Spawn(const Template& prefab) override {
        ++spawns;
        return prefab ? engine::Instantiate(*prefab) : nullptr;
    }
    engine::Ref<engine::GameObject> Spawn(const Template& prefab, engine::Vec3,
                                          engine::Quaternion) override {
        return Spawn(prefab);
    }
    void Despawn(const engine::Ref<engine::GameObject>& instance) override {
        if (instance)
            engine::Object::Destroy(instance.get());
    }
    void Reset() override { ++resets; }

    int spawns = 0;
    int resets = 0;
};

}  // namespace trickbox::testing
