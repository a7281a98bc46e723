#pragma once
// What the game scene's screens share: the brain total kept on a view while it shows, the
// once-only auto-hiding notice, the rewarded-video offer with its "no video" notice, the
// rewarded-video subscription, a button's click raised as a view event, a graphic's alpha and
// showing a sibling presenter.
#include <functional>
#include <memory>
#include <string>

#include "ads/core/AdAdapters.h"
#include "data/stats/Stat.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/currency/Currency.h"

namespace Rook::UI {
class DialogManager;
}

namespace Game {

// The "Brain" total written into a view while it shows: Show writes it at once and again on
// every change of the record (the total is read from the record, the listener's value is not
// used); Hide stops that.
class BrainTotal {
  public:
    void Show(std::shared_ptr<CurrencyRepository> repository, std::function<void(std::int32_t)> write);
    void Hide();

  private:
    std::shared_ptr<CurrencyRepository> repository_;
    std::function<void(std::int32_t)> write_;
    Rook::Stats::Listener<float> listener_;
};

// The once-only auto-hiding notice with `text` (nothing while one already shows).
void ShowNotice(const engine::Ref<Rook::UI::DialogManager>& dialogs, const std::string& text);

// A rewarded video with that reward and placement when one is ready, else the once-only
// notice with `noVideoText` (the screens' localized "AdNetworkError").
void OfferRewardedVideo(Tavrin::Ads::Adapters::IAdAdapter* ads,
                        const engine::Ref<Rook::UI::DialogManager>& dialogs, const std::string& rewardId,
                        const std::string& placement, const std::string& noVideoText);

// The rewarded video's reward event while the subscription lives (none without an adapter).
engine::Subscription SubscribeRewards(Tavrin::Ads::Adapters::IAdAdapter* ads,
                                      std::function<void(const Tavrin::Ads::Adapters::RewardData&)> handler);

// A click on the button raises the view's event (which skips itself without listeners).
void ForwardClick(const engine::Ref<engine::Button>& button, engine::Event<>& event);

// The graphic's alpha, its red, green and blue kept; none does nothing.
void SetGraphicAlpha(engine::Graphic* graphic, float alpha);

// Shows the scene's presenter of that class registered under "default", when there is one.
template <typename T>
void ShowDefaultPresenter(Rook::UI::BaseScenePresenter* scenePresenter) {
    if (scenePresenter == nullptr)
        return;
    if (auto presenter = scenePresenter->GetViewPresenter<T>("default"))
        presenter->Show();
}

}  // namespace Game
