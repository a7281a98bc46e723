/*
 * Runs the win screen in two halves: the presenter reacts to showing, clicks and ad rewards, while
 * the view plays the tweens and passes calls on to the effect components. A claim click stops the
 * arrow and stores its multiplier before the video is offered. The reward comes back later through
 * the subscription made in OnShow, is paid with the stored multiplier and sets the arrow swinging
 * again.
 */
#include "game/screens/WinScreen.h"

#include <algorithm>

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/core/ConfigKey.h"
#include "game/screens/MapPresenter.h"

namespace Game {

using namespace engine;
using Tavrin::Ads::Adapters::RewardData;


// ---- WinView ----

void WinView::Initialize() {
    BaseView::Initialize();
    ForwardClick(claimButton, OnClickClaimAction);
    ForwardClick(nextButton, OnClickNextAction);
    // Remembered before the show animation moves the image; a later show would otherwise find it
    // at the target.
    if (detectiveImageTransform)
        detectiveStartPos = PlacePosition(*detectiveImageTransform);
}

void WinView::Show() {
    BaseView::Show();
    AnimateShowSequence();
    // The wobble runs for ever, but DoShake replaces a running one, so repeated shows do not
    // stack.
    if (rewardBrainShake)
        rewardBrainShake->DoShake();
}

// Sets the start values first, then lets tweens bring the parts in. Both panels grow from 0.2 s to
// 0.6 s and the background fades in by 0.2 s. The sequence runs beside them: a pause to 0.2 s, the
// detective in place at 0.6 s, a pause to 0.7 s, the win text at full size at 0.9 s. Without the
// detective's image or target that step drops out and the text is done at 0.5 s.
void WinView::AnimateShowSequence() {
    if (recapPanelRoot)
        recapPanelRoot->SetLocalScale({0.f, 0.f, 0.f});
    if (buttonPanelRoot)
        buttonPanelRoot->SetLocalScale({0.f, 0.f, 0.f});
    SetGraphicAlpha(bgImage.get(), 0.f);
    if (recapPanelRoot)
        DOScale(*recapPanelRoot, 1.f, 0.4f).SetEase(Ease::OutExpo).SetDelay(0.2f);
    if (buttonPanelRoot) {
        // The arrow starts once the buttons have grown, so without a button panel this animation
        // never starts it. The callback tests its reference because the view may be gone by then.
        Ref<WinView> self(this);
        DOScale(*buttonPanelRoot, 1.f, 0.4f)
            .SetEase(Ease::OutExpo)
            .SetDelay(0.2f)
            .OnComplete([self] {
                if (self)
                    self->StartMultiplierReward();
            });
    }
    if (bgImage)
        DOFade(*bgImage, 1.f, 0.2f).SetEase(Ease::Linear);
    if (detectiveImageTransform)
        SetPlacePosition(*detectiveImageTransform, detectiveStartPos);
    if (winTextGroupTransform)
        winTextGroupTransform->SetLocalScale({0.f, 0.f, 0.f});
    Sequence sequence = Tweens::NewSequence();
    sequence.AppendInterval(0.2f);
    if (detectiveImageTransform && detectiveTargetTransform)
        sequence.Append(DOPlace(*detectiveImageTransform, PlacePosition(*detectiveTargetTransform), 0.4f)
                            .SetEase(Ease::OutExpo));
    sequence.AppendInterval(0.1f);
    if (winTextGroupTransform)
        sequence.Append(DOScale(*winTextGroupTransform, 1.f, 0.2f).SetEase(Ease::OutExpo));
    sequence.SetTarget(&gameObject());
}

void WinView::SetCoin(std::int32_t value) {
    if (coinText)
        coinText->SetText(std::to_string(value));
}

void WinView::SetWinText(const std::string& text) {
    if (winText)
        winText->SetText(text);
}

// The six icons are only for show and do not depend on the amount paid. With ten icons made, a
// second burst while six still fly gets the four idle ones.
void WinView::PlayCollectBrainFx() {
    if (coinCollectFx && collectStart)
        coinCollectFx->AddCoins(PlacePosition(*collectStart), 6);
}

void WinView::StartMultiplierReward() {
    if (!rewardMultipleBar)
        return;
    // StartArrow throws when the bar has no segments; logging it here keeps the error out of the
    // tween callback and out of BrainReward, which both call this.
    try {
        rewardMultipleBar->StartArrow();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

float WinView::StopMultiplierReward() {
    return rewardMultipleBar ? rewardMultipleBar->StopArrow() : 1.f;
}

// ---- WinViewPresenter ----

WinViewPresenter::WinViewPresenter(
    Rook::UI::BaseScenePresenter* scenePresenter, engine::Ref<engine::Transform> transform,
    std::shared_ptr<GameData> gameData, std::shared_ptr<ILevelRepository> levelRepository,
    std::shared_ptr<CurrencyRepository> currencyRepository,
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads,
    Ref<Rook::UI::DialogManager> dialogManager,
    std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> config,
    std::shared_ptr<ICurrencyConsumer> currencyConsumer)
    : BaseViewPresenter(scenePresenter, std::move(transform)),
      gameData_(std::move(gameData)),
      levelRepository_(std::move(levelRepository)),
      currencyRepository_(std::move(currencyRepository)),
      ads_(std::move(ads)),
      dialogManager_(std::move(dialogManager)),
      config_(std::move(config)),
      currencyConsumer_(std::move(currencyConsumer)) {}

// Tells a BrainReward still waiting in its delay that the presenter is gone; the flag itself lives
// on through the coroutine's copy.
WinViewPresenter::~WinViewPresenter() {
    *alive_ = false;
}

void WinViewPresenter::AddViews() {
    view_ = AddView<WinView>("default", true);
    if (!view_)
        return;
    viewSubs_.push_back(view_->OnClickClaimAction.Add([this] { OnClickClaim(); }));
    viewSubs_.push_back(view_->OnClickNextAction.Add([this] { OnClickNext(); }));
}

void WinViewPresenter::OnShow() {
    // Back to 1, so that the multiplier claimed on an earlier show does not carry over.
    rewardBrainMultiplier = 1.f;
    rewardSub_ = SubscribeRewards(ads_.get(), [this](const RewardData& reward) { OnRewarded(reward); });
    brainTotal_.Show(currencyRepository_, [this](std::int32_t total) {
        if (view_)
            view_->SetCoin(total);
    });
    auto level = levelRepository_->GetByOrder(gameData_->LastCompletedLevelOrder());
    if (level && view_) {
        std::string id;
        // Builds the text key from the level's address by replacing every capital L with W_, so
        // L12 would give W_12. When no level is found the label keeps its text.
        for (char c : level->TemplateAddress()) {
            if (c == 'L')
                id += "W_";
            else
                id += c;
        }
        view_->SetWinText(GetLocalizedString(id));
    }
}

void WinViewPresenter::OnHide() {
    rewardSub_.Reset();
    brainTotal_.Hide();
}

void WinViewPresenter::OnClickClaim() {
    if (view_)
        rewardBrainMultiplier = view_->StopMultiplierReward();
    OfferRewardedVideo(ads_.get(), dialogManager_, "Brain", "WinView", GetLocalizedString("AdNetworkError"));
}

void WinViewPresenter::OnClickNext() {
    ShowDefaultPresenter<MapViewPresenter>(ScenePresenter());
}

void WinViewPresenter::OnRewarded(const RewardData& reward) {
    // The id is the one OnClickClaim offers the video under; a reward with another id is ignored
    // here.
    if (reward.RewardId() == "Brain")
        BrainReward().Forget();
}

Task<> WinViewPresenter::BrainReward() {
    // Copied before the wait, because reading alive_ afterwards would go through a presenter that
    // may be destroyed.
    std::shared_ptr<bool> alive = alive_;
    if (view_)
        view_->PlayCollectBrainFx();
    // A stored multiplier of 3 and a configured reward of 10 ask for 30. The payment is not
    // awaited, so the half second below counts from this call and not from its end.
    currencyConsumer_
        ->Source(CurrencyType::Brain,
                 rewardBrainMultiplier * config_->GetValue(ConfigKey::BrainRewardAdWin)->Float())
        .Forget();
    co_await Delay(500);
    // The flag has to be tested first: view_ is a member and can be read only while the presenter
    // lives.
    if (*alive && view_)
        view_->StartMultiplierReward();
}

}  // namespace Game
