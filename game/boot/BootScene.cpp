/*
 * Fills the splash bar and starts the services at the same time, then asks for the game scene once
 * both are done. The start-up coroutine drives a progress number on the scene, and the presenter
 * copies it to the bar on each Execute. A failure is kept as text, and the splash then stays on
 * the screen.
 */
#include "game/boot/BootScene.h"

#include <algorithm>

#include "engine/async/WhenAll.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/appopen/AppOpenAds.h"
#include "game/scene/GameScene.h"

namespace Game {

void SplashView::SetLoadingPercentage(float p) {
    if (loadingImage)
        loadingImage->SetFillAmount(std::clamp(p, 0.f, 1.f));
}

float SplashView::CurrentProgress() const {
    return loadingImage ? loadingImage->fillAmount() : 0.f;
}

void BootScene::OnEnter() {
    BaseSceneController::OnEnter();
    startup_ = RunStartup();
}

engine::Task<> BootScene::RunStartup() {
    engine::Ref<BootScene> self(this);
    const float seconds =
        engine::Application::isDebugBuild() ? kDebugSplashSeconds : kSplashSeconds;
    // Moves loadingProgress_ from 0 to 1. Both lambdas test self, since the tween may call them
    // when the scene is gone.
    auto tween = engine::Tweens::To(
        [self] { return self ? self->loadingProgress_ : 1.f; },
        [self](float v) {
            if (self)
                self->loadingProgress_ = v;
        },
        1.f, seconds);
    tween.SetTarget(this);
    auto* context = Context();
    if (context == nullptr) {
        failure_ = "the boot scene has no game context";
        engine::Log::Error("[BootScene] " + *failure_);
        co_return;
    }
    // The slower of the two sets the pace: services ready after 3 seconds still wait for the
    // splash's 8 in a release build.
    try {
        std::vector<engine::Task<>> both;
        both.push_back(tween.AwaitCompletion());
        both.push_back(context->InitServices());
        co_await engine::WhenAll(std::move(both));
    } catch (const std::exception& e) {
        // InitServices has reported it; the splash stays.
        if (self)
            self->failure_ = e.what();
        co_return;
    }
    // The scene may have gone during the wait, and its members are used below.
    if (!self)
        co_return;
    if (auto audio = context->AudioService())
        audio->PlaySound(bgMusic);
    AppOpenAdManager::ConfigOpenApp = false;
    finished_ = true;
    context->LoadSceneAsync<GameScene>();
}

void BootPresenter::Initialize(BootScene*) {
    auto splash = std::make_shared<SplashViewPresenter>(this, Transform());
    AddViewPresenter(splash, "default");
    splash->Show();
}

std::shared_ptr<SplashViewPresenter> BootPresenter::Splash() {
    return GetViewPresenter<SplashViewPresenter>("default");
}

void BootPresenter::Execute() {
    BaseScenePresenter::Execute();
    auto* scene = SceneController();
    auto splash = Splash();
    if (scene != nullptr && splash && splash->View())
        splash->View()->SetLoadingPercentage(scene->LoadingProgress());
}

}  // namespace Game
