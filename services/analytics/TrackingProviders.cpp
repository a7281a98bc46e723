/*
 * Passes events and user data to the shared analytics service, which is looked up at each call. An
 * event collects its parameters itself and hands them to the service on Track.
 */
#include "services/analytics/TrackingProviders.h"

#include <cmath>

namespace Tavrin::Analytics::Tracking::Providers {

namespace {
engine::sdk::AnalyticsService& Client() {
    return engine::sdk::AnalyticsService::Instance();
}
}  // namespace

double RoundToCents(double value) {
    // From 2^53, about 9.0e15, doubles have no fraction left, so this exit loses nothing; it also
    // keeps the multiplication from overflowing.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return value;
    const double scaled = value * 100.0;
    double whole = std::floor(scaled);
    const double rest = scaled - whole;
    // floor goes down for negatives too: -0.125 gives scaled -12.5, whole -13 and rest 0.5.
    // fmod(-13, 2) is -1, hence the test against 0 and not 1; whole becomes -12 and the result
    // -0.12.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole / 100.0;
}

FirebaseEvent& FirebaseEvent::AddStringParam(std::string_view name, std::string_view value) {
    parameters.push_back({std::string(name), std::string(value)});
    return *this;
}

FirebaseEvent& FirebaseEvent::AddIntParam(std::string_view name, std::int32_t value) {
    parameters.push_back({std::string(name), static_cast<std::int64_t>(value)});
    return *this;
}

FirebaseEvent& FirebaseEvent::AddFloatParam(std::string_view name, float value) {
    parameters.push_back({std::string(name), RoundToCents(static_cast<double>(value))});
    return *this;
}

void FirebaseEvent::Track() {
    // The list is not cleared here, so a second Track logs the event again.
    Client().LogEvent(id, parameters);
}

FirebaseTrackingProvider& FirebaseTrackingProvider::SetUserId(std::string_view id) {
    Client().SetUserId(id);
    return *this;
}

FirebaseTrackingProvider& FirebaseTrackingProvider::SetUserProperty(std::string_view id,
                                                                    std::string_view value) {
    Client().SetUserProperty(id, value);
    return *this;
}

std::unique_ptr<IEvent> FirebaseTrackingProvider::NewEvent(std::string_view id) {
    return std::make_unique<FirebaseEvent>(std::string(id));
}

}  // namespace Tavrin::Analytics::Tracking::Providers
