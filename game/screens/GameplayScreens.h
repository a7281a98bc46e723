/*
 * Pairs each screen's view with its presenter: the view exposes widget references and events, and
 * the presenter subscribes to those events in AddViews and calls the view's setters in return.
 * Views know nothing of currency, ads or saving; the presenters get those services through their
 * constructors. Per-show work starts in OnShow and ends in OnHide, while button subscriptions last
 * as long as the presenter. GameData is shared, so a switch changed in the settings is seen by
 * every other holder of the same object.
 */
#pragma once
// The gameplay screen (level caption, brain total, hint, video, skip and settings buttons) and
// the settings screen (sound, music and vibration switches, rating, home and back), with the
// toggle that swaps its picture.
#include <memory>
#include <string>

#include "ads/core/AdAdapters.h"
#include "data/save/SaveFiles.h"
#include "data/stats/Stat.h"
#include "engine/async/Routine.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Sprite.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/IAudioService.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"
#include "framework/vibration/IVibrationService.h"
#include "game/core/GameData.h"
#include "game/currency/Currency.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/ScreenEffects.h"
#include "services/config/ConfigCore.h"

namespace Rook::UI {
class DialogManager;
}

namespace Game {

// Shows one of two sprites on an image, following a toggle's value. It listens from Awake to
// OnDestroy and needs no presenter.
class SpriteSwapToggle : public engine::Behaviour {
  public:
    engine::Ref<engine::Toggle> toggle;
    // May be left unset; a change of the toggle then has no visible effect.
    engine::Ref<engine::Image> graphicImage;
    engine::AssetRef<engine::Sprite> onSprite;
    engine::AssetRef<engine::Sprite> offSprite;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnChanged(bool on);
    // Identifies the listener for removal. It means something only while subscribed_ is true, so
    // its starting 0 is never used to remove anything.
    engine::EventToken token_ = 0;
    bool subscribed_ = false;

    TB_REFLECT(SpriteSwapToggle, "Game", engine::Behaviour) {
        type.Field("toggle", &SpriteSwapToggle::toggle)
            .Field("graphicImage", &SpriteSwapToggle::graphicImage)
            .Field("onSprite", &SpriteSwapToggle::onSprite)
            .Field("offSprite", &SpriteSwapToggle::offSprite);
    }
};

// The play screen's widgets and their small animations. It decides nothing: taps leave through the
// four events, and numbers arrive through the setters already worked out.
class GameplayView : public Rook::UI::BaseView {
  public:
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> hintsButton;
    engine::Ref<engine::Button> videoButton;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Label> coinText;
    engine::Ref<engine::Label> valueHintText;
    engine::Ref<engine::Label> valueRewardText;
    // FadeOut takes it from opaque to transparent, and Hide makes it opaque again.
    engine::Ref<engine::Image> bgImage;
    engine::Ref<TweenShake> hintShake;
    engine::Ref<CoinCollectFx> coinCollectFx;
    // Place from which the collected brains fly; the effect is skipped without it.
    engine::Ref<engine::Transform> collectFxStart;

    // Raised by the matching buttons once Initialize has linked them; before that, a tap reaches
    // no subscriber.
    engine::Event<> OnClickSettingAction;
    engine::Event<> OnClickHintAction;
    engine::Event<> OnClickVideoAction;
    engine::Event<> OnClickSkipAction;

    void Initialize() override;
    void Hide() override;
    // "LEVEL 12"
    void SetLevel(std::int32_t level);
    void SetCoin(std::int32_t value);
    // Returns at once while the fade is still running; nothing here reports its end.
    void FadeOut();
    void AnimateHint();
    void SpawnBrainFlyingEffect();

    // Registers the widget references under their member names. The events are not among them,
    // since they are wired in code, so a new widget needs both a member and an entry here.
    TB_REFLECT(GameplayView, "Game", Rook::UI::BaseView) {
        type.Field("settingButton", &GameplayView::settingButton)
            .Field("hintsButton", &GameplayView::hintsButton)
            .Field("videoButton", &GameplayView::videoButton)
            .Field("skipButton", &GameplayView::skipButton)
            .Field("levelText", &GameplayView::levelText)
            .Field("coinText", &GameplayView::coinText)
            .Field("valueHintText", &GameplayView::valueHintText)
            .Field("valueRewardText", &GameplayView::valueRewardText)
            .Field("bgImage", &GameplayView::bgImage)
            .Field("hintShake", &GameplayView::hintShake)
            .Field("coinCollectFx", &GameplayView::coinCollectFx)
            .Field("collectFxStart", &GameplayView::collectFxStart);
    }
};

// Turns taps on the play screen into spending, ads and messages. A hint is paid for directly with
// brains, whereas extra brains and a level skip each go through a rewarded video and take effect
// in OnRewarded. It does not skip a level or reveal a hint itself; it broadcasts an event for
// that.
class GameplayViewPresenter : public Rook::UI::BaseViewPresenter {
  public:
    GameplayViewPresenter(Rook::UI::BaseScenePresenter* scenePresenter,
                          engine::Ref<engine::Transform> transform,
                          std::shared_ptr<CurrencyRepository> currencyRepository,
                          std::shared_ptr<GameData> gameData,
                          std::shared_ptr<ICurrencyConsumer> currencyConsumer,
                          std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads,
                          engine::Ref<Rook::UI::DialogManager> dialogManager,
                          std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> config);
    ~GameplayViewPresenter() override;

    engine::Ref<GameplayView> View() const { return view_; }
    // Whether the hint-wobble routine is waiting.
    bool HintWobblePending() const { return animateHintCor.IsValid(); }

    // The handlers of the four buttons and of the rewarded video (public for the scene's tests).
    void OnClickSetting();
    // Either spends the configured cost and broadcasts Hint, or shows a notice that names the
    // missing currency; it never does both.
    void OnClickHint();
    void OnClickVideo();
    void OnClickSkip();
    // Tells rewards apart by id alone, so the ids used when offering the videos must stay the same
    // as the ones tested here.
    void OnRewarded(const Tavrin::Ads::Adapters::RewardData& reward);

  protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;
    void OnHide() override;

  private:
    // A single delayed wobble; OnShow starts it and OnHide stops it.
    engine::Routine AnimateHintRoutine();

    std::shared_ptr<CurrencyRepository> currencyRepository_;
    std::shared_ptr<GameData> gameData_;
    std::shared_ptr<ICurrencyConsumer> currencyConsumer_;
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads_;
    // Used for the notices and the video offers, which open over the screen.
    engine::Ref<Rook::UI::DialogManager> dialogManager_;
    std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> config_;
    engine::Ref<GameplayView> view_;
    // Reset to an empty handle in OnHide; the destructor covers a presenter that is destroyed
    // while still shown.
    engine::CoroutineHandle animateHintCor;
    BrainTotal brainTotal_;
    // Replaced on each show and reset on each hide, unlike buttonSubs_, which is filled once in
    // AddViews.
    engine::Subscription rewardSub_;
    std::vector<engine::Subscription> buttonSubs_;
};

// The settings screen's widgets. Toggles report their new value as a bool event, and the setters
// push stored values the other way, so the view keeps no settings of its own.
class SettingView : public Rook::UI::BaseView {
  public:
    // Full overlay for the way home: disabled in normal use, enabled at alpha 0 and then faded to
    // 1 by SpawnEnterHomeTransition.
    engine::Ref<engine::Image> fadeForeground;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> languageButton;
    engine::Ref<engine::Button> shareButton;

    engine::Event<> OnClickClosed;
    engine::Event<> OnClickHomeButton;
    engine::Event<> OnClickRate;
    // The bool is the state after the change: true means the player has just switched it on.
    engine::Event<bool> OnToggleSound;
    engine::Event<bool> OnToggleMusic;
    engine::Event<bool> OnToggleVibration;

    void Initialize() override;
    void Show() override;
    void Hide() override;
    // Only starts the 0.3-second fade and returns; the caller goes on at once, and without an
    // overlay there is no transition at all.
    void SpawnEnterHomeTransition();
    void SetMusicToggle(bool on);
    void SetSoundToggle(bool on);
    void SetVibrationToggle(bool on);
    void SetCoin(std::int32_t) {}  // the settings show no total

    // Registers the widget references by name, as in GameplayView; the events stay out.
    TB_REFLECT(SettingView, "Game", Rook::UI::BaseView) {
        type.Field("fadeForeground", &SettingView::fadeForeground)
            .Field("soundToggle", &SettingView::soundToggle)
            .Field("musicToggle", &SettingView::musicToggle)
            .Field("vibrationToggle", &SettingView::vibrationToggle)
            .Field("backButton", &SettingView::backButton)
            .Field("homeButton", &SettingView::homeButton)
            .Field("rateButton", &SettingView::rateButton)
            .Field("languageButton", &SettingView::languageButton)
            .Field("shareButton", &SettingView::shareButton);
    }
};

// Keeps the switches, GameData and the running services in step. Showing the screen copies
// GameData into the switches, and a change goes first to GameData and then to the audio or
// vibration service. The save manager, the services and the dialog manager are checked before use
// and may be null; GameData may not.
class SettingViewPresenter : public Rook::UI::BaseViewPresenter {
  public:
    SettingViewPresenter(Rook::UI::BaseScenePresenter* scenePresenter,
                         engine::Ref<engine::Transform> transform,
                         std::shared_ptr<AudioService::IAudioService> audioService,
                         std::shared_ptr<CurrencyRepository> currencyRepository,
                         std::shared_ptr<GameData> gameData,
                         engine::Ref<Rook::UI::DialogManager> dialogManager,
                         std::shared_ptr<Rook::SaveGame::ISaveManager> saveManager,
                         std::shared_ptr<VibrationService::IVibrationService> vibrationService);
    ~SettingViewPresenter() override;

    engine::Ref<SettingView> View() const { return view_; }
    engine::Event<> OnGoToMap;

  protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;
    void OnHide() override;

  private:
    void OnClose();
    // Takes effect at once, while the screen is still open; there is no confirm step to undo it.
    void OnSound(bool on);
    void OnMusic(bool on);
    void OnVibration(bool on);
    // Depends on whether the map is already up: it either uncovers the map or shows it after
    // starting the fade.
    void OnHome();
    // Uses the "once" form of showing a dialog and does nothing without a dialog manager.
    void OnRate();

    std::shared_ptr<AudioService::IAudioService> audioService_;
    std::shared_ptr<CurrencyRepository> currencyRepository_;
    // Shared with the other screens and dereferenced without a check, so it must be set.
    std::shared_ptr<GameData> gameData_;
    engine::Ref<Rook::UI::DialogManager> dialogManager_;
    std::shared_ptr<Rook::SaveGame::ISaveManager> saveManager_;
    std::shared_ptr<VibrationService::IVibrationService> vibrationService_;
    // Stays empty until AddViews has run, and after it if the view could not be added; the
    // handlers check it for that reason.
    engine::Ref<SettingView> view_;
    BrainTotal brainTotal_;
    // The handlers stored here capture this, so the subscriptions are owned by the presenter and
    // not by the view.
    std::vector<engine::Subscription> viewSubs_;
};

}  // namespace Game
