#pragma once
// Stand-in for the platform's app-open advert SDK: initialised once, it loads one full-screen
// advert per request for an advert unit, with latency and fill from the settings (per unit when
// listed), and a loaded advert shows as a full-screen overlay that closes after `showSeconds` of
// real time (or when a window host closes it). Every answer and event goes through the
// main-thread queue, never inside the call that asked. Calls are recorded (`log()`) and, for the
// desktop run, mirrored to a JSON-lines file; the publisher number never appears in clear.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

struct AppOpenAdError {
    int code = 0;
    std::string message;
};

// Revenue of one impression.
struct AppOpenAdValue {
    std::string currencyCode;
    std::int64_t value = 0;  // micros
};

enum class AppOpenOrientation { Portrait, Landscape };

class AppOpenAdService;

// One loaded advert. Its events are raised on the main thread.
class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
  public:
    explicit AppOpenAd(std::string unitId) : unitId_(std::move(unitId)) {}
    const std::string& unitId() const { return unitId_; }
    bool shown() const { return shown_; }

    // Shows it as a full-screen overlay through the SDK in use; a second show, or a show while another app-open
    // advert is up, fails (OnAdFailedToPresentFullScreenContent).
    void Show();

    Event<> OnAdDidDismissFullScreenContent;
    Event<const AppOpenAdError&> OnAdFailedToPresentFullScreenContent;
    Event<> OnAdDidPresentFullScreenContent;
    Event<> OnAdDidRecordImpression;
    Event<const AppOpenAdValue&> OnPaidEvent;

  private:
    friend class AppOpenAdService;
    std::string unitId_;
    bool shown_ = false;
};

class AppOpenAdService {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AppOpenAdError>)>;

    explicit AppOpenAdService(AppOpenSettings settings = {}, bool mirrorToFile = false);
    ~AppOpenAdService();

    // Calls back once, `initLatencyFrames` later.
    void Initialize(std::function<void()> onComplete);
    // One advert for the unit, or an error, `loadLatencyFrames` later.
    void Load(std::string_view unitId, AppOpenOrientation orientation, LoadCallback callback);

    // The advert on screen, if any; a window host may end it early.
    std::shared_ptr<AppOpenAd> overlay() const { return overlay_; }
    void CloseOverlay();

    AppOpenSettings& settings() { return settings_; }
    const CallLog& log() const { return log_; }

    // The SDK in use: the one set last, else an in-memory one with default settings.
    static AppOpenAdService& Instance();
    static std::shared_ptr<AppOpenAdService> SharedInstance();
    static void SetInstance(std::shared_ptr<AppOpenAdService> service);

  private:
    friend class AppOpenAd;
    void ShowAd(const std::shared_ptr<AppOpenAd>& ad);
    void EndOverlay(std::uint64_t generation);

    AppOpenSettings settings_;
    CallLog log_;
    Chance chance_;
    std::shared_ptr<AppOpenAdService*> alive_;
    std::shared_ptr<AppOpenAd> overlay_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine::sdk
