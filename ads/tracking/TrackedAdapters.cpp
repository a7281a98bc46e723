/*
 * Turns advert events into analytics records. Each overridden handler first calls its base, then
 * builds a record with Status or ImpressionRecord and hands it to Log. The decorators add no state
 * beyond the tracker pointer, so a record depends on the event's own argument alone. Which
 * outcomes are logged differs by format: load successes for banners only, show successes for
 * interstitials, rewards for rewarded videos, and load failures and impressions for all three.
 */
#include "ads/tracking/TrackedAdapters.h"

namespace Tavrin::Ads::Adapters::Extensions::Tracking {

namespace {

using Action = Feature_AD_STATUS::ACTION_NAME;
using Result = Feature_AD_STATUS::STATUS_RESULT;
using Internet = Feature_AD_STATUS::STATUS_INTERNET;

// Sets every field but eventName, which keeps its default of ad_status. Callers pick the action by
// format: _banner for banners, _force_ads for interstitials, _ads_reward for rewarded videos.
Feature_AD_STATUS Status(Action action, const A::AdPlacement& placement, Result result,
                         Internet internet) {
    Feature_AD_STATUS record;
    record.action_name = action;
    record.status_Ad_position = placement.ToString();
    record.status_result = result;
    record.status_internet = internet;
    return record;
}

// The codes below CannotShowWhileOtherShowing (4) are taken as a missing connection.
Internet InternetOfLoadFailure(const A::AdError& error) {
    // A code of 3 gives _no and a code of 4 gives _yes. The result rests on the numeric order of
    // the error codes, so renumbering them changes what is reported.
    return static_cast<int>(error.ErrorCode()) < 4 ? Internet::_no : Internet::_yes;
}

// Takes the base type, so both kinds of record pass through one call. With a null tracker the
// event has still reached the base handler and just the record is dropped.
void Log(const std::shared_ptr<IAnalyticTracker>& tracker,
         const Tavrin::Analytics::Tracking::IEventData& record) {
    if (tracker)
        tracker->LogEvent(record);
}

}  // namespace

Feature_AD_IMPRESSION ImpressionRecord(const A::ImpressionData& impression) {
    Feature_AD_IMPRESSION record;
    record.ad_platform = A::NameOf(impression.AdPlatform());
    record.ad_source = impression.AdNetwork();
    record.ad_unit_name = impression.AdUnit();
    record.ad_format = A::NameOf(impression.AdFormat());
    record.currency = impression.Currency();
    record.value = A::FormatGeneral(impression.Revenue());
    return record;
}

// ---- Banner ------------------------------------------------------------------------------

TrackedBanner::TrackedBanner(std::shared_ptr<IAnalyticTracker> tracker,
                             std::shared_ptr<A::IBannerAdapter> adapter)
    : BannerDecorator(std::move(adapter)), tracker(std::move(tracker)) {}

void TrackedBanner::LoadSucceededHandler(const A::AdPlacement& placement) {
    BannerDecorator::LoadSucceededHandler(placement);
    // A load that succeeded is taken as proof of a connection, hence _yes with no error to look
    // at.
    Log(tracker, Status(Action::_banner, placement, Result::_succeed, Internet::_yes));
}

void TrackedBanner::LoadFailedHandler(const A::AdError& error) {
    BannerDecorator::LoadFailedHandler(error);
    Log(tracker,
        Status(Action::_banner, error.Placement(), Result::_fail, InternetOfLoadFailure(error)));
}

void TrackedBanner::ImpressionSuccessHandler(const A::ImpressionData& impressionData) {
    BannerDecorator::ImpressionSuccessHandler(impressionData);
    Log(tracker, ImpressionRecord(impressionData));
}

// ---- Interstitial ------------------------------------------------------------------------

TrackedInterstitial::TrackedInterstitial(std::shared_ptr<IAnalyticTracker> tracker,
                                         std::shared_ptr<A::IInterstitialAdapter> adapter)
    : InterstitialDecorator(std::move(adapter)), tracker(std::move(tracker)) {}

void TrackedInterstitial::ImpressionSuccessHandler(const A::ImpressionData& impressionData) {
    InterstitialDecorator::ImpressionSuccessHandler(impressionData);
    Log(tracker, ImpressionRecord(impressionData));
}

void TrackedInterstitial::ShowSucceededHandler(const A::AdPlacement& placement) {
    InterstitialDecorator::ShowSucceededHandler(placement);
    // Success is logged at the show, not at the load, so an interstitial that loads but is not
    // shown leaves no _succeed record.
    Log(tracker, Status(Action::_force_ads, placement, Result::_succeed, Internet::_yes));
}

void TrackedInterstitial::ShowFailedHandler(const A::AdError& error) {
    InterstitialDecorator::ShowFailedHandler(error);
    // A failed show is recorded with _no whatever its code; InternetOfLoadFailure is applied to
    // load failures only.
    Log(tracker, Status(Action::_force_ads, error.Placement(), Result::_fail, Internet::_no));
}

void TrackedInterstitial::LoadFailedHandler(const A::AdError& error) {
    InterstitialDecorator::LoadFailedHandler(error);
    Log(tracker,
        Status(Action::_force_ads, error.Placement(), Result::_fail, InternetOfLoadFailure(error)));
}

// ---- Rewarded video ----------------------------------------------------------------------

TrackedRewardVideo::TrackedRewardVideo(std::shared_ptr<IAnalyticTracker> tracker,
                                       std::shared_ptr<A::IRewardVideoAdapter> adapter)
    : RewardVideoDecorator(std::move(adapter)), tracker(std::move(tracker)) {}

void TrackedRewardVideo::ImpressionSuccessHandler(const A::ImpressionData& impressionData) {
    RewardVideoDecorator::ImpressionSuccessHandler(impressionData);
    Log(tracker, ImpressionRecord(impressionData));
}

// The success record for rewarded videos hangs on the reward, so a video closed without one adds
// no _succeed record here.
void TrackedRewardVideo::RewardHandler(const A::RewardData& rewardData) {
    RewardVideoDecorator::RewardHandler(rewardData);
    Log(tracker,
        Status(Action::_ads_reward, rewardData.AdPlacement(), Result::_succeed, Internet::_yes));
}

void TrackedRewardVideo::ShowFailedHandler(const A::AdError& error) {
    RewardVideoDecorator::ShowFailedHandler(error);
    Log(tracker, Status(Action::_ads_reward, error.Placement(), Result::_fail, Internet::_no));
}

// Load and show failures share the action and _fail; apart from the placement they differ in
// status_internet, and then only when a load error's code is 4 or above.
void TrackedRewardVideo::LoadFailedHandler(const A::AdError& error) {
    RewardVideoDecorator::LoadFailedHandler(error);
    Log(tracker, Status(Action::_ads_reward, error.Placement(), Result::_fail,
                        InternetOfLoadFailure(error)));
}

}  // namespace Tavrin::Ads::Adapters::Extensions::Tracking
