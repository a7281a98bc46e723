#pragma once
// Stand-ins for a format without a network, and the root adapter of debug builds. The null
// adapters accept every call and do nothing; they keep the listeners added to their events and
// never call them.
#include <functional>
#include <memory>

#include "ads/core/AdAdapters.h"

namespace Tavrin::Ads::Adapters {

class NullBannerAdapter : public IBannerAdapter {
  public:
    // The one shared instance, made on first use.
    static const std::shared_ptr<NullBannerAdapter>& Instance();

    engine::Event<const AdError&>& OnLoadFailed() override { return onLoadFailed_; }
    engine::Event<const AdPlacement&>& OnLoadSucceeded() override { return onLoadSucceeded_; }
    engine::Event<const ImpressionData&>& OnImpressionSuccess() override {
        return onImpressionSuccess_;
    }
    void Load(const AdPlacement&, BannerSize, BannerPosition) override {}
    void Show() override {}
    void Hide() override {}

  private:
    engine::Event<const AdError&> onLoadFailed_;
    engine::Event<const AdPlacement&> onLoadSucceeded_;
    engine::Event<const ImpressionData&> onImpressionSuccess_;
};

class NullInterstitialAdapter : public IInterstitialAdapter {
  public:
    static const std::shared_ptr<NullInterstitialAdapter>& Instance();

    engine::Event<>& OnLoadSucceeded() override { return onLoadSucceeded_; }
    engine::Event<const AdError&>& OnLoadFailed() override { return onLoadFailed_; }
    engine::Event<const AdError&>& OnShowFailed() override { return onShowFailed_; }
    engine::Event<const AdPlacement&>& OnShowSucceeded() override { return onShowSucceeded_; }
    engine::Event<const AdPlacement&>& OnClicked() override { return onClicked_; }
    engine::Event<>& OnClosed() override { return onClosed_; }
    engine::Event<const ImpressionData&>& OnImpressionSuccess() override {
        return onImpressionSuccess_;
    }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool ready) { isReady_ = ready; }
    void Load() override {}
    void Show(const AdPlacement&) override {}

  private:
    engine::Event<> onLoadSucceeded_;
    engine::Event<const AdError&> onLoadFailed_;
    engine::Event<const AdError&> onShowFailed_;
    engine::Event<const AdPlacement&> onShowSucceeded_;
    engine::Event<const AdPlacement&> onClicked_;
    engine::Event<> onClosed_;
    engine::Event<const ImpressionData&> onImpressionSuccess_;
    bool isReady_ = false;
};

class NullRewardVideoAdapter : public IRewardVideoAdapter {
  public:
    static const std::shared_ptr<NullRewardVideoAdapter>& Instance();

    engine::Event<>& OnLoadSucceeded() override { return onLoadSucceeded_; }
    engine::Event<const AdError&>& OnLoadFailed() override { return onLoadFailed_; }
    engine::Event<const AdError&>& OnShowFailed() override { return onShowFailed_; }
    engine::Event<>& OnVideoOpened() override { return onVideoOpened_; }
    engine::Event<>& OnVideoClosed() override { return onVideoClosed_; }
    engine::Event<>& OnVideoClicked() override { return onVideoClicked_; }
    engine::Event<const RewardData&>& OnRewarded() override { return onRewarded_; }
    engine::Event<const ImpressionData&>& OnImpressionSuccess() override {
        return onImpressionSuccess_;
    }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool ready) { isReady_ = ready; }
    void Load() override {}
    void Show(const RewardData&) override {}

  private:
    engine::Event<> onLoadSucceeded_;
    engine::Event<const AdError&> onLoadFailed_;
    engine::Event<const AdError&> onShowFailed_;
    engine::Event<> onVideoOpened_;
    engine::Event<> onVideoClosed_;
    engine::Event<> onVideoClicked_;
    engine::Event<const RewardData&> onRewarded_;
    engine::Event<const ImpressionData&> onImpressionSuccess_;
    bool isReady_ = false;
};

// The root adapter of debug builds: starts at once, and holds the shared null adapters until
// others are set.
class DebugAdAdapter : public IAdAdapter {
  public:
    std::shared_ptr<IBannerAdapter> Banner() const override { return banner_; }
    std::shared_ptr<IInterstitialAdapter> Interstitial() const override { return interstitial_; }
    std::shared_ptr<IRewardVideoAdapter> RewardVideo() const override { return rewardVideo_; }
    // Calls onComplete(true) at once, when given.
    void Initialize(std::function<void(bool)> onComplete) override;
    void SetPause(bool) override {}
    void SetBanner(std::shared_ptr<IBannerAdapter> bannerAdapter) override;
    void SetInterstitial(std::shared_ptr<IInterstitialAdapter> interstitialAdapter) override;
    void SetRewardVideo(std::shared_ptr<IRewardVideoAdapter> rewardVideoAdapter) override;

  private:
    std::shared_ptr<IBannerAdapter> banner_ = NullBannerAdapter::Instance();
    std::shared_ptr<IInterstitialAdapter> interstitial_ = NullInterstitialAdapter::Instance();
    std::shared_ptr<IRewardVideoAdapter> rewardVideo_ = NullRewardVideoAdapter::Instance();
};

}  // namespace Tavrin::Ads::Adapters
