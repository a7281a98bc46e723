/*
 * Connects views to currency, dialogs, rewarded videos and button events. BrainTotal is the one
 * part with state: its Show subscribes and its Hide undoes that, while the free functions keep
 * nothing and check for absent objects themselves.
 */
#include "game/screens/ScreenCommon.h"

#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/util/ColorExtension.h"

namespace Game {

using namespace engine;
using Tavrin::Ads::Adapters::AdPlacement;
using Tavrin::Ads::Adapters::RewardData;

void BrainTotal::Show(std::shared_ptr<CurrencyRepository> repository, std::function<void(std::int32_t)> write) {
    // Ends an earlier Show first, so its listener does not stay on the old record.
    Hide();
    repository_ = std::move(repository);
    write_ = std::move(write);
    if (!repository_)
        return;
    Currency& brain = repository_->GetCurrency(CurrencyType::Brain);
    listener_ = Rook::Stats::Listener<float>([this](float) {
        if (repository_ && write_)
            write_(repository_->GetCurrency(CurrencyType::Brain).TotalAmount());
    });
    brain.AddListener(listener_);
    if (write_)
        write_(brain.TotalAmount());
}

void BrainTotal::Hide() {
    // Must come before the reset below, because the listener is removed through the repository.
    // Before the first Show this is skipped.
    if (repository_ && repository_->HasCurrencyType(CurrencyType::Brain))
        repository_->GetCurrency(CurrencyType::Brain).RemoveListenter(listener_);
    repository_.reset();
    write_ = nullptr;
    listener_ = {};
}

void ShowNotice(const Ref<Rook::UI::DialogManager>& dialogs, const std::string& text) {
    if (!dialogs)
        return;
    if (auto notice = dialogs->TryShowModalDialogOnce<Rook::UI::AutoHideNotificationDialog>(
            Framework::DialogId::GenericAutoHide))
        notice->SetText(text);
}

void OfferRewardedVideo(Tavrin::Ads::Adapters::IAdAdapter* ads, const Ref<Rook::UI::DialogManager>& dialogs,
                        const std::string& rewardId, const std::string& placement,
                        const std::string& noVideoText) {
    auto video = ads != nullptr ? ads->RewardVideo() : nullptr;
    // No adapter, no video object and a video that is not ready all lead to the notice.
    if (video && video->IsReady())
        video->Show(RewardData(rewardId, AdPlacement(placement)));
    else
        ShowNotice(dialogs, noVideoText);
}

Subscription SubscribeRewards(Tavrin::Ads::Adapters::IAdAdapter* ads,
                              std::function<void(const RewardData&)> handler) {
    // The check is made once: a video that appears later needs a new call.
    if (ads == nullptr || !ads->RewardVideo())
        return {};
    return ads->RewardVideo()->OnRewarded().Add(std::move(handler));
}

void ForwardClick(const Ref<Button>& button, Event<>& event) {
    // The handler keeps a reference to the event, so the event must outlive the button's listener.
    if (button)
        button->onClick.AddListener([&event] { event(); });
}

void SetGraphicAlpha(Graphic* graphic, float alpha) {
    if (graphic != nullptr)
        Rook::ColorExtension::SetAlpha(*graphic, alpha);
}

}  // namespace Game
