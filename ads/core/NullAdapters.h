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

    void Load(const AdPlacement&, BannerSize, BannerPosition) override {}
    void Show() override {}
    void Hide() override {}
};

class NullInterstitialAdapter : public IInterstitialAdapter {
  public:
    static const std::shared_ptr<NullInterstitialAdapter>& Instance();

    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool ready) { isReady_ = ready; }
    void Load() override {}
    void Show(const AdPlacement&) override {}

  private:
    bool isReady_ = false;
};

class NullRewardVideoAdapter : public IRewardVideoAdapter {
  public:
    static const std::shared_ptr<NullRewardVideoAdapter>& Instance();

    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool ready) { isReady_ = ready; }
    void Load() override {}
    void Show(const RewardData&) override {}

  private:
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
