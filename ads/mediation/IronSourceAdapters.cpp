/*
 * Translates between the advert interfaces and one mediation service. Each format adapter
 * subscribes to the service's events in its constructor, turns their codes and reports into the
 * advert types, and raises its own events. Most service events carry no placement, so an adapter
 * remembers the one from its last Load or Show and attaches it to the outcome. Impression reports
 * arrive on one event for all formats, and each adapter picks out its own. The root adapter starts
 * the service and holds null adapters until real ones are set.
 */
#include "ads/mediation/IronSourceAdapters.h"

#include "ads/core/NullAdapters.h"

namespace Tavrin::Ads::Adapters::IronSources {

// ---- IronSourceUtils ---------------------------------------------------------------------

AdError IronSourceUtils::ParseErrorCode(const AdPlacement& placement,
                                        const sdk::MediationError& error) {
    // Needs no initial value: each case below assigns it, and the default returns without reading
    // it.
    AdErrorCode code;
    switch (error.code) {
        // Different service codes may share one meaning, so the mapping cannot be reversed: 509
        // and 1023 both give NoAdToShow.
        case 509:
        case 1023:
            code = AdErrorCode::NoAdToShow;
            break;
        case 510:
            code = AdErrorCode::ServerResponseFailed;
            break;
        case 520:
            code = AdErrorCode::NoInternet;
            break;
        case 524:
            code = AdErrorCode::ReachPlacementCapLimit;
            break;
        case 526:
            code = AdErrorCode::ReachAdUnitDailyCapLimit;
            break;
        case 1022:
        case 1036:
            code = AdErrorCode::CannotShowWhileOtherShowing;
            break;
        case 1037:
            code = AdErrorCode::CannotLoadWhileOtherShowing;
            break;
        // An unlisted code loses both its number and its description: 600 arrives as Unexpected
        // with the text "Unexpected error". Add a case above to let a code's details through.
        default:
            return AdError(placement, AdErrorCode::Unexpected, "Unexpected error");
    }
    return AdError(placement, code, error.description);
}

sdk::MediationBannerSize IronSourceUtils::ConvertBannerSize(BannerSize size) {
    switch (size) {
        case BannerSize::Medium:
            return sdk::MediationBannerSize::Rectangle;
        case BannerSize::Large:
            return sdk::MediationBannerSize::Large;
        case BannerSize::Smart:
            return sdk::MediationBannerSize::Smart;
        // Takes Standard and also any value outside the enum.
        default:
            return sdk::MediationBannerSize::Banner;
    }
}

sdk::MediationBannerPosition IronSourceUtils::ConvertBannerPosition(BannerPosition position) {
    return position == BannerPosition::Top ? sdk::MediationBannerPosition::Top
                                           : sdk::MediationBannerPosition::Bottom;
}

// The match is exact and case-sensitive: "banner" gives Banner, while "Banner" or an empty id
// gives Unidentified.
AdFormat IronSourceUtils::ParseAdFormat(std::string_view id) {
    if (id == "banner")
        return AdFormat::Banner;
    if (id == "interstitial")
        return AdFormat::Interstitial;
    if (id == "rewarded_video")
        return AdFormat::RewardedVideo;
    return AdFormat::Unidentified;
}

ImpressionData IronSourceUtils::GetImpressionData(const sdk::MediationImpression& impression) {
    // The ad unit serves twice, as the reported unit and as the source of the format. A missing
    // revenue becomes -1, which keeps it apart from a reported 0. A report with network "net",
    // unit "banner" and no revenue prints as "Impression data: net banner Banner -1 USD".
    return ImpressionData(AdPlatform::IronSource, impression.adNetwork, impression.adUnit,
                          ParseAdFormat(impression.adUnit), "USD",
                          impression.revenue.value_or(-1.0));
}

// ---- IronSourceAdapter -------------------------------------------------------------------

IronSourceAdapter::IronSourceAdapter(std::string appId)
    : appId(std::move(appId)),
      sdk_(sdk::AdMediationService::SharedInstance()),
      banner_(NullBannerAdapter::Instance()),
      interstitial_(NullInterstitialAdapter::Instance()),
      rewardVideo_(NullRewardVideoAdapter::Instance()) {}

// Init comes before the other service call. The callback then runs before this method returns, and
// its argument is true in each case, not a result read from the service.
void IronSourceAdapter::Initialize(std::function<void(bool)> onComplete) {
    sdk_->Init(appId);
    sdk_->SetNetworkStateTracking(true);
    if (onComplete)
        onComplete(true);
}

void IronSourceAdapter::SetPause(bool pause) {
    sdk_->SetPaused(pause);
}

// Code that already took the former adapter from Banner() keeps that one, and listeners added to
// it are not moved over. Set the adapters before subscribing.
void IronSourceAdapter::SetBanner(std::shared_ptr<IBannerAdapter> bannerAdapter) {
    banner_ = std::move(bannerAdapter);
}

void IronSourceAdapter::SetInterstitial(std::shared_ptr<IInterstitialAdapter> interstitialAdapter) {
    interstitial_ = std::move(interstitialAdapter);
}

void IronSourceAdapter::SetRewardVideo(std::shared_ptr<IRewardVideoAdapter> rewardVideoAdapter) {
    rewardVideo_ = std::move(rewardVideoAdapter);
}

void IronSourceAdapter::SetGDPRConsent(bool consent) {
    sdk_->SetConsent(consent);
}

void IronSourceAdapter::SetCCPACompliance(bool compliance) {
    // Sent as text under a key, so the bool has to be spelled out: true becomes "true".
    sdk_->SetMetaData("do_not_sell", compliance ? "true" : "false");
}

// ---- IronSourceBanner --------------------------------------------------------------------

IronSourceBanner::IronSourceBanner() : sdk_(sdk::AdMediationService::SharedInstance()) {
    // The placement is read when the event comes, not when this is subscribed. After Load for
    // "menu" and then for "shop", the next outcome is reported for "shop".
    subscriptions_[0] = sdk_->BannerLoaded.Add([this] { onLoadSucceeded_.Raise(lastKnownPlacement); });
    subscriptions_[1] = sdk_->BannerLoadFailed.Add([this](const sdk::MediationError& e) {
        onLoadFailed_.Raise(IronSourceUtils::ParseErrorCode(lastKnownPlacement, e));
    });
    subscriptions_[2] = sdk_->ImpressionSucceeded.Add([this](const sdk::MediationImpression& report) {
        ImpressionData data = IronSourceUtils::GetImpressionData(report);
        // The interstitial and rewarded adapters hear the same report, so without this test one
        // impression would be raised by all three. A report whose unit is Unidentified is raised
        // by none of them.
        if (data.AdFormat() == AdFormat::Banner)
            onImpressionSuccess_.Raise(data);
    });
}

IronSourceBanner::~IronSourceBanner() = default;

void IronSourceBanner::Load(const AdPlacement& placement, BannerSize size,
                            BannerPosition position) {
    // Set before the service is called, so an outcome raised inside LoadBanner already carries the
    // new placement.
    lastKnownPlacement = placement;
    sdk_->LoadBanner(IronSourceUtils::ConvertBannerSize(size),
                     IronSourceUtils::ConvertBannerPosition(position));
}

void IronSourceBanner::Show() {
    sdk_->DisplayBanner();
}

void IronSourceBanner::Hide() {
    sdk_->HideBanner();
}

// ---- IronSourceInterstitial --------------------------------------------------------------

IronSourceInterstitial::IronSourceInterstitial() : sdk_(sdk::AdMediationService::SharedInstance()) {
    subscriptions_[0] = sdk_->InterstitialShowFailed.Add([this](const sdk::MediationError& e) {
        onShowFailed_.Raise(IronSourceUtils::ParseErrorCode(lastKnownPlacement, e));
    });
    // Load takes no placement, so a load failure is reported with the placement of the last Show,
    // not with the one the advert is being loaded for.
    subscriptions_[1] = sdk_->InterstitialLoadFailed.Add([this](const sdk::MediationError& e) {
        onLoadFailed_.Raise(IronSourceUtils::ParseErrorCode(lastKnownPlacement, e));
    });
    subscriptions_[2] =
        sdk_->InterstitialShowSucceeded.Add([this] { onShowSucceeded_.Raise(lastKnownPlacement); });
    // The service's "ready" event stands for a successful load.
    subscriptions_[3] = sdk_->InterstitialReady.Add([this] { onLoadSucceeded_.Raise(); });
    subscriptions_[4] = sdk_->InterstitialClosed.Add([this] { onClosed_.Raise(); });
    subscriptions_[5] = sdk_->InterstitialClicked.Add([this] { onClicked_.Raise(lastKnownPlacement); });
    subscriptions_[6] = sdk_->ImpressionSucceeded.Add([this](const sdk::MediationImpression& report) {
        ImpressionData data = IronSourceUtils::GetImpressionData(report);
        if (data.AdFormat() == AdFormat::Interstitial)
            onImpressionSuccess_.Raise(data);
    });
}

IronSourceInterstitial::~IronSourceInterstitial() = default;

bool IronSourceInterstitial::IsReady() const {
    return sdk_->IsInterstitialReady();
}

void IronSourceInterstitial::Load() {
    sdk_->LoadInterstitial();
}

void IronSourceInterstitial::Show(const AdPlacement& placement) {
    // Must come before ShowInterstitial: the success, failure and click events all read it, and
    // would otherwise name the previous placement.
    lastKnownPlacement = placement;
    sdk_->ShowInterstitial();
}

// ---- IronSourceRewardVideo ---------------------------------------------------------------

IronSourceRewardVideo::IronSourceRewardVideo() : sdk_(sdk::AdMediationService::SharedInstance()) {
    subscriptions_[0] = sdk_->RewardedVideoOpened.Add([this] { onVideoOpened_.Raise(); });
    subscriptions_[1] = sdk_->RewardedVideoClosed.Add([this] { onVideoClosed_.Raise(); });
    // The placement sent by the service is ignored; listeners get the reward that was given to
    // Show, with its own id and placement.
    subscriptions_[2] = sdk_->RewardedVideoRewarded.Add(
        [this](const sdk::MediationPlacement&) { onRewarded_.Raise(lastKnownReward); });
    subscriptions_[3] = sdk_->RewardedVideoShowFailed.Add([this](const sdk::MediationError& e) {
        onShowFailed_.Raise(IronSourceUtils::ParseErrorCode(lastKnownReward.AdPlacement(), e));
    });
    // The instance id is dropped, and the error takes its placement from the last reward shown.
    subscriptions_[4] = sdk_->RewardedVideoDemandOnlyLoadFailed.Add(
        [this](const std::string& /*instanceId*/, const sdk::MediationError& e) {
            onLoadFailed_.Raise(IronSourceUtils::ParseErrorCode(lastKnownReward.AdPlacement(), e));
        });
    subscriptions_[5] = sdk_->RewardedVideoClicked.Add(
        [this](const sdk::MediationPlacement&) { onVideoClicked_.Raise(); });
    // Becoming available counts as a successful load. A change to unavailable raises nothing, so
    // listeners should ask IsReady rather than treat an earlier success as lasting.
    subscriptions_[6] = sdk_->RewardedVideoAvailabilityChanged.Add([this](bool available) {
        if (available)
            onLoadSucceeded_.Raise();
    });
    subscriptions_[7] = sdk_->ImpressionSucceeded.Add([this](const sdk::MediationImpression& report) {
        ImpressionData data = IronSourceUtils::GetImpressionData(report);
        if (data.AdFormat() == AdFormat::RewardedVideo)
            onImpressionSuccess_.Raise(data);
    });
}

IronSourceRewardVideo::~IronSourceRewardVideo() = default;

// Reads the service's present state, so it can turn false again after OnLoadSucceeded.
bool IronSourceRewardVideo::IsReady() const {
    return sdk_->IsRewardedVideoAvailable();
}

void IronSourceRewardVideo::Show(const RewardData& rewardData) {
    // Kept until the next Show replaces it, because the reward event may come well after this call
    // returns. Storing it first also covers an event raised inside ShowRewardedVideo.
    lastKnownReward = rewardData;
    sdk_->ShowRewardedVideo();
}

}  // namespace Tavrin::Ads::Adapters::IronSources
