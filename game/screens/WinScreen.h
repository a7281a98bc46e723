/*
 * Splits the screen into a view, which holds the scene references and reports clicks as events,
 * and a presenter, which holds the services and decides what a click or a reward does. The
 * presenter calls the view's methods and the view knows nothing of the presenter. AddViews has to
 * run before OnShow for the texts to reach a view, and OnShow and OnHide form a pair that opens
 * and closes the reward subscription and the brain total.
 */
#pragma once
// The win screen: the finished level's win text, the brain total, the swinging multiplier bar,
// a claim button offering a rewarded video worth the multiplier times the win reward, and a
// next button to the map.
#include <memory>

#include "ads/core/AdAdapters.h"
#include "data/stats/Stat.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"
#include "game/core/GameData.h"
#include "game/currency/Currency.h"
#include "game/levels/LevelRepository.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/ScreenEffects.h"
#include "services/config/ConfigCore.h"

namespace Rook::UI {
// The name is enough for the references held here; WinScreen.cpp includes the full header.
class DialogManager;
}

namespace Game {

class WinView : public Rook::UI::BaseView {
  public:
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Label> coinText;
    engine::Ref<engine::Label> winText;
    engine::Ref<engine::Image> bgImage;
    // From here down to winTextGroupTransform each reference may stay empty: the view tests it
    // before use and leaves out that part of the show.
    engine::Ref<engine::Transform> recapPanelRoot;
    // Also times the multiplier bar, whose arrow starts when this panel has finished growing.
    engine::Ref<engine::Transform> buttonPanelRoot;
    engine::Ref<TweenShake> rewardBrainShake;
    engine::Ref<CoinCollectFx> coinCollectFx;
    engine::Ref<engine::Transform> collectStart;
    engine::Ref<RewardMultipleBar> rewardMultipleBar;
    engine::Ref<engine::Transform> detectiveImageTransform;
    engine::Ref<engine::Transform> detectiveTargetTransform;
    engine::Ref<engine::Transform> winTextGroupTransform;

    // Raised by the two buttons once Initialize has connected them; the presenter subscribes in
    // AddViews.
    engine::Event<> OnClickClaimAction;
    engine::Event<> OnClickNextAction;

    void Initialize() override;
    void Show() override;
    void SetCoin(std::int32_t value);
    void SetWinText(const std::string& text);
    void PlayCollectBrainFx();
    // Called at the end of the button panel's growth and again after a reward. A bar without
    // segments leads to a logged error, not an exception.
    void StartMultiplierReward();
    // Freezes the arrow and returns the multiplier under it, or 1 without a bar, so that the
    // reward is then paid once over.
    float StopMultiplierReward();

  private:
    void AnimateShowSequence();
    // Where the detective image stood at Initialize, in PlacePosition's terms; each show starts
    // the slide from here.
    engine::Vec3 detectiveStartPos;

    // Lists the references set from outside. The click events and detectiveStartPos are left out
    // because they are filled at run time.
    TB_REFLECT(WinView, "Game", Rook::UI::BaseView) {
        type.Field("claimButton", &WinView::claimButton)
            .Field("nextButton", &WinView::nextButton)
            .Field("coinText", &WinView::coinText)
            .Field("winText", &WinView::winText)
            .Field("bgImage", &WinView::bgImage)
            .Field("recapPanelRoot", &WinView::recapPanelRoot)
            .Field("buttonPanelRoot", &WinView::buttonPanelRoot)
            .Field("rewardBrainShake", &WinView::rewardBrainShake)
            .Field("coinCollectFx", &WinView::coinCollectFx)
            .Field("collectStart", &WinView::collectStart)
            .Field("rewardMultipleBar", &WinView::rewardMultipleBar)
            .Field("detectiveImageTransform", &WinView::detectiveImageTransform)
            .Field("detectiveTargetTransform", &WinView::detectiveTargetTransform)
            .Field("winTextGroupTransform", &WinView::winTextGroupTransform);
    }
};

class WinViewPresenter : public Rook::UI::BaseViewPresenter {
  public:
    WinViewPresenter(Rook::UI::BaseScenePresenter* scenePresenter,
                     engine::Ref<engine::Transform> transform, std::shared_ptr<GameData> gameData,
                     std::shared_ptr<ILevelRepository> levelRepository,
                     std::shared_ptr<CurrencyRepository> currencyRepository,
                     std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads,
                     engine::Ref<Rook::UI::DialogManager> dialogManager,
                     std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> config,
                     std::shared_ptr<ICurrencyConsumer> currencyConsumer);
    ~WinViewPresenter() override;

    // Empty until AddViews has run, and afterwards too if no view could be added.
    engine::Ref<WinView> View() const { return view_; }
    float RewardBrainMultiplier() const { return rewardBrainMultiplier; }

    void OnClickClaim();
    void OnClickNext();
    // Reached through the subscription that OnShow makes and OnHide drops, so rewards count only
    // while the screen is shown.
    void OnRewarded(const Tavrin::Ads::Adapters::RewardData& reward);

  protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;
    void OnHide() override;

  private:
    // Started without being awaited, so it can outlast the presenter; after its delay it must look
    // at alive_ before touching a member.
    engine::Task<> BrainReward();

    std::shared_ptr<GameData> gameData_;
    std::shared_ptr<ILevelRepository> levelRepository_;
    std::shared_ptr<CurrencyRepository> currencyRepository_;
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads_;
    engine::Ref<Rook::UI::DialogManager> dialogManager_;
    std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> config_;
    std::shared_ptr<ICurrencyConsumer> currencyConsumer_;
    engine::Ref<WinView> view_;
    // Set by a claim click and read when the reward arrives, which may be much later; OnShow
    // resets it to 1.
    float rewardBrainMultiplier = 1.f;
    // Feeds the current total to the view's SetCoin between OnShow and OnHide.
    BrainTotal brainTotal_;
    engine::Subscription rewardSub_;
    // Click subscriptions, made once in AddViews and kept across hiding, unlike rewardSub_.
    std::vector<engine::Subscription> viewSubs_;
    // Shared with running coroutines, so it can still be read after the destructor has set it to
    // false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Game
