/*
 * Defines the types that pass between callers and a platform's notifier. A request is filled in
 * and handed to the center; intents and permission answers come back through the events that the
 * center returns by reference, so a caller subscribes first and then asks.
 */
#pragma once
// Local notifications: the platform-neutral notification center and its request and intent
// types.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/event/Event.h"

namespace Tavrin::Platforms::Notifications {

// A calendar date and time without time zone.
using DateTime = std::chrono::local_seconds;

// The id is the one value a request must be given. The setters write the public fields without
// checking them, so setting a field directly has the same effect.
class NotificationRequest {
  public:
    // The fire time of a request made with an id only: the first instant of year 1.
    static constexpr DateTime kUnsetTime =
        DateTime(std::chrono::local_days(std::chrono::year{1} / std::chrono::January / 1));

    explicit NotificationRequest(std::int32_t id) : Id(id) {}

    NotificationRequest& SetTitle(std::string title);
    NotificationRequest& SetText(std::string text);
    NotificationRequest& SetFireTime(DateTime fireTime);
    NotificationRequest& SetRepeatable(bool repeatable);
    NotificationRequest& SetCustomData(std::string data);

    std::int32_t Id;
    DateTime FireTime = kUnsetTime;
    std::string Title;
    std::string Text;
    std::string CustomData;
    bool Repeatable = false;
};

// CustomData() returns a reference into the intent. AndroidNotifier raises its event with a
// temporary intent, so a listener must copy whatever it keeps.
class NotificationIntent {
  public:
    NotificationIntent(std::int32_t id, std::string data) : id_(id), data_(std::move(data)) {}
    std::int32_t Id() const { return id_; }
    const std::string& CustomData() const { return data_; }

  private:
    std::int32_t id_;
    std::string data_;
};

struct PermissionResult {
    PermissionResult(bool granted, std::string error) : Granted(granted), Error(std::move(error)) {}
    bool Granted;
    std::string Error;
};

class INotificationCenter {
  public:
    // Virtual, so that a notifier can be deleted through a pointer to this interface.
    virtual ~INotificationCenter() = default;
    virtual bool OpenAppFromNotification() const = 0;
    virtual NotificationIntent LastNotificationIntent() const = 0;
    virtual engine::Event<const PermissionResult&>& OnRequestPermissionsResult() = 0;
    virtual engine::Event<const NotificationIntent&>& OnNotificationReceived() = 0;
    virtual void RequestPermissions() = 0;
    virtual void SendNotification(const NotificationRequest& request) = 0;
    virtual void RemoveScheduledNotification(std::int32_t id) = 0;
    virtual void RemoveDisplayedNotification(std::int32_t id) = 0;
    virtual void RemoveAllScheduledNotifications() = 0;
    virtual void RemoveAllDisplayedNotifications() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Tavrin::Platforms::Notifications
