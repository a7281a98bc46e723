#pragma once
// The boot scene: its controller runs the splash's progress and the services' start-up side by
// side, then plays the music and changes to the game scene; its presenter shows the splash
// screen and gives it the progress every frame.
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Image.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/ui/BaseScenePresenter.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"
#include "game/core/GameContext.h"

namespace Game {

// The progress bar of the splash screen.
class SplashView : public Rook::UI::BaseView {
  public:
    // The bar's fill becomes p clamped to 0..1.
    void SetLoadingPercentage(float p);
    float CurrentProgress() const;

    engine::Ref<engine::Image> loadingImage;

    TB_REFLECT(SplashView, "Game", Rook::UI::BaseView) {
        type.Field("loadingImage", &SplashView::loadingImage);
    }
};

class SplashViewPresenter : public Rook::UI::BaseViewPresenter {
  public:
    using BaseViewPresenter::BaseViewPresenter;
    engine::Ref<SplashView> View() const { return view_; }

  protected:
    void AddViews() override { view_ = AddView<SplashView>("default", true); }
    void AddChildren() override {}

  private:
    engine::Ref<SplashView> view_;
};

class BootScene : public Rook::SceneManagement::BaseSceneControllerOf<GameContext> {
  public:
    // Seconds the splash takes to fill: 8, or 1 in a debug build.
    static constexpr float kSplashSeconds = 8.f;
    static constexpr float kDebugSplashSeconds = 1.f;

    engine::Task<void> RequestAssets() override { co_return; }
    float LoadingProgress() const { return loadingProgress_; }
    // True once the splash has filled and the services have started, when the music has
    // started and the change to the game scene was asked for.
    bool StartupFinished() const { return finished_; }
    // The failure that ended the start-up, if one did (the splash then stays).
    const std::optional<std::string>& StartupFailure() const { return failure_; }

    std::string bgMusic;

  protected:
    void OnEnter() override;

  private:
    engine::Task<> RunStartup();

    float loadingProgress_ = 0.f;
    bool finished_ = false;
    std::optional<std::string> failure_;
    engine::Task<> startup_;

    TB_REFLECT(BootScene, "Game", Rook::SceneManagement::BaseSceneController) {
        type.Field("bgMusic", &BootScene::bgMusic);
    }
};

class BootPresenter : public Rook::UI::BaseScenePresenterOf<BootScene> {
  public:
    void Execute() override;
    std::shared_ptr<SplashViewPresenter> Splash();

  protected:
    void Initialize(BootScene* scene) override;

    TB_REFLECT(BootPresenter, "Game", Rook::UI::BaseScenePresenter) {}
};

}  // namespace Game
