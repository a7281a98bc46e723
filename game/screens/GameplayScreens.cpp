/*
 * Runs the play screen and the settings screen, each split into a view that holds the widgets and
 * a presenter that decides what a tap does. A button or toggle raises an event on the view, the
 * presenter handles it, and the result goes to the currency consumer, the messenger, the ads or
 * the shared GameData. OnShow attaches the brain total and OnHide detaches it; the play screen
 * treats ad rewards and its hint wobble the same way. The setters for labels and toggles do
 * nothing when their widget is not set.
 */
#include "game/screens/GameplayScreens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/messaging/Messenger.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/core/ConfigKey.h"
#include "game/core/EventKey.h"
#include "game/screens/MapPresenter.h"

namespace Game {

using namespace engine;
using Framework::DialogId;
using Rook::EventSystem::Messenger;
using Tavrin::Ads::Adapters::RewardData;


// ---- SpriteSwapToggle ----

void SpriteSwapToggle::Awake() {
    // The flag keeps a repeated call from adding a second listener, whose token would overwrite
    // the first and leave that one impossible to remove.
    if (toggle && !subscribed_) {
        token_ = toggle->onValueChanged.AddListener([this](bool on) { OnChanged(on); });
        subscribed_ = true;
    }
}

void SpriteSwapToggle::OnDestroy() {
    // The listener captures this, so it has to go before the component does; the toggle may live
    // on.
    if (toggle && subscribed_)
        toggle->onValueChanged.RemoveListener(token_);
    subscribed_ = false;
}

void SpriteSwapToggle::OnChanged(bool on) {
    if (graphicImage)
        graphicImage->SetSprite(on ? onSprite : offSprite);
}

// ---- GameplayView ----

void GameplayView::Initialize() {
    // The base goes first, then each button is tied to a view event, so the presenter listens to
    // the view and needs no button references.
    BaseView::Initialize();
    ForwardClick(settingButton, OnClickSettingAction);
    ForwardClick(hintsButton, OnClickHintAction);
    ForwardClick(videoButton, OnClickVideoAction);
    ForwardClick(skipButton, OnClickSkipAction);
}

void GameplayView::Hide() {
    BaseView::Hide();
    // FadeOut leaves the background at alpha 0, so hiding puts it back to 1 and the next show
    // starts opaque.
    SetGraphicAlpha(bgImage.get(), 1.f);
}

void GameplayView::SetLevel(std::int32_t level) {
    if (levelText)
        levelText->SetText("LEVEL " + std::to_string(level));
}

void GameplayView::SetCoin(std::int32_t value) {
    if (coinText)
        coinText->SetText(std::to_string(value));
}

void GameplayView::FadeOut() {
    if (!bgImage)
        return;
    // Starting from 1 makes the fade run its full range even if an earlier one had already lowered
    // the alpha; it then falls evenly to 0 in 0.3 seconds, passing 0.5 at 0.15.
    SetGraphicAlpha(bgImage.get(), 1.f);
    DOFade(*bgImage, 0.f, 0.3f).SetEase(Ease::Linear);
}

void GameplayView::AnimateHint() {
    if (hintShake)
        hintShake->DoShake();
}

void GameplayView::SpawnBrainFlyingEffect() {
    // Needs both the effect and its starting point; with either one unset the reward is still paid
    // by the presenter, just without the animation.
    if (coinCollectFx && collectFxStart)
        coinCollectFx->Animate(PlacePosition(*collectFxStart), 6);
}

// ---- GameplayViewPresenter ----

GameplayViewPresenter::GameplayViewPresenter(
    Rook::UI::BaseScenePresenter* scenePresenter, engine::Ref<engine::Transform> transform,
    std::shared_ptr<CurrencyRepository> currencyRepository, std::shared_ptr<GameData> gameData,
    std::shared_ptr<ICurrencyConsumer> currencyConsumer,
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads,
    Ref<Rook::UI::DialogManager> dialogManager,
    std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> config)
    : BaseViewPresenter(scenePresenter, std::move(transform)),
      currencyRepository_(std::move(currencyRepository)),
      gameData_(std::move(gameData)),
      currencyConsumer_(std::move(currencyConsumer)),
      ads_(std::move(ads)),
      dialogManager_(std::move(dialogManager)),
      config_(std::move(config)) {}

// The routine runs on this presenter's members, so one that is still waiting must be stopped
// before they go away.
GameplayViewPresenter::~GameplayViewPresenter() {
    if (animateHintCor.IsValid())
        Timing::KillCoroutines(animateHintCor);
}

void GameplayViewPresenter::AddViews() {
    view_ = AddView<GameplayView>("default", true);
    if (!view_)
        return;
    // The handlers capture this; keeping the subscriptions in buttonSubs_ ties them to the
    // presenter's own lifetime.
    buttonSubs_.push_back(view_->OnClickSettingAction.Add([this] { OnClickSetting(); }));
    buttonSubs_.push_back(view_->OnClickSkipAction.Add([this] { OnClickSkip(); }));
    buttonSubs_.push_back(view_->OnClickVideoAction.Add([this] { OnClickVideo(); }));
    buttonSubs_.push_back(view_->OnClickHintAction.Add([this] { OnClickHint(); }));
}

void GameplayViewPresenter::OnShow() {
    // The callback checks view_ because AddViews can end without one, and the total may still be
    // reported then.
    brainTotal_.Show(currencyRepository_, [this](std::int32_t total) {
        if (view_)
            view_->SetCoin(total);
    });
    // Rewards are listened to from OnShow until OnHide, so OnRewarded belongs to the time this
    // screen is up.
    rewardSub_ = SubscribeRewards(ads_.get(), [this](const RewardData& reward) { OnRewarded(reward); });
    // Each show starts a new five-second wait, and the handle is kept so that OnHide can cut it
    // short.
    animateHintCor = Timing::RunCoroutine(AnimateHintRoutine());
}

void GameplayViewPresenter::OnHide() {
    brainTotal_.Hide();
    rewardSub_.Reset();
    if (animateHintCor.IsValid())
        Timing::KillCoroutines(animateHintCor);
    // Clearing the handle makes HintWobblePending false and keeps the destructor from killing the
    // same routine twice.
    animateHintCor = {};
}

// Wobbles the hint once per show: leaving after 3 seconds kills the wait and nothing moves, while
// staying past 5 seconds gives a single shake, not a repeating one.
Routine GameplayViewPresenter::AnimateHintRoutine() {
    co_yield Timing::WaitForSeconds(5.f);
    if (view_)
        view_->AnimateHint();
}

void GameplayViewPresenter::OnClickHint() {
    // The price is read on each tap, so a changed config value counts from the next tap on. The
    // config, the repository and the consumer are used unchecked here and must be set.
    const float cost = config_->GetValue(ConfigKey::BrainHintCost)->Float();
    if (currencyRepository_->HasEnough(CurrencyType::Brain, cost)) {
        // The spending is started but not awaited; the Hint message goes out in the same call, and
        // the return keeps the notice below for players who cannot pay.
        currencyConsumer_->Sink(CurrencyType::Brain, cost).Forget();
        Messenger::Broadcast(EventKey::Hint);
        return;
    }
    ShowNotice(dialogManager_, GetLocalizedString("NotEnoughCurrency",
                                                  {currencyRepository_->GetCurrencyName(CurrencyType::Brain)}));
}

void GameplayViewPresenter::OnClickVideo() {
    // "Brain" is the id that OnRewarded compares with, so the two strings have to change together.
    // Nothing is paid here; the payment waits for the reward.
    OfferRewardedVideo(ads_.get(), dialogManager_, "Brain", "Gameplay", GetLocalizedString("AdNetworkError"));
}

void GameplayViewPresenter::OnClickSkip() {
    // Same path as the brain video, but the "Skip" id leads OnRewarded to a message instead of
    // currency.
    OfferRewardedVideo(ads_.get(), dialogManager_, "Skip", "Gameplay", GetLocalizedString("AdNetworkError"));
}

void GameplayViewPresenter::OnClickSetting() {
    ShowDefaultPresenter<SettingViewPresenter>(ScenePresenter());
}

// Sorts rewards by id: "Brain" plays the effect and adds the configured amount, "Skip" broadcasts
// a message, and any other id is ignored. The amount does not depend on the view, which only adds
// the animation.
void GameplayViewPresenter::OnRewarded(const RewardData& reward) {
    if (reward.RewardId() == "Brain") {
        if (view_)
            view_->SpawnBrainFlyingEffect();
        currencyConsumer_->Source(CurrencyType::Brain, config_->GetValue(ConfigKey::BrainRewardAdInGame)->Float())
            .Forget();
    } else if (reward.RewardId() == "Skip") {
        Messenger::Broadcast(EventKey::Skip);
    }
}

// ---- SettingView ----

void SettingView::Initialize() {
    BaseView::Initialize();
    ForwardClick(backButton, OnClickClosed);
    ForwardClick(homeButton, OnClickHomeButton);
    ForwardClick(rateButton, OnClickRate);
    // The toggle listeners are added without keeping their tokens, so a second Initialize on the
    // same view would make every switch report twice.
    if (soundToggle)
        soundToggle->onValueChanged.AddListener([this](bool on) { OnToggleSound(on); });
    if (musicToggle)
        musicToggle->onValueChanged.AddListener([this](bool on) { OnToggleMusic(on); });
    if (vibrationToggle)
        vibrationToggle->onValueChanged.AddListener([this](bool on) { OnToggleVibration(on); });
}

void SettingView::Show() {
    BaseView::Show();
    // The overlay is switched off on both show and hide, so a fade left over from going home does
    // not cover the settings the next time.
    if (fadeForeground)
        fadeForeground->SetEnabled(false);
}

void SettingView::Hide() {
    BaseView::Hide();
    if (fadeForeground)
        fadeForeground->SetEnabled(false);
}

void SettingView::SpawnEnterHomeTransition() {
    if (!fadeForeground)
        return;
    // Alpha goes to 0 before the image is enabled; the other way round, an overlay left opaque by
    // an earlier fade could flash up.
    SetGraphicAlpha(fadeForeground.get(), 0.f);
    fadeForeground->SetEnabled(true);
    DOFade(*fadeForeground, 1.f, 0.3f).SetEase(Ease::Linear);
}

void SettingView::SetMusicToggle(bool on) {
    if (musicToggle)
        musicToggle->SetIsOn(on);
}
void SettingView::SetSoundToggle(bool on) {
    if (soundToggle)
        soundToggle->SetIsOn(on);
}
void SettingView::SetVibrationToggle(bool on) {
    if (vibrationToggle)
        vibrationToggle->SetIsOn(on);
}

// ---- SettingViewPresenter ----

SettingViewPresenter::SettingViewPresenter(
    Rook::UI::BaseScenePresenter* scenePresenter, engine::Ref<engine::Transform> transform,
    std::shared_ptr<AudioService::IAudioService> audioService,
    std::shared_ptr<CurrencyRepository> currencyRepository, std::shared_ptr<GameData> gameData,
    Ref<Rook::UI::DialogManager> dialogManager,
    std::shared_ptr<Rook::SaveGame::ISaveManager> saveManager,
    std::shared_ptr<VibrationService::IVibrationService> vibrationService)
    : BaseViewPresenter(scenePresenter, std::move(transform)),
      audioService_(std::move(audioService)),
      currencyRepository_(std::move(currencyRepository)),
      gameData_(std::move(gameData)),
      dialogManager_(std::move(dialogManager)),
      saveManager_(std::move(saveManager)),
      vibrationService_(std::move(vibrationService)) {}

SettingViewPresenter::~SettingViewPresenter() = default;

void SettingViewPresenter::AddViews() {
    view_ = AddView<SettingView>("default", true);
    if (!view_)
        return;
    viewSubs_.push_back(view_->OnClickClosed.Add([this] { OnClose(); }));
    viewSubs_.push_back(view_->OnToggleSound.Add([this](bool on) { OnSound(on); }));
    viewSubs_.push_back(view_->OnToggleMusic.Add([this](bool on) { OnMusic(on); }));
    viewSubs_.push_back(view_->OnToggleVibration.Add([this](bool on) { OnVibration(on); }));
    viewSubs_.push_back(view_->OnClickHomeButton.Add([this] { OnHome(); }));
    viewSubs_.push_back(view_->OnClickRate.Add([this] { OnRate(); }));
    viewSubs_.push_back(view_->OnClickHomeButton.Add([this] { OnGoToMap(); }));
}

void SettingViewPresenter::OnShow() {
    if (view_) {
        // The switches are set from GameData on each show. Should setting one raise its change
        // event, the handler only writes the same value back.
        view_->SetMusicToggle(gameData_->Music);
        view_->SetSoundToggle(gameData_->Sound);
        view_->SetVibrationToggle(gameData_->Vibration);
    }
    brainTotal_.Show(currencyRepository_, [this](std::int32_t total) {
        if (view_)
            view_->SetCoin(total);
    });
}

void SettingViewPresenter::OnHide() {
    brainTotal_.Hide();
}

// The switch handlers change GameData in memory; closing with the back button is where it is
// handed to the save manager, if there is one.
void SettingViewPresenter::OnClose() {
    Hide();
    if (saveManager_)
        saveManager_->Save();
}

void SettingViewPresenter::OnSound(bool on) {
    // The choice is stored before the service is checked, so it is kept even without audio. The
    // volume has just two values here, 100 for on and 0 for off.
    gameData_->Sound = on;
    if (audioService_)
        audioService_->SetSoundVol(on ? 100.f : 0.f);
}

void SettingViewPresenter::OnMusic(bool on) {
    gameData_->Music = on;
    if (audioService_)
        audioService_->SetMusicVol(on ? 100.f : 0.f);
}

void SettingViewPresenter::OnVibration(bool on) {
    gameData_->Vibration = on;
    if (vibrationService_)
        vibrationService_->SetEnable(on);
}

// Leads to the map in one of two ways. If the map is already showing beneath, hiding the settings
// is enough; otherwise the overlay fades in and the map is shown.
void SettingViewPresenter::OnHome() {
    // The lookup may give null, so both uses of map are checked; "default" has to match the name
    // under which the map presenter is registered.
    auto map = ScenePresenter()->GetViewPresenter<MapViewPresenter>("default");
    if (map && map->IsShowing()) {
        Hide();
        return;
    }
    if (view_)
        view_->SpawnEnterHomeTransition();
    if (map)
        map->Show();
}

void SettingViewPresenter::OnRate() {
    if (dialogManager_)
        dialogManager_->TryShowModalDialogOnce<Rook::UI::RateDialog>(DialogId::Rate);
}

}  // namespace Game
