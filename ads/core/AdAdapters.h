#pragma once
// The advert abstraction: a root adapter holding one adapter per format. Outcomes arrive through
// the events, on the main thread; failures come as AdError values and are never thrown.
//
// Each format interface declares its events once, as members that every adapter, decorator and
// stand-in inherits and raises; the accessors are virtual only so that a test double can watch
// who subscribes.
#include <functional>
#include <memory>

#include "ads/core/AdTypes.h"
#include "engine/event/Event.h"

namespace Tavrin::Ads::Adapters {

class IBannerAdapter {
  public:
    virtual ~IBannerAdapter() = default;
    virtual engine::Event<const AdError&>& OnLoadFailed() { return onLoadFailed_; }
    virtual engine::Event<const AdPlacement&>& OnLoadSucceeded() { return onLoadSucceeded_; }
    virtual engine::Event<const ImpressionData&>& OnImpressionSuccess() {
        return onImpressionSuccess_;
    }
    // Loads and places a banner; the outcome arrives as OnLoadSucceeded or OnLoadFailed.
    virtual void Load(const AdPlacement& placement, BannerSize size, BannerPosition position) = 0;
    // Visible or invisible, without reloading.
    virtual void Show() = 0;
    virtual void Hide() = 0;

  protected:
    // Raised by the adapter itself; listeners subscribe through the accessors.
    engine::Event<const AdError&> onLoadFailed_;
    engine::Event<const AdPlacement&> onLoadSucceeded_;
    engine::Event<const ImpressionData&> onImpressionSuccess_;
};

class IInterstitialAdapter {
  public:
    virtual ~IInterstitialAdapter() = default;
    virtual engine::Event<>& OnLoadSucceeded() { return onLoadSucceeded_; }
    virtual engine::Event<const AdError&>& OnLoadFailed() { return onLoadFailed_; }
    virtual engine::Event<const AdError&>& OnShowFailed() { return onShowFailed_; }
    virtual engine::Event<const AdPlacement&>& OnShowSucceeded() { return onShowSucceeded_; }
    virtual engine::Event<const AdPlacement&>& OnClicked() { return onClicked_; }
    virtual engine::Event<>& OnClosed() { return onClosed_; }
    virtual engine::Event<const ImpressionData&>& OnImpressionSuccess() {
        return onImpressionSuccess_;
    }
    virtual bool IsReady() const = 0;
    virtual void Load() = 0;
    virtual void Show(const AdPlacement& placement) = 0;

  protected:
    // Raised by the adapter itself; listeners subscribe through the accessors.
    engine::Event<> onLoadSucceeded_;
    engine::Event<const AdError&> onLoadFailed_;
    engine::Event<const AdError&> onShowFailed_;
    engine::Event<const AdPlacement&> onShowSucceeded_;
    engine::Event<const AdPlacement&> onClicked_;
    engine::Event<> onClosed_;
    engine::Event<const ImpressionData&> onImpressionSuccess_;
};

class IRewardVideoAdapter {
  public:
    virtual ~IRewardVideoAdapter() = default;
    virtual engine::Event<>& OnLoadSucceeded() { return onLoadSucceeded_; }
    virtual engine::Event<const AdError&>& OnLoadFailed() { return onLoadFailed_; }
    virtual engine::Event<const AdError&>& OnShowFailed() { return onShowFailed_; }
    virtual engine::Event<>& OnVideoOpened() { return onVideoOpened_; }
    virtual engine::Event<>& OnVideoClosed() { return onVideoClosed_; }
    virtual engine::Event<>& OnVideoClicked() { return onVideoClicked_; }
    virtual engine::Event<const RewardData&>& OnRewarded() { return onRewarded_; }
    virtual engine::Event<const ImpressionData&>& OnImpressionSuccess() {
        return onImpressionSuccess_;
    }
    virtual bool IsReady() const = 0;
    virtual void Load() = 0;
    virtual void Show(const RewardData& rewardData) = 0;

  protected:
    // Raised by the adapter itself; listeners subscribe through the accessors.
    engine::Event<> onLoadSucceeded_;
    engine::Event<const AdError&> onLoadFailed_;
    engine::Event<const AdError&> onShowFailed_;
    engine::Event<> onVideoOpened_;
    engine::Event<> onVideoClosed_;
    engine::Event<> onVideoClicked_;
    engine::Event<const RewardData&> onRewarded_;
    engine::Event<const ImpressionData&> onImpressionSuccess_;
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
