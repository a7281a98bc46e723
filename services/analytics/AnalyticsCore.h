#pragma once
// Analytics: event records handed to a tracker, which sends them through a tracking provider.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tavrin::Analytics::Tracking {

// Marker bases of the three record kinds. A record is a small value class described with
// TB_RECORD (engine/reflect): its fields, in declaration order, are its properties.
class IEventData {
  public:
    virtual ~IEventData() = default;
};
class IMachineLearningEventData {
  public:
    virtual ~IMachineLearningEventData() = default;
};
class IUserPropertyData {
  public:
    virtual ~IUserPropertyData() = default;
};

class IAnalyticTracker {
  public:
    virtual ~IAnalyticTracker() = default;
    virtual void LogEvent(const IEventData& e) = 0;
    virtual void LogMachineLearningEvent(const IMachineLearningEventData& e) = 0;
    virtual void SetUserProperties(const IUserPropertyData& property) = 0;
};

class IEvent {
  public:
    virtual ~IEvent() = default;
    virtual IEvent& AddStringParam(std::string_view name, std::string_view value) = 0;
    virtual IEvent& AddIntParam(std::string_view name, std::int32_t value) = 0;
    virtual IEvent& AddFloatParam(std::string_view name, float value) = 0;
    virtual void Track() = 0;
};

class ITrackingProvider {
  public:
    virtual ~ITrackingProvider() = default;
    virtual bool IsReady() const = 0;
    virtual ITrackingProvider& SetUserId(std::string_view id) = 0;
    virtual ITrackingProvider& SetUserProperty(std::string_view id, std::string_view value) = 0;
    virtual std::unique_ptr<IEvent> NewEvent(std::string_view id) = 0;
};

// A named parameter as text; for providers that want one (none does so far).
class IParameter {
  public:
    virtual ~IParameter() = default;
    virtual std::string Name() const = 0;
    virtual std::string Value() const = 0;
};

}  // namespace Tavrin::Analytics::Tracking
