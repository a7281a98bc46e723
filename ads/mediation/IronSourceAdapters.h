#pragma once
// The advert abstraction over the advert-mediation SDK (engine::sdk::AdMediationService): the
// root adapter and one adapter per format, which turn the SDK's calls and global events into
// the operations and events of their format interface. Every event reports the placement (or
// reward) remembered from the last Load (banner) or Show (interstitial, rewarded video),
// whatever the SDK says.
//
// The format adapters subscribe to the SDK's global events when made and take their handlers
// off again when destroyed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/core/AdAdapters.h"
#include "engine/sdk/AdMediationService.h"

namespace Tavrin::Ads::Adapters::IronSources {

namespace sdk = engine::sdk;

class IronSourceUtils {
  public:
    // The SDK's numeric error as an AdError for `placement`: the listed codes keep the SDK's
    // description; any other is Unexpected with "Unexpected error".
    static AdError ParseErrorCode(const AdPlacement& placement, const sdk::MediationError& error);
    static sdk::MediationBannerSize ConvertBannerSize(BannerSize size);
    static sdk::MediationBannerPosition ConvertBannerPosition(BannerPosition position);
    // "banner", "interstitial", "rewarded_video" by exact comparison; else Unidentified.
    static AdFormat ParseAdFormat(std::string_view id);
    // Platform IronSource, currency "USD", revenue -1 when the report has none.
    static ImpressionData GetImpressionData(const sdk::MediationImpression& impression);
};

class IronSourceAdapter : public IAdAdapter {
  public:
    explicit IronSourceAdapter(std::string appId);

    std::shared_ptr<IBannerAdapter> Banner() const override { return banner_; }
    std::shared_ptr<IInterstitialAdapter> Interstitial() const override { return interstitial_; }
    std::shared_ptr<IRewardVideoAdapter> RewardVideo() const override { return rewardVideo_; }
    // Starts the SDK with the key, switches network-state tracking on and calls
    // onComplete(true) at once, without waiting for the SDK to finish starting.
    void Initialize(std::function<void(bool)> onComplete) override;
    void SetPause(bool pause) override;
    void SetBanner(std::shared_ptr<IBannerAdapter> bannerAdapter) override;
    void SetInterstitial(std::shared_ptr<IInterstitialAdapter> interstitialAdapter) override;
    void SetRewardVideo(std::shared_ptr<IRewardVideoAdapter> rewardVideoAdapter) override;

    void SetGDPRConsent(bool consent);
    // The SDK metadata "do_not_sell": "true" when set, else "false".
    void SetCCPACompliance(bool compliance);

  private:
    std::string appId;
    std::shared_ptr<sdk::AdMediationService> sdk_;
    std::shared_ptr<IBannerAdapter> banner_;
    std::shared_ptr<IInterstitialAdapter> interstitial_;
    std::shared_ptr<IRewardVideoAdapter> rewardVideo_;
};

class IronSourceBanner : public IBannerAdapter {
  public:
    IronSourceBanner();
    ~IronSourceBanner() override;
    IronSourceBanner(const IronSourceBanner&) = delete;
    IronSourceBanner& operator=(const IronSourceBanner&) = delete;

    void Load(const AdPlacement& placement, BannerSize size, BannerPosition position) override;
    void Show() override;
    void Hide() override;

  private:
    std::shared_ptr<sdk::AdMediationService> sdk_;
    AdPlacement lastKnownPlacement;
    engine::Subscription subscriptions_[3];
};

class IronSourceInterstitial : public IInterstitialAdapter {
  public:
    IronSourceInterstitial();
    ~IronSourceInterstitial() override;
    IronSourceInterstitial(const IronSourceInterstitial&) = delete;
    IronSourceInterstitial& operator=(const IronSourceInterstitial&) = delete;

    bool IsReady() const override;
    void Load() override;
    void Show(const AdPlacement& placement) override;

  private:
    std::shared_ptr<sdk::AdMediationService> sdk_;
    AdPlacement lastKnownPlacement;
    engine::Subscription subscriptions_[7];
};

class IronSourceRewardVideo : public IRewardVideoAdapter {
  public:
    IronSourceRewardVideo();
    ~IronSourceRewardVideo() override;
    IronSourceRewardVideo(const IronSourceRewardVideo&) = delete;
    IronSourceRewardVideo& operator=(const IronSourceRewardVideo&) = delete;

    bool IsReady() const override;
    // Does nothing: the SDK loads rewarded videos by itself and reports their availability.
    void Load() override {}
    void Show(const RewardData& rewardData) override;

  private:
    std::shared_ptr<sdk::AdMediationService> sdk_;
    RewardData lastKnownReward;
    engine::Subscription subscriptions_[8];
};

}  // namespace Tavrin::Ads::Adapters::IronSources
