/*
 * Drives both visuals by tweens whose completion moves the object on: the wipe's sweep marks the
 * transition done, and the loading screen's fade-out despawns it. The wipe despawns only after
 * EndTransition, through a delayed call by name.
 */
#include "game/transitions/Transitions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"

namespace Game {

WipeSceneTransition::WipeSceneTransition() {
    // The name has to match the one EndTransition passes to Invoke.
    DefineInvokable("Despawn", [this] { Despawn(); });
}

void WipeSceneTransition::StartTransition() {
    BaseSceneTransition::StartTransition();
    auto wipe = screenTransition;
    wipe->SetTransitioning(true);
    float from = 0.f;
    float to = 1.f;
    switch (fadeMode) {
        case FadeMode::FadeIn:
            break;
        case FadeMode::FadeOut:
            from = 1.f;
            to = 0.f;
            break;
        default:
            engine::Log::ErrorFormat("WipeSceneTransition {}: unknown fade mode {}",
                                     gameObject().name(), static_cast<int>(fadeMode));
            SetIsDone(true);
            return;
    }
    // The tween is given only its end value and reads its start through the getter, so the cut-off
    // must stand at the start first: 1 for FadeOut, which then sweeps to 0.
    wipe->SetCutoff(from);
    engine::Ref<WipeSceneTransition> self(this);
    engine::Tweens::To([wipe] { return wipe ? wipe->cutoff() : 0.f; },
                       [wipe](float v) {
                           if (wipe)
                               wipe->SetCutoff(v);
                       },
                       to, duration)
        .SetTarget(this)
        .OnComplete([self] {
            if (self)
                self->SetIsDone(true);
        });
}

void WipeSceneTransition::EndTransition() {
    BaseSceneTransition::EndTransition();
    Invoke("Despawn", kDespawnDelay);
}

void WipeSceneTransition::Despawn() {
    // The component may already be gone when the delayed call comes.
    if (screenTransition)
        screenTransition->SetTransitioning(false);
    BaseSceneTransition::Despawn();
}

void FadeImageLoadingScene::StartLoading(Rook::SceneManagement::BaseContext* context) {
    BaseLoadingScene::StartLoading(context);
    fade_.Kill();
    bgImage->SetAlpha(0.f);
    fade_ = engine::DOFade(*bgImage, 1.f, exitSceneFadeDuration);
}

void FadeImageLoadingScene::EndLoading() {
    BaseLoadingScene::EndLoading();
    fade_.Kill();  // a fade-in still running would fight the fade-out
    // Loading may end before the fade-in does: after 0.1 s of a 0.25 s fade the alpha jumps to
    // full, so the fade-out starts from a covered screen.
    bgImage->SetAlpha(1.f);
    engine::Ref<FadeImageLoadingScene> self(this);
    fade_ = engine::DOFade(*bgImage, 0.f, enterSceneFadeDuration).OnComplete([self] {
        if (self)
            self->Despawn();
    });
}

void FadeImageLoadingScene::LoadingProgress(float) {}

// Only starts the transition; nothing here waits for it or calls EndTransition.
void AutoPlayTransition::Start() {
    transition->StartTransition();
}

}  // namespace Game
