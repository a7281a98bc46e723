#pragma once
// The advert abstraction: a root adapter holding one adapter per format. Outcomes arrive through
// the events, on the main thread; failures come as AdError values and are never thrown.
#include <functional>
#include <memory>

#include "ads/core/AdTypes.h"
#include "engine/event/Event.h"

namespace Tavrin::Ads::Adapters {

class IBannerAdapter {
  public:
    virtual ~IBannerAdapter() = default;
    virtual engine::Event<const AdError&>& OnLoadFailed() = 0;
    virtual engine::Event<const AdPlacement&>& OnLoadSucceeded() = 0;
    virtual engine::Event<const ImpressionData&>& OnImpressionSuccess() = 0;
    // Loads and places a banner; the outcome arrives as OnLoadSucceeded or OnLoadFailed.
    virtual void Load(const AdPlacement& placement, BannerSize size, BannerPosition position) = 0;
    // Visible or invisible, without reloading.
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IInterstitialAdapter {
  public:
    virtual ~IInterstitialAdapter() = default;
    virtual engine::Event<>& OnLoadSucceeded() = 0;
    virtual engine::Event<const AdError&>& OnLoadFailed() = 0;
    virtual engine::Event<const AdError&>& OnShowFailed() = 0;
    virtual engine::Event<const AdPlacement&>& OnShowSucceeded() = 0;
    virtual engine::Event<const AdPlacement&>& OnClicked() = 0;
    virtual engine::Event<>& OnClosed() = 0;
    virtual engine::Event<const ImpressionData&>& OnImpressionSuccess() = 0;
    virtual bool IsReady() const = 0;
    virtual void Load() = 0;
    virtual void Show(const AdPlacement& placement) = 0;
};

class IRewardVideoAdapter {
  public:
    virtual ~IRewardVideoAdapter() = default;
    virtual engine::Event<>& OnLoadSucceeded() = 0;
    virtual engine::Event<const AdError&>& OnLoadFailed() = 0;
    virtual engine::Event<const AdError&>& OnShowFailed() = 0;
    virtual engine::Event<>& OnVideoOpened() = 0;
    virtual engine::Event<>& OnVideoClosed() = 0;
    virtual engine::Event<>& OnVideoClicked() = 0;
    virtual engine::Event<const RewardData&>& OnRewarded() = 0;
    virtual engine::Event<const ImpressionData&>& OnImpressionSuccess() = 0;
    virtual bool IsReady() const = 0;
    virtual void Load() = 0;
    virtual void Show(const RewardData& rewardData) = 0;
};

class IAdAdapter {
  public:
    virtual ~IAdAdapter() = default;
    virtual std::shared_ptr<IBannerAdapter> Banner() const = 0;
    virtual std::shared_ptr<IInterstitialAdapter> Interstitial() const = 0;
    virtual std::shared_ptr<IRewardVideoAdapter> RewardVideo() const = 0;
    // Starts the network; `onComplete` (may be empty) receives the outcome.
    virtual void Initialize(std::function<void(bool)> onComplete) = 0;
    virtual void SetPause(bool pause) = 0;
    virtual void SetBanner(std::shared_ptr<IBannerAdapter> bannerAdapter) = 0;
    virtual void SetInterstitial(std::shared_ptr<IInterstitialAdapter> interstitialAdapter) = 0;
    virtual void SetRewardVideo(std::shared_ptr<IRewardVideoAdapter> rewardVideoAdapter) = 0;
};

}  // namespace Tavrin::Ads::Adapters
