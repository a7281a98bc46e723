#pragma once
// AutoDestroyPool: for pooled templates. A copy that rests in its pool for `liveTime` seconds of
// scaled time is destroyed; a copy spawned again before that lives on. The timer runs on the
// global routine scheduler, so a scene exit (which stops that scheduler) also stops it.
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "framework/pooling/PoolManager.h"

namespace Rook::Pooling {

class AutoDestroyPool : public engine::Behaviour {
  public:
    float liveTime = 5.f;

    bool timerRunning() const { return timer_.IsValid(); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnSpawn(const GameObjectRef& spawned);
    void OnDespawn(const GameObjectRef& despawned);
    engine::Routine DestroyAfterLiveTime();

    engine::CoroutineHandle timer_;
    engine::Subscription spawnToken_;
    engine::Subscription despawnToken_;

    TB_REFLECT(AutoDestroyPool, "Rook.Pooling", engine::Behaviour) {
        type.Field("liveTime", &AutoDestroyPool::liveTime);
    }
};

}  // namespace Rook::Pooling
