#pragma once
// Decorators that report advert outcomes to analytics: after re-raising an event, selected
// handlers log one record through the tracker ("ad_status" for load and show outcomes and
// rewards, "ad_impression" for every impression).
#include <memory>

#include "ads/core/Decorators.h"
#include "ads/tracking/AdEventRecords.h"
#include "services/analytics/AnalyticsCore.h"

namespace Tavrin::Ads::Adapters::Extensions::Tracking {

namespace A = Tavrin::Ads::Adapters;
using Tavrin::Analytics::Tracking::IAnalyticTracker;

// The impression as its record: platform and format by member name, revenue in the general
// format ("-1" when the network reported none).
Feature_AD_IMPRESSION ImpressionRecord(const A::ImpressionData& impression);

class TrackedBanner : public A::BannerDecorator {
  public:
    TrackedBanner(std::shared_ptr<IAnalyticTracker> tracker,
                  std::shared_ptr<A::IBannerAdapter> adapter);

  protected:
    void LoadSucceededHandler(const A::AdPlacement& placement) override;
    void LoadFailedHandler(const A::AdError& error) override;
    void ImpressionSuccessHandler(const A::ImpressionData& impressionData) override;

  private:
    std::shared_ptr<IAnalyticTracker> tracker;
};

class TrackedInterstitial : public A::InterstitialDecorator {
  public:
    TrackedInterstitial(std::shared_ptr<IAnalyticTracker> tracker,
                        std::shared_ptr<A::IInterstitialAdapter> adapter);

  protected:
    void ImpressionSuccessHandler(const A::ImpressionData& impressionData) override;
    void ShowSucceededHandler(const A::AdPlacement& placement) override;
    void ShowFailedHandler(const A::AdError& error) override;
    void LoadFailedHandler(const A::AdError& error) override;

  private:
    std::shared_ptr<IAnalyticTracker> tracker;
};

class TrackedRewardVideo : public A::RewardVideoDecorator {
  public:
    TrackedRewardVideo(std::shared_ptr<IAnalyticTracker> tracker,
                       std::shared_ptr<A::IRewardVideoAdapter> adapter);

  protected:
    void ImpressionSuccessHandler(const A::ImpressionData& impressionData) override;
    void RewardHandler(const A::RewardData& rewardData) override;
    void ShowFailedHandler(const A::AdError& error) override;
    void LoadFailedHandler(const A::AdError& error) override;

  private:
    std::shared_ptr<IAnalyticTracker> tracker;
};

}  // namespace Tavrin::Ads::Adapters::Extensions::Tracking
