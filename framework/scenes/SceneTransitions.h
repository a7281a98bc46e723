#pragma once
// Scene transitions: components spawned from designer templates for the length of a scene
// change. A transition is started, reports Progress, becomes done (which runs EndTransition
// once) and removes itself.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Image.h"

namespace Rook::SceneManagement {

class BaseSceneTransition : public engine::Behaviour {
  public:
    bool IsDone() const { return _isDone; }
    // Setting true while false runs EndTransition first; any other write just stores.
    void SetIsDone(bool done);
    float Progress = 0.f;

    // Clears the done flag and keeps the object across scene loads.
    virtual void StartTransition();
    virtual void EndTransition() {}

  protected:
    // Returns the transition's object to the pool service (destroys it when there is none).
    void Despawn();

  private:
    bool _isDone = false;
    TB_REFLECT(BaseSceneTransition, "Rook.SceneManagement", engine::Behaviour) {}
};

class FadeTransition : public BaseSceneTransition {
  public:
    enum class FadeMode { FadeIn = 0, FadeOut = 1 };

    FadeTransition();
    void Awake() override;
    void StartTransition() override;
    // Despawns half a second later.
    void EndTransition() override;

    float _duration = 0.5f;
    FadeMode _fadeMode = FadeMode::FadeIn;
    engine::Ref<engine::Image> _image;

    TB_REFLECT(FadeTransition, "Rook.SceneManagement", BaseSceneTransition) {
        type.Field("_duration", &FadeTransition::_duration)
            .Field("_fadeMode", &FadeTransition::_fadeMode)
            .Field("_image", &FadeTransition::_image);
    }
};
TB_ENUM(FadeTransition::FadeMode, FadeIn, FadeOut);

// Done, and despawned, before StartTransition returns.
class NullSceneTransition : public BaseSceneTransition {
  public:
    void StartTransition() override;
    void EndTransition() override;
    TB_REFLECT(NullSceneTransition, "Rook.SceneManagement", BaseSceneTransition) {}
};

}  // namespace Rook::SceneManagement
