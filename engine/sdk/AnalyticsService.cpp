/*
 * Takes analytics calls and writes each one to a call log, with an in-memory copy for inspection.
 * Callers reach the shared service through one slot, which fills itself with a RecordingAnalytics
 * when empty. DesktopAnalytics reuses the same recording code and differs only in how its
 * constructor sets it up.
 */
#include "engine/sdk/AnalyticsService.h"

namespace engine::sdk {

namespace {

std::shared_ptr<AnalyticsService>& Slot() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}

Json ToJson(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return *whole;
    return std::get<double>(value);
}

}  // namespace

// The reference is good while the slot or another owner holds the service; hold SharedInstance()
// instead to keep it across a SetInstance().
AnalyticsService& AnalyticsService::Instance() {
    return *SharedInstance();
}

std::shared_ptr<AnalyticsService> AnalyticsService::SharedInstance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<RecordingAnalytics>();
    return slot;
}

void AnalyticsService::SetInstance(std::shared_ptr<AnalyticsService> service) {
    Slot() = std::move(service);
}

void RecordingAnalytics::LogEvent(std::string_view name,
                                  std::vector<AnalyticsParameter> parameters) {
    // An ordered object: the parameters read in the order given.
    Json params = Json::object();
    // Two parameters with one name leave only the last value in the log, while events_ keeps both.
    for (const auto& p : parameters)
        params[p.name] = ToJson(p.value);
    log_.Record("LogEvent", Json{{"name", std::string(name)}, {"parameters", params}});
    // The move comes last because the log entry reads the parameters first. Only the event list
    // obeys keep_; the user id and properties are stored either way.
    if (keep_)
        events_.push_back(AnalyticsEvent{std::string(name), std::move(parameters)});
}

void RecordingAnalytics::SetUserId(std::string_view id) {
    log_.Record("SetUserId", Json{{"id", std::string(id)}});
    userId_ = std::string(id);
}

void RecordingAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    log_.Record("SetUserProperty",
                Json{{"name", std::string(name)}, {"value", std::string(value)}});
    properties_[std::string(name)] = std::string(value);
}

void RecordingAnalytics::Clear() {
    log_.Clear();
    events_.clear();
    userId_.reset();
    properties_.clear();
}

DesktopAnalytics::DesktopAnalytics(const SdkSettings& settings) {
    keep_ = false;
    log_.MirrorTo(DataFile(settings.analytics.logFile.empty() ? "analytics.jsonl"
                                                              : settings.analytics.logFile),
                  false);
}

}  // namespace engine::sdk
