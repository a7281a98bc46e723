#pragma once
// The game's scene-change visuals: a wipe transition over a screen-transition component and a
// loading screen that fades a full-screen canvas group in while a scene loads and out after.
// Both despawn themselves when they are done.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenTransition.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"

namespace Game {

enum class FadeMode { FadeIn = 0, FadeOut = 1 };
TB_ENUM(FadeMode, FadeIn, FadeOut);

// FadeIn sweeps the cut-off from 0 to 1 (the screen gets covered), FadeOut from 1 to 0, over
// `duration` seconds of game time with the tween library's default ease. When the sweep ends the
// transition is done; half a second later it stops transitioning and despawns. A mode outside
// the two is logged as an error and the transition reports itself done at once (so a scene
// change never waits on it).
class WipeSceneTransition : public Rook::SceneManagement::BaseSceneTransition {
  public:
    static constexpr float kDespawnDelay = 0.5f;

    FadeMode fadeMode = FadeMode::FadeIn;
    float duration = 0.5f;
    engine::Ref<engine::ScreenTransition> screenTransition;

    WipeSceneTransition();
    void StartTransition() override;
    void EndTransition() override;
    void Despawn();

    TB_REFLECT(WipeSceneTransition, "Game", Rook::SceneManagement::BaseSceneTransition) {
        type.Field("fadeMode", &WipeSceneTransition::fadeMode)
            .Field("duration", &WipeSceneTransition::duration)
            .Field("screenTransition", &WipeSceneTransition::screenTransition);
    }
};

// StartLoading fades `bgImage` from 0 to 1 over exitSceneFadeDuration; EndLoading stops that
// fade wherever it is, then fades from 1 to 0 over enterSceneFadeDuration and despawns when the
// fade-out completes. Progress reports change nothing.
class FadeImageLoadingScene : public Rook::SceneManagement::BaseLoadingScene {
  public:
    engine::Ref<engine::CanvasGroup> bgImage;
    float exitSceneFadeDuration = 0.25f;
    float enterSceneFadeDuration = 0.25f;

    void StartLoading(Rook::SceneManagement::BaseContext* context) override;
    void EndLoading() override;
    void LoadingProgress(float percentage) override;

  private:
    engine::Tween fade_;

    TB_REFLECT(FadeImageLoadingScene, "Game", Rook::SceneManagement::BaseLoadingScene) {
        type.Field("bgImage", &FadeImageLoadingScene::bgImage)
            .Field("exitSceneFadeDuration", &FadeImageLoadingScene::exitSceneFadeDuration)
            .Field("enterSceneFadeDuration", &FadeImageLoadingScene::enterSceneFadeDuration);
    }
};

// Starts `transition` when its object starts.
class AutoPlayTransition : public engine::Behaviour {
  public:
    engine::Ref<Rook::SceneManagement::BaseSceneTransition> transition;
    void Start() override;

    TB_REFLECT(AutoPlayTransition, "Game", engine::Behaviour) {
        type.Field("transition", &AutoPlayTransition::transition);
    }
};

}  // namespace Game
