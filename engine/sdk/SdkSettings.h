#pragma once
// Settings of the outside-service stand-ins, read from a JSON settings file (the examples are in
// content/settings/). Build secrets such as the mediation application key live only there.
//
// A malformed file, or a field of the wrong kind, is reported as one error naming the file, the
// JSON path and what was expected; the field keeps its default and the rest still loads. Every
// field is optional.
#include <cstdint>
#include <map>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/SdkCommon.h"

namespace engine::sdk {

struct SdkErrorSetting {
    int code = 0;
    std::string description;
};

struct RemoteConfigSettings {
    // The "server" values: a JSON object of key -> number, text or boolean. A relative path is
    // taken from the settings file's folder. Empty: the server defines no key.
    std::string serverFile;
    bool offline = false;  // every fetch then fails
    int setDefaultsLatencyFrames = 1;
    int fetchLatencyFrames = 30;
    int activateLatencyFrames = 2;
    std::string logFile = "remote-config.jsonl";
};

struct AnalyticsSettings {
    std::string logFile = "analytics.jsonl";
};

struct NotificationSettings {
    std::string scheduleFile = "notifications.json";
    std::string logFile = "notifications.jsonl";
    bool permissionGranted = true;  // the answer to a permission request
    int permissionLatencyFrames = 10;
    // The notification the application is taken to have been opened from, when it is one of
    // the displayed notifications kept in the schedule file.
    std::optional<int> openedById;
    double pollSeconds = 1.0;  // how often due notifications are looked for
};

struct MediationSettings {
    std::string appKey;  // the application key (9 hexadecimal digits); never logged in clear
    bool offline = false;
    int initLatencyFrames = 20;
    int loadLatencyFrames = 45;
    double showSeconds = 3.0;          // how long a full-screen advert stays up (real time)
    double rewardedRetrySeconds = 30;  // wait before the next automatic rewarded-video load
    double bannerFill = 1.0;           // chances that a load finds an advert, 0 to 1
    double interstitialFill = 1.0;
    double rewardedFill = 1.0;
    // Revenue per impression in USD; none: the network reports no revenue.
    std::optional<double> bannerRevenue = 0.0004;
    std::optional<double> interstitialRevenue = 0.012;
    std::optional<double> rewardedRevenue = 0.021;
    std::string network = "desktop";
    std::uint64_t seed = 1;
    SdkErrorSetting noFill{509, "No ads to show"};
    SdkErrorSetting noInternet{520, "No internet connection"};
    SdkErrorSetting showWhileShowing{1036, "Cannot show while another ad is showing"};
    SdkErrorSetting loadWhileShowing{1037, "Cannot load while another ad is showing"};
    SdkErrorSetting notInitialized{508, "The mediation SDK is not initialized"};
    std::string logFile = "mediation.jsonl";
};

// The app-open advert SDK: build data (the three advert unit ids, one per tier, and the
// publisher number they carry) and how the stand-in behaves.
struct AppOpenSettings {
    std::vector<std::string> unitIds;  // tier 1, 2, 3
    std::string publisher;             // the 16-digit publisher number; never logged in clear
    bool offline = false;              // every load then fails
    int initLatencyFrames = 5;
    int loadLatencyFrames = 30;
    double showSeconds = 3.0;  // how long the advert stays up (real time)
    double fill = 1.0;         // chance that a load finds an advert, per unit unless listed below
    std::map<std::string, double> unitFill;  // unit id -> chance
    std::int64_t paidValueMicros = 1500;     // revenue of one impression, in micros
    std::string paidCurrency = "USD";
    std::uint64_t seed = 7;
    std::string logFile = "app-open.jsonl";
};

// The attribution SDK: the developer key (build data, never logged in clear).
struct AttributionSettings {
    std::string devKey;
    std::string logFile = "attribution.jsonl";
};

struct NetworkSettings {
    // The address the reachability probe sends a plain GET to; empty: every check fails.
    std::string probeUrl = "http://example.com/";
    double probeTimeoutSeconds = 10.0;
};

struct SdkSettings {
    AppOpenSettings appOpen;
    AttributionSettings attribution;
    RemoteConfigSettings remoteConfig;
    AnalyticsSettings analytics;
    NotificationSettings notifications;
    MediationSettings mediation;
    NetworkSettings network;
    // The folder of the file the settings came from (relative paths are taken from it).
    std::string folder;

    // Reads a settings file; a missing or unreadable file gives the defaults, logged as an
    // error.
    static SdkSettings Load(const std::string& path);
    // Reads settings from parsed JSON; `source` names the file in error messages.
    static SdkSettings FromJson(const Json& json, std::string_view source, std::string folder = {});

    // The settings the running game was started with (the defaults until set).
    static const SdkSettings& Current();
    static void SetCurrent(SdkSettings settings);

    // `path` taken from `folder` when relative.
    std::string Resolve(const std::string& path) const;
};

}  // namespace engine::sdk
