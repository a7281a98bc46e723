/*
 * Holds the process-wide advert service and its two implementations, one that just records calls
 * and one that plays a network from settings. In the desktop one a load or show request is logged
 * at once, while its result comes from a queued action some frames or seconds later, which updates
 * the state and raises the event. Loads fail until Init has completed. A single overlay slot is
 * shared by interstitials and rewarded videos, so while one is open other shows and loads are
 * refused. Rewarded videos load themselves: after start-up, after a failure and after each one
 * closes.
 */
#include "engine/sdk/AdMediationService.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::sdk {

namespace {

// A function-local static is built on first use, so the service can be reached during the start-up
// of other translation units. The reference lets SetInstance replace the pointer in place.
std::shared_ptr<AdMediationService>& Slot() {
    static std::shared_ptr<AdMediationService> service;
    return service;
}

bool WellFormedKey(std::string_view key) {
    if (key.size() != 9)
        return false;
    for (char c : key) {
        // The cast is needed because isxdigit is undefined for negative values, which a plain char
        // may hold.
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0)
            return false;
    }
    return true;
}

// Shared by both implementations so that their LoadBanner log entries have the same form.
Json Banner(MediationBannerSize size, MediationBannerPosition position) {
    return Json{{"size", ToString(size)},
                {"position", position == MediationBannerPosition::Top ? "top" : "bottom"}};
}

MediationError ToError(const SdkErrorSetting& e) {
    return MediationError{e.code, e.description};
}

}  // namespace

const char* ToString(MediationBannerSize size) {
    switch (size) {
        case MediationBannerSize::Banner:
            return "banner";
        case MediationBannerSize::Large:
            return "large";
        case MediationBannerSize::Rectangle:
            return "rectangle";
        case MediationBannerSize::Smart:
            return "smart";
    }
    // Reached only by a value outside the enum, which is then named as a plain banner.
    return "banner";
}

// The reference does not keep the service alive. Code that must hold it across a SetInstance call
// should take SharedInstance instead.
AdMediationService& AdMediationService::Instance() {
    return *SharedInstance();
}

std::shared_ptr<AdMediationService> AdMediationService::SharedInstance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<RecordingAdMediation>();
    return slot;
}

// Passing null empties the slot, and the next access fills it with a new RecordingAdMediation.
void AdMediationService::SetInstance(std::shared_ptr<AdMediationService> service) {
    Slot() = std::move(service);
}

// ---- RecordingAdMediation -----------------------------------------------------------------

void RecordingAdMediation::Init(std::string_view appKey) {
    // Copied because the view need not outlive the call; the log entry gets the masked form.
    appKey_ = std::string(appKey);
    log_.Record("Init", Json{{"appKey", MaskSecret(appKey)}});
}
void RecordingAdMediation::SetNetworkStateTracking(bool on) {
    log_.Record("SetNetworkStateTracking", Json{{"on", on}});
}
void RecordingAdMediation::SetPaused(bool paused) {
    log_.Record("SetPaused", Json{{"paused", paused}});
}
void RecordingAdMediation::SetConsent(bool consent) {
    log_.Record("SetConsent", Json{{"consent", consent}});
}
void RecordingAdMediation::SetMetaData(std::string_view key, std::string_view value) {
    log_.Record("SetMetaData", Json{{"key", std::string(key)}, {"value", std::string(value)}});
}
void RecordingAdMediation::LoadBanner(MediationBannerSize size, MediationBannerPosition position) {
    log_.Record("LoadBanner", Banner(size, position));
}
void RecordingAdMediation::DisplayBanner() {
    log_.Record("DisplayBanner");
}
void RecordingAdMediation::HideBanner() {
    log_.Record("HideBanner");
}
void RecordingAdMediation::LoadInterstitial() {
    log_.Record("LoadInterstitial");
}
// Records the call but raises no event and leaves interstitialReady as the test set it.
void RecordingAdMediation::ShowInterstitial() {
    log_.Record("ShowInterstitial");
}
void RecordingAdMediation::ShowRewardedVideo() {
    log_.Record("ShowRewardedVideo");
}

// ---- DesktopAdMediation -------------------------------------------------------------------

DesktopAdMediation::DesktopAdMediation(const SdkSettings& settings)
    : settings_(settings.mediation),
      chance_(settings.mediation.seed),
      alive_(std::make_shared<DesktopAdMediation*>(this)) {
    // With no file name in the settings the log is not mirrored.
    if (!settings_.logFile.empty())
        log_.MirrorTo(DataFile(settings_.logFile), false);
}

// Dropping alive_ makes the weak pointer in each queued action expire, so actions that come due
// later do nothing.
DesktopAdMediation::~DesktopAdMediation() {
    alive_.reset();
}

// Captures a weak pointer to alive_ instead of `this`, since the service may be replaced and
// destroyed before the action runs. The shared cell holds just a raw pointer, so a queued action
// does not prolong the service's life.
void DesktopAdMediation::Later(int frames, std::function<void(DesktopAdMediation&)> action) {
    std::weak_ptr<DesktopAdMediation*> weak = alive_;
    PostAfterFrames(frames, [weak, action = std::move(action)] {
        if (auto alive = weak.lock())
            action(**alive);
    });
}

// The same guard as Later, but timed in real seconds; it drives the overlay's duration and the
// rewarded-video retry.
void DesktopAdMediation::LaterRealtime(double seconds,
                                       std::function<void(DesktopAdMediation&)> action) {
    std::weak_ptr<DesktopAdMediation*> weak = alive_;
    PostAfterRealtime(seconds, [weak, action = std::move(action)] {
        if (auto alive = weak.lock())
            action(**alive);
    });
}

// A malformed key is logged in masked form and nothing is queued, so initialized_ is not set and
// later loads fail with the notInitialized error. No exception or event tells the caller.
void DesktopAdMediation::Init(std::string_view appKey) {
    log_.Record("Init", Json{{"appKey", MaskSecret(appKey)}});
    if (!WellFormedKey(appKey)) {
        Log::Error(fmt::format(
            "Advert mediation: the application key {} is not 9 hexadecimal digits; adverts stay "
            "off (set mediation.appKey in the settings file)",
            MaskSecret(appKey)));
        return;
    }
    Later(settings_.initLatencyFrames, [](DesktopAdMediation& self) {
        // Set before the event, so that a handler already finds the service started.
        self.initialized_ = true;
        self.log_.Record("InitializationCompleted");
        self.InitializationCompleted.Raise();
        // The interface has no call to load a rewarded video, so the first load has to start here.
        self.LoadRewardedVideo();
    });
}

void DesktopAdMediation::SetNetworkStateTracking(bool on) {
    log_.Record("SetNetworkStateTracking", Json{{"on", on}});
}
void DesktopAdMediation::SetPaused(bool paused) {
    // Has no effect beyond the log entry: queued results and the overlay timer run on.
    log_.Record("SetPaused", Json{{"paused", paused}});
}
void DesktopAdMediation::SetConsent(bool consent) {
    log_.Record("SetConsent", Json{{"consent", consent}});
}
void DesktopAdMediation::SetMetaData(std::string_view key, std::string_view value) {
    log_.Record("SetMetaData", Json{{"key", std::string(key)}, {"value", std::string(value)}});
}

// The first match wins: not initialized, then offline, then an open overlay. Loads ask when their
// latency is over, not when requested, so an advert opened in between blocks them. A blocked load
// makes no roll on chance_ and so does not shift the outcomes of later ones.
std::optional<MediationError> DesktopAdMediation::LoadBlocker() const {
    if (!initialized_)
        return ToError(settings_.notInitialized);
    if (settings_.offline)
        return ToError(settings_.noInternet);
    if (overlay_)
        return ToError(settings_.loadWhileShowing);
    return std::nullopt;
}

void DesktopAdMediation::Impression(const char* adUnit, const std::optional<double>& revenue) {
    MediationImpression report{adUnit, settings_.network, revenue};
    Json fields{{"adUnit", report.adUnit}, {"adNetwork", report.adNetwork}};
    // Unknown revenue is logged as null, which keeps it apart from a revenue of 0.
    fields["revenue"] = revenue ? Json(*revenue) : Json(nullptr);
    log_.Record("Impression", fields);
    ImpressionSucceeded.Raise(report);
}

// The size goes into the log alone; the position is carried to the result. A failed load leaves a
// banner loaded earlier in place.
void DesktopAdMediation::LoadBanner(MediationBannerSize size, MediationBannerPosition position) {
    log_.Record("LoadBanner", Banner(size, position));
    Later(settings_.loadLatencyFrames, [position](DesktopAdMediation& self) {
        if (auto error = self.LoadBlocker()) {
            self.log_.Record("BannerLoadFailed", Json{{"code", error->code}});
            self.BannerLoadFailed.Raise(*error);
            return;
        }
        if (!self.chance_.Roll(self.settings_.bannerFill)) {
            MediationError error = ToError(self.settings_.noFill);
            self.log_.Record("BannerLoadFailed", Json{{"code", error.code}});
            self.BannerLoadFailed.Raise(error);
            return;
        }
        self.bannerLoaded_ = true;
        // Each newly loaded banner earns its own impression, even if the one before was already
        // counted.
        self.bannerImpressed_ = false;
        self.bannerPosition_ = position;
        self.log_.Record("BannerLoaded");
        self.BannerLoaded.Raise();
        // Checked again after the event because a BannerLoaded handler may have called
        // DisplayBanner, which claims the impression itself, or HideBanner, which puts it off.
        // bannerShown_ starts true, so a banner shows on loading without DisplayBanner.
        if (self.bannerShown_ && !self.bannerImpressed_) {
            self.bannerImpressed_ = true;
            self.Impression("banner", self.settings_.bannerRevenue);
        }
    });
}

void DesktopAdMediation::DisplayBanner() {
    log_.Record("DisplayBanner");
    bannerShown_ = true;
    if (bannerLoaded_ && !bannerImpressed_) {
        // Set now rather than in the queued action, so that two calls in one frame report one
        // impression. Hiding and displaying the same banner again reports none.
        bannerImpressed_ = true;
        Later(1, [](DesktopAdMediation& self) {
            self.Impression("banner", self.settings_.bannerRevenue);
        });
    }
}

// The banner stays loaded, so DisplayBanner brings it back without another load.
void DesktopAdMediation::HideBanner() {
    log_.Record("HideBanner");
    bannerShown_ = false;
}

std::optional<MediationBannerPosition> DesktopAdMediation::bannerPosition() const {
    return bannerVisible() ? bannerPosition_ : std::nullopt;
}

void DesktopAdMediation::LoadInterstitial() {
    log_.Record("LoadInterstitial");
    Later(settings_.loadLatencyFrames, [](DesktopAdMediation& self) {
        std::optional<MediationError> error = self.LoadBlocker();
        // The roll is skipped when an error is already known. A failure does not clear
        // interstitialReady_, so an advert loaded earlier can still be shown.
        if (!error && !self.chance_.Roll(self.settings_.interstitialFill)) {
            error = ToError(self.settings_.noFill);
        }
        if (error) {
            self.log_.Record("InterstitialLoadFailed", Json{{"code", error->code}});
            self.InterstitialLoadFailed.Raise(*error);
            return;
        }
        // Set before the event, so a handler may call ShowInterstitial straight away.
        self.interstitialReady_ = true;
        self.log_.Record("InterstitialReady");
        self.InterstitialReady.Raise();
    });
}

// Decides at once from the current state but reports through events a frame later, so callers are
// not re-entered from inside their own call.
void DesktopAdMediation::ShowInterstitial() {
    log_.Record("ShowInterstitial");
    std::optional<MediationError> error;
    if (overlay_) {
        error = ToError(settings_.showWhileShowing);
    } else if (!interstitialReady_) {
        error = ToError(settings_.noFill);
    }
    if (error) {
        // The error is copied into the action, as the local one is gone when it runs.
        Later(1, [error = *error](DesktopAdMediation& self) {
            self.log_.Record("InterstitialShowFailed", Json{{"code", error.code}});
            self.InterstitialShowFailed.Raise(error);
        });
        return;
    }
    // One load pays for one show. The overlay opens in this call, so a second show in the same
    // frame already gets the showWhileShowing error.
    interstitialReady_ = false;
    OpenOverlay(OverlayKind::Interstitial);
    Later(1, [](DesktopAdMediation& self) {
        self.log_.Record("InterstitialShowSucceeded");
        self.InterstitialShowSucceeded.Raise();
        self.Impression("interstitial", self.settings_.interstitialRevenue);
    });
}

// Does nothing while a video is available or loading, so the calls from Init, the retry and
// EndOverlay cannot pile up loads.
void DesktopAdMediation::LoadRewardedVideo() {
    if (rewardedAvailable_ || rewardedLoading_)
        return;
    rewardedLoading_ = true;
    Later(settings_.loadLatencyFrames, [](DesktopAdMediation& self) {
        // Cleared first, or the retry queued below would be turned away by the guard above. A
        // failed load raises no event; it just waits and tries again.
        self.rewardedLoading_ = false;
        if (self.LoadBlocker() || !self.chance_.Roll(self.settings_.rewardedFill)) {
            // Tries again by itself later, as the SDK does.
            self.LaterRealtime(self.settings_.rewardedRetrySeconds,
                               [](DesktopAdMediation& again) { again.LoadRewardedVideo(); });
            return;
        }
        self.rewardedAvailable_ = true;
        self.log_.Record("RewardedVideoAvailabilityChanged", Json{{"available", true}});
        self.RewardedVideoAvailabilityChanged.Raise(true);
    });
}

void DesktopAdMediation::ShowRewardedVideo() {
    log_.Record("ShowRewardedVideo");
    std::optional<MediationError> error;
    if (overlay_) {
        error = ToError(settings_.showWhileShowing);
    } else if (!rewardedAvailable_) {
        error = ToError(settings_.noFill);
    }
    if (error) {
        Later(1, [error = *error](DesktopAdMediation& self) {
            self.log_.Record("RewardedVideoShowFailed", Json{{"code", error.code}});
            self.RewardedVideoShowFailed.Raise(error);
        });
        return;
    }
    // IsRewardedVideoAvailable answers false from here on, while the matching event follows a
    // frame later, after RewardedVideoOpened.
    rewardedAvailable_ = false;
    OpenOverlay(OverlayKind::RewardedVideo);
    Later(1, [](DesktopAdMediation& self) {
        self.log_.Record("RewardedVideoOpened");
        self.RewardedVideoOpened.Raise();
        self.RewardedVideoAvailabilityChanged.Raise(false);
        self.Impression("rewarded_video", self.settings_.rewardedRevenue);
    });
}

void DesktopAdMediation::OpenOverlay(OverlayKind kind) {
    overlay_ = kind;
    overlayStart_ = Time::realtimeSinceStartup();
    // Ties the timer to this overlay. The first opens as generation 1, closing it early makes 2
    // and the next opens as 3, so the first timer, still holding 1, cannot close the second
    // advert.
    const std::uint64_t generation = ++overlayGeneration_;
    LaterRealtime(settings_.showSeconds, [generation](DesktopAdMediation& self) {
        if (self.overlay_ && self.overlayGeneration_ == generation)
            self.EndOverlay(true);
    });
}

// Common end for the timer, which passes true, and the player's early close, which passes false.
// The flag matters for rewarded videos alone.
void DesktopAdMediation::EndOverlay(bool completed) {
    if (!overlay_)
        return;
    OverlayKind kind = *overlay_;
    // Emptied before any event is raised, so a handler can open the next advert; the kind is
    // copied first because it is lost here.
    overlay_.reset();
    ++overlayGeneration_;
    if (kind == OverlayKind::Interstitial) {
        log_.Record("InterstitialClosed");
        InterstitialClosed.Raise();
        return;
    }
    if (completed) {
        MediationPlacement placement{"DefaultRewardedVideo", "Reward", 1};
        log_.Record("RewardedVideoRewarded");
        // The reward comes before the close event, so a handler of RewardedVideoClosed can already
        // tell whether it was earned.
        RewardedVideoRewarded.Raise(placement);
    }
    log_.Record("RewardedVideoClosed");
    RewardedVideoClosed.Raise();
    LoadRewardedVideo();
}

std::optional<DesktopAdMediation::Overlay> DesktopAdMediation::overlay() const {
    if (!overlay_)
        return std::nullopt;
    // With showSeconds 5 and a start at 10, time 12 leaves 3. The clamp below covers the moment
    // when the time is up but the timer has not run yet.
    double left = settings_.showSeconds - (Time::realtimeSinceStartup() - overlayStart_);
    return Overlay{*overlay_, left > 0.0 ? left : 0.0};
}

// A click is reported and the overlay stays open, its timer unchanged.
void DesktopAdMediation::ClickOverlay() {
    if (!overlay_)
        return;
    log_.Record("Clicked");
    if (*overlay_ == OverlayKind::Interstitial) {
        InterstitialClicked.Raise();
    } else {
        RewardedVideoClicked.Raise(MediationPlacement{"DefaultRewardedVideo", "Reward", 1});
    }
}

// The ClosedByPlayer entry comes before the usual close entry and tells an early close from a
// timed one in the log.
void DesktopAdMediation::CloseOverlay() {
    if (!overlay_)
        return;
    log_.Record("ClosedByPlayer");
    EndOverlay(false);
}

}  // namespace engine::sdk
