#pragma once
// Analytic trackers. ReflectionTracker sends any described record: the text of its first
// property names the event, and every property whose text is not empty, the first included,
// becomes a text parameter named after the property, in declaration order.
#include <memory>

#include "services/analytics/AnalyticsCore.h"

namespace Tavrin::Analytics::Tracking::Trackers {

class ReflectionTracker : public IAnalyticTracker {
  public:
    explicit ReflectionTracker(std::shared_ptr<ITrackingProvider> trackingProvider)
        : trackingProvider(std::move(trackingProvider)) {}

    // Nothing happens while the provider is not ready. A record class without a description is
    // logged as an error and not sent.
    void LogEvent(const IEventData& e) override;
    // The event named by the first property's text, without parameters.
    void LogMachineLearningEvent(const IMachineLearningEventData& e) override;
    // The user property named by the first property's text, set to the second's text (the empty
    // text when the record has no second property or it has no value).
    void SetUserProperties(const IUserPropertyData& property) override;

  private:
    std::shared_ptr<ITrackingProvider> trackingProvider;
};

class NullTracker : public IAnalyticTracker {
  public:
    void LogEvent(const IEventData&) override {}
    void LogMachineLearningEvent(const IMachineLearningEventData&) override {}
    void SetUserProperties(const IUserPropertyData&) override {}
};

}  // namespace Tavrin::Analytics::Tracking::Trackers
