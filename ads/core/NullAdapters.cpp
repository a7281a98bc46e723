/*
 * Creates the shared null adapters and fills the root adapter that starts without a network.
 */
#include "ads/core/NullAdapters.h"

namespace Tavrin::Ads::Adapters {

const std::shared_ptr<NullBannerAdapter>& NullBannerAdapter::Instance() {
    static const std::shared_ptr<NullBannerAdapter> instance =
        std::make_shared<NullBannerAdapter>();
    return instance;
}

// Each caller gets the same object, so SetIsReady(true) through one pointer changes IsReady for
// every holder.
const std::shared_ptr<NullInterstitialAdapter>& NullInterstitialAdapter::Instance() {
    static const std::shared_ptr<NullInterstitialAdapter> instance =
        std::make_shared<NullInterstitialAdapter>();
    return instance;
}

const std::shared_ptr<NullRewardVideoAdapter>& NullRewardVideoAdapter::Instance() {
    static const std::shared_ptr<NullRewardVideoAdapter> instance =
        std::make_shared<NullRewardVideoAdapter>();
    return instance;
}

// The callback runs before Initialize returns, so the caller's state must be ready beforehand.
void DebugAdAdapter::Initialize(std::function<void(bool)> onComplete) {
    if (onComplete)
        onComplete(true);
}

// Null is not replaced by the null adapter: after SetBanner(nullptr), Banner() returns null.
void DebugAdAdapter::SetBanner(std::shared_ptr<IBannerAdapter> bannerAdapter) {
    banner_ = std::move(bannerAdapter);
}

void DebugAdAdapter::SetInterstitial(std::shared_ptr<IInterstitialAdapter> interstitialAdapter) {
    interstitial_ = std::move(interstitialAdapter);
}

void DebugAdAdapter::SetRewardVideo(std::shared_ptr<IRewardVideoAdapter> rewardVideoAdapter) {
    rewardVideo_ = std::move(rewardVideoAdapter);
}

}  // namespace Tavrin::Ads::Adapters
