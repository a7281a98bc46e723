#pragma once
// The game scene: its controller runs the level loop (start a level, wait for "lvcoml", then the
// rating dialog, an interstitial or the win screen; advance and save), reacts to hints, skips and
// the map's "playlv", and logs each level's start and finish. Its presenter builds the four
// screens. A level template's root carries a LevelPlayer (its timeline) and optionally a
// HintPlayer; the level-flow action LevelComplete says the level is solved. LevelAutoPlay plays a
// level alone, for level designers.
#include <chrono>
#include <memory>
#include <vector>

#include "data/sheet/RSDAsset.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/event/Subscription.h"
#include "engine/reflect/Describe.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/core/GameContext.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelRuntime.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/core/VisualAction.h"
#include "levelflow/hints/Hints.h"


namespace Game {

class GameplayViewPresenter;
class SettingViewPresenter;
class WinViewPresenter;
class MapViewPresenter;

class LevelPlayer : public engine::Behaviour {
  public:
    engine::Ref<VisualFlow::Timeline> timeline;

    engine::Task<> Play();
    void StartPlay() { Play().Forget(); }
    void Cancel();

    TB_REFLECT(LevelPlayer, "Game", engine::Behaviour) {
        type.Field("timeline", &LevelPlayer::timeline);
    }
};

class HintPlayer : public engine::Behaviour {
  public:
    std::vector<engine::Ref<VisualFlow::BaseHint>> hints;

    bool HasHint() const { return !availableHints.empty(); }
    // Runs the first hint whose action is not completed yet (dropping completed ones first).
    engine::Task<> ShowNextHint();
    // For good: later hints run under a cancelled token.
    void CancelHint() { tokenSource.Cancel(); }
    void TestNextHint() { ShowNextHint().Forget(); }
    // Fills `hints` with the active hints under this object, in hierarchy order.
    void GetHints();
    std::size_t AvailableCount() const { return availableHints.size(); }

  protected:
    void Awake() override;

  private:
    std::vector<engine::Ref<VisualFlow::BaseHint>> availableHints;
    engine::CancellationTokenSource tokenSource;
    bool copied_ = false;

    TB_REFLECT(HintPlayer, "Game", engine::Behaviour) {
        type.Field("hints", &HintPlayer::hints);
    }
};

// Says the level is solved: broadcasts "lvcoml" and completes at once.
class LevelComplete : public VisualFlow::VisualAction {
  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(LevelComplete, "Game", VisualFlow::VisualAction) {}
};

class GameScene : public Rook::SceneManagement::BaseSceneControllerOf<GameContext> {
  public:
    using Clock = std::chrono::system_clock;

    engine::Task<void> RequestAssets() override;

    engine::Task<> StartNewLevel(std::shared_ptr<LevelRuntime> current,
                                 std::shared_ptr<LevelRuntime> next);
    void UpdateCurrentLevel(std::int32_t order);

    void LevelCompleteHandler();
    void SkipHandler();
    void SkipLevel();
    void HintHandler();
    void UseHelpHandler() { useHelp = true; }
    void PlayLevelHandler(std::int32_t order);

    void ShowRate();
    void RateHandler(std::int32_t stars);
    void CloseRateHandler(Rook::UI::BaseModalDialog* dialog);
    void ShowLevelCompleteInterstitial();
    void InterstitialClosedHandler();
    void InterstitialShowFailedHandler(const Tavrin::Ads::Adapters::AdError& error);
    void ShowLevelComplete();
    // Nothing without a level; else cancels the level's timeline and hints, despawns it and
    // releases its template, and forgets it (a level still loading is abandoned).
    void CleanUpCurrentLevel();
    void UnloadNextLevel();
    void UpdateLevelProgress();
    void LogLevelStarted();
    void LogLevelCompleted();

    const std::shared_ptr<LevelRuntime>& CurrentLevel() const { return currentLevel; }
    const std::shared_ptr<LevelRuntime>& NextLevel() const { return nextLevel; }
    engine::Ref<engine::GameObject> LevelRoot() const { return levelRoot; }
    engine::Ref<HintPlayer> CurrentHintPlayer() const { return hintPlayer; }
    bool UseHelp() const { return useHelp; }
    bool ShowingInterstitial() const { return showInterstitial; }
    ILevelLoader* LevelLoader() const { return levelLoader.get(); }

  protected:
    void OnEnter() override;
    void OnDestroy() override;

  private:
    engine::Ref<Rook::UI::DialogManager> Dialogs() const;
    template <typename T>
    std::shared_ptr<T> Presenter() const;

    std::unique_ptr<ILevelLoader> levelLoader;
    engine::Ref<engine::GameObject> levelRoot;
    engine::Ref<LevelPlayer> levelPlayer;
    engine::Ref<HintPlayer> hintPlayer;
    std::shared_ptr<LevelRuntime> currentLevel;
    std::shared_ptr<LevelRuntime> nextLevel;
    bool showInterstitial = false;
    bool useHelp = false;
    Clock::time_point startTime{};
    std::uint64_t levelGeneration_ = 0;  // moves on at each start and clean-up

    std::vector<engine::Subscription> subscriptions_;
    engine::Subscription rateHiding_;
    engine::Subscription rateRated_;
    engine::Task<> running_;

    TB_REFLECT(GameScene, "Game", Rook::SceneManagement::BaseSceneController) {}
};

class GamePresenter : public Rook::UI::BaseScenePresenterOf<GameScene> {
  protected:
    void Initialize(GameScene* scene) override;

  private:
    std::vector<engine::Subscription> wiring_;

    TB_REFLECT(GamePresenter, "Game", Rook::UI::BaseScenePresenter) {}
};

// Plays the first LevelPlayer of its scene alone, with the services a level needs.
class LevelAutoPlay : public engine::Behaviour {
  public:
    engine::AssetRef<Rook::Sheet::RSDAsset> localizeAsset;
    engine::Ref<Rook::UI::DialogManager> dialogManager;

    // Whether the level broadcast "lvcoml", and whether its play has ended (and how).
    bool LevelCompleted() const { return completed_; }
    bool PlayEnded() const { return ended_; }
    bool PlayFailed() const { return failed_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Task<> PlayLevel();
    void OnLevelComplete() { completed_ = true; }

    bool completed_ = false;
    bool ended_ = false;
    bool failed_ = false;
    std::vector<std::shared_ptr<void>> registered_;
    engine::Task<> play_;

    TB_REFLECT(LevelAutoPlay, "Game", engine::Behaviour) {
        type.Field("localizeAsset", &LevelAutoPlay::localizeAsset)
            .Field("dialogManager", &LevelAutoPlay::dialogManager);
    }
};

}  // namespace Game
