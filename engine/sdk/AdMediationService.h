#pragma once
// Stand-in for the advert-mediation SDK: one global agent, started with the application's key,
// that loads and shows banner, interstitial and rewarded-video adverts and reports everything
// through its global events, on the main thread.
//
// RecordingAdMediation records the calls and answers the readiness questions from flags; the
// test raises the events itself. DesktopAdMediation behaves like a live network from the
// settings (fill rate, load latency, show duration, error codes, revenue): a shown advert is a
// full-screen overlay (`overlay()`) that a window host may draw and close; headless, it closes
// after its duration. The game reaches the SDK in use through AdMediationService::Instance().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

enum class MediationBannerSize { Banner, Large, Rectangle, Smart };
enum class MediationBannerPosition : int { Top = 1, Bottom = 2 };

const char* ToString(MediationBannerSize size);

struct MediationError {
    int code = 0;
    std::string description;
};

// The SDK's placement report (placement name and the reward it grants).
struct MediationPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// An impression report: the advert unit ("banner", "interstitial", "rewarded_video"), the
// network that served it and the revenue in USD when the network told it.
struct MediationImpression {
    std::string adUnit;
    std::string adNetwork;
    std::optional<double> revenue;
};

class AdMediationService {
  public:
    virtual ~AdMediationService() = default;

    virtual void Init(std::string_view appKey) = 0;
    virtual void SetNetworkStateTracking(bool on) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(std::string_view key, std::string_view value) = 0;

    virtual void LoadBanner(MediationBannerSize size, MediationBannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // Global events, raised on the main thread.
    Event<> InitializationCompleted;
    Event<> BannerLoaded;
    Event<const MediationError&> BannerLoadFailed;
    Event<> InterstitialReady;
    Event<const MediationError&> InterstitialLoadFailed;
    Event<> InterstitialShowSucceeded;
    Event<const MediationError&> InterstitialShowFailed;
    Event<> InterstitialClosed;
    Event<> InterstitialClicked;
    Event<> RewardedVideoOpened;
    Event<> RewardedVideoClosed;
    Event<const MediationPlacement&> RewardedVideoRewarded;
    Event<const MediationError&> RewardedVideoShowFailed;
    Event<const MediationPlacement&> RewardedVideoClicked;
    Event<bool> RewardedVideoAvailabilityChanged;
    // The rewarded-video load failure of the SDK's demand-only mode (instance id, error).
    Event<const std::string&, const MediationError&> RewardedVideoDemandOnlyLoadFailed;
    Event<const MediationImpression&> ImpressionSucceeded;

    // The SDK in use: the one set last, else a RecordingAdMediation made on first use.
    static AdMediationService& Instance();
    static std::shared_ptr<AdMediationService> SharedInstance();
    static void SetInstance(std::shared_ptr<AdMediationService> service);
};

class RecordingAdMediation : public AdMediationService {
  public:
    void Init(std::string_view appKey) override;
    void SetNetworkStateTracking(bool on) override;
    void SetPaused(bool paused) override;
    void SetConsent(bool consent) override;
    void SetMetaData(std::string_view key, std::string_view value) override;
    void LoadBanner(MediationBannerSize size, MediationBannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return rewardedVideoAvailable; }
    void ShowRewardedVideo() override;

    // What the readiness questions answer.
    bool interstitialReady = false;
    bool rewardedVideoAvailable = false;

    // Every call in order; the application key appears masked.
    const CallLog& log() const { return log_; }
    // The key the SDK was started with (kept for tests, never logged).
    const std::string& appKey() const { return appKey_; }

  private:
    CallLog log_;
    std::string appKey_;
};

class DesktopAdMediation : public AdMediationService {
  public:
    enum class OverlayKind { Interstitial, RewardedVideo };
    struct Overlay {
        OverlayKind kind;
        double remainingSeconds;  // until it closes by itself
    };

    explicit DesktopAdMediation(const SdkSettings& settings);
    ~DesktopAdMediation() override;

    void Init(std::string_view appKey) override;
    void SetNetworkStateTracking(bool on) override;
    void SetPaused(bool paused) override;
    void SetConsent(bool consent) override;
    void SetMetaData(std::string_view key, std::string_view value) override;
    void LoadBanner(MediationBannerSize size, MediationBannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;

    // For a window host: the full-screen advert showing now, the banner on screen.
    std::optional<Overlay> overlay() const;
    bool bannerVisible() const { return bannerLoaded_ && bannerShown_; }
    std::optional<MediationBannerPosition> bannerPosition() const;
    // The player taps the advert, or closes it before its time (a rewarded video closed early
    // grants nothing).
    void ClickOverlay();
    void CloseOverlay();

    const CallLog& log() const { return log_; }

  private:
    // Runs `action` later unless this SDK is gone by then.
    void Later(int frames, std::function<void(DesktopAdMediation&)> action);
    void LaterRealtime(double seconds, std::function<void(DesktopAdMediation&)> action);
    // The error a load gets now, when it cannot succeed whatever the fill.
    std::optional<MediationError> LoadBlocker() const;
    void LoadRewardedVideo();
    void Impression(const char* adUnit, const std::optional<double>& revenue);
    void OpenOverlay(OverlayKind kind);
    void EndOverlay(bool completed);

    MediationSettings settings_;
    CallLog log_;
    Chance chance_;
    std::shared_ptr<DesktopAdMediation*> alive_;
    bool initialized_ = false;
    bool bannerLoaded_ = false;
    bool bannerShown_ = true;
    bool bannerImpressed_ = false;
    std::optional<MediationBannerPosition> bannerPosition_;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    bool rewardedLoading_ = false;
    std::optional<OverlayKind> overlay_;
    double overlayStart_ = 0.0;
    std::uint64_t overlayGeneration_ = 0;
};

}  // namespace engine::sdk
