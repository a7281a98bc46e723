#pragma once
// Loading screens: spawned at a scene change's midpoint, kept across the scene load, given the
// progress once per frame and told EndLoading at the very end of the change.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace Rook::SceneManagement {

class BaseContext;

class BaseLoadingScene : public engine::Behaviour {
  public:
    // The object survives scene loads from the moment the component is created.
    void Awake() override;
    virtual void StartLoading(BaseContext* /*context*/) {}
    virtual void EndLoading() {}
    // `percentage` from 0 to 1.
    virtual void LoadingProgress(float percentage) = 0;

  protected:
    // Returns the object to the pool service (destroys it when there is none).
    void Despawn();

    TB_REFLECT(BaseLoadingScene, "Rook.SceneManagement", engine::Behaviour) {}
};

class NullLoadingScene : public BaseLoadingScene {
  public:
    NullLoadingScene();
    // Despawns one second (scaled) later.
    void EndLoading() override;
    void LoadingProgress(float) override {}
    TB_REFLECT(NullLoadingScene, "Rook.SceneManagement", BaseLoadingScene) {}
};

}  // namespace Rook::SceneManagement
