#pragma once
// Tracking providers: the one over the analytics service (engine::sdk::AnalyticsService) and the
// null provider, which is never ready.
#include <string>
#include <vector>

#include "engine/sdk/AnalyticsService.h"
#include "services/analytics/AnalyticsCore.h"

namespace Tavrin::Analytics::Tracking::Providers {

// A double rounded to 2 decimals, halves to the even neighbour, as the analytics parameters
// carry floats: 0.125 -> 0.12, 0.135f (0.13500000536...) -> 0.14. Values of 1e16 or more in
// size, and non-finite ones, are kept as they are.
double RoundToCents(double value);

class FirebaseEvent : public IEvent {
  public:
    explicit FirebaseEvent(std::string id) : id(std::move(id)) {}

    FirebaseEvent& AddStringParam(std::string_view name, std::string_view value) override;
    // The 32-bit value widened to 64 bits.
    FirebaseEvent& AddIntParam(std::string_view name, std::int32_t value) override;
    // The value widened to double and rounded with RoundToCents.
    FirebaseEvent& AddFloatParam(std::string_view name, float value) override;
    // Logs the event, with its parameters in the order added, through the analytics service.
    void Track() override;

  private:
    std::string id;
    std::vector<engine::sdk::AnalyticsParameter> parameters;
};

class FirebaseTrackingProvider : public ITrackingProvider {
  public:
    bool IsReady() const override { return true; }
    FirebaseTrackingProvider& SetUserId(std::string_view id) override;
    FirebaseTrackingProvider& SetUserProperty(std::string_view id, std::string_view value) override;
    std::unique_ptr<IEvent> NewEvent(std::string_view id) override;
};

class NullTrackingEvent : public IEvent {
  public:
    NullTrackingEvent& AddStringParam(std::string_view, std::string_view) override { return *this; }
    NullTrackingEvent& AddIntParam(std::string_view, std::int32_t) override { return *this; }
    NullTrackingEvent& AddFloatParam(std::string_view, float) override { return *this; }
    void Track() override {}
};

class NullTrackingProvider : public ITrackingProvider {
  public:
    bool IsReady() const override { return false; }
    NullTrackingProvider& SetUserId(std::string_view) override { return *this; }
    NullTrackingProvider& SetUserProperty(std::string_view, std::string_view) override {
        return *this;
    }
    std::unique_ptr<IEvent> NewEvent(std::string_view) override {
        return std::make_unique<NullTrackingEvent>();
    }
};

}  // namespace Tavrin::Analytics::Tracking::Providers
