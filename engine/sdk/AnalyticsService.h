#pragma once
// Stand-in for the analytics service's client: events with named text, integer or
// floating-point parameters, the user id and user properties.
//
// RecordingAnalytics keeps everything it receives (tests); DesktopAnalytics also appends one
// JSON line per call to analytics.jsonl in the data directory. The game reaches the client in
// use through AnalyticsService::Instance().
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order given
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    // The client in use: the one set last, else a RecordingAnalytics made on first use.
    static AnalyticsService& Instance();
    static std::shared_ptr<AnalyticsService> SharedInstance();
    static void SetInstance(std::shared_ptr<AnalyticsService> service);
};

class RecordingAnalytics : public AnalyticsService {
  public:
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override;
    void SetUserId(std::string_view id) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    const std::optional<std::string>& userId() const { return userId_; }
    const std::map<std::string, std::string>& userProperties() const { return properties_; }
    const CallLog& log() const { return log_; }
    void Clear();

  protected:
    CallLog log_;
    bool keep_ = true;

  private:
    std::vector<AnalyticsEvent> events_;
    std::optional<std::string> userId_;
    std::map<std::string, std::string> properties_;
};

class DesktopAnalytics : public RecordingAnalytics {
  public:
    // Appends to settings.analytics.logFile in the data directory; keeps nothing in memory.
    explicit DesktopAnalytics(const SdkSettings& settings);
};

}  // namespace engine::sdk
