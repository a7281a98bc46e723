#pragma once
// InternalPoolService: IPoolService over the PoolManager singleton. No state of its own.
#include "framework/pooling/IPoolService.h"

namespace Rook::Pooling {

class InternalPoolService : public Rook::Pools::IPoolService {
  public:
    using IPoolService::Spawn;

    void Preload(const Template& prefab, std::int32_t amount) override;
    engine::Ref<engine::GameObject> Spawn(const Template& prefab) override;
    engine::Ref<engine::GameObject> Spawn(const Template& prefab, engine::Vec3 position,
                                          engine::Quaternion rotation) override;
    void Despawn(const engine::Ref<engine::GameObject>& instance) override;
    void Reset() override;
};

}  // namespace Rook::Pooling
