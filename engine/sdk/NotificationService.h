#pragma once
// Stand-in for the device's local-notification service: channels; notifications scheduled under
// an explicit id (a later one with the same id replaces it) at a date and time without time
// zone, optionally repeating; cancelling scheduled or displayed ones, one or all; the
// notification that opened the application; a callback when one arrives while the application
// runs; and the permission to post notifications, asked of the user.
//
// A date and time without time zone is read as the device's local time (Clock::Now()).
//
// ScriptedNotifications is driven by the test (DeliverDue, Deliver, the permission answer);
// DesktopNotifications keeps the schedule in the data directory, delivers a due notification
// while the game runs, and logs every call to a JSON-lines file. The game reaches the service in
// use through NotificationService::Instance().
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

using LocalDateTime = std::chrono::local_seconds;

// The current local date and time, to the second.
LocalDateTime LocalNow();
// "YYYY-MM-DDTHH:MM:SS"; ParseLocalDateTime reads the same form (years 1 to 9999).
std::string FormatLocalDateTime(LocalDateTime time);
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 3: the default importance
};

struct ScheduledNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::string intentData;
    LocalDateTime fireTime{};
    std::optional<std::chrono::seconds> repeatInterval;  // none: fires once
};

struct ReceivedNotification {
    int id = 0;
    std::string intentData;
    std::string title;
    std::string text;
    std::string channelId;
};

enum class NotificationPermission { NotAsked, Granted, Denied };

struct PermissionAnswer {
    bool granted = false;
    std::string error;  // why it was not granted; empty when granted
};

class NotificationService {
  public:
    virtual ~NotificationService() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Schedule(int id, const ScheduledNotification& notification) = 0;
    virtual void CancelScheduled(int id) = 0;
    virtual void CancelDisplayed(int id) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
    // The notification whose tap opened the application, if any.
    virtual std::optional<ReceivedNotification> LastOpenedNotification() const = 0;
    virtual NotificationPermission permission() const = 0;
    // Asks the user; the answer arrives on the main thread, through the main-thread queue.
    virtual void RequestPermission(std::function<void(const PermissionAnswer&)> onAnswer) = 0;

    // A notification that arrived while the application runs; raised on the main thread.
    Event<const ReceivedNotification&> NotificationReceived;

    // The service in use: the one set last, else a ScriptedNotifications made on first use.
    static NotificationService& Instance();
    static std::shared_ptr<NotificationService> SharedInstance();
    static void SetInstance(std::shared_ptr<NotificationService> service);
};

class ScriptedNotifications : public NotificationService {
  public:
    struct Script {
        PermissionAnswer permissionAnswer{true, ""};
        int permissionLatencyFrames = 1;
    };

    ScriptedNotifications();
    explicit ScriptedNotifications(Script script);

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(int id, const ScheduledNotification& notification) override;
    void CancelScheduled(int id) override;
    void CancelDisplayed(int id) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;
    std::optional<ReceivedNotification> LastOpenedNotification() const override;
    NotificationPermission permission() const override;
    void RequestPermission(std::function<void(const PermissionAnswer&)> onAnswer) override;

    Script& script() { return state_->script; }
    const CallLog& log() const { return log_; }
    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
    const std::map<int, ScheduledNotification>& scheduled() const { return scheduled_; }
    const std::map<int, ReceivedNotification>& displayed() const { return displayed_; }
    void SetOpenedBy(std::optional<ReceivedNotification> notification);

    // Shows every scheduled notification due at `now` and raises NotificationReceived for it
    // (within this call); a repeating one moves to its next time after `now`, another one
    // leaves the schedule. Returns how many were shown.
    int DeliverDue(LocalDateTime now);
    // Shows the scheduled notification `id` now, whatever its time. False when none is.
    bool Deliver(int id);

  protected:
    // After every change of the schedule or the displayed notifications.
    virtual void Changed() {}
    // Shows a due notification; `announce`: raise NotificationReceived.
    void Show(int id, const ScheduledNotification& notification, bool announce);
    int ShowDue(LocalDateTime now, bool announce);

    CallLog log_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, ScheduledNotification> scheduled_;
    std::map<int, ReceivedNotification> displayed_;
    std::optional<ReceivedNotification> openedBy_;

  private:
    struct State {
        Script script;
        NotificationPermission permission = NotificationPermission::NotAsked;
    };
    std::shared_ptr<State> state_;
};

class DesktopNotifications : public ScriptedNotifications {
  public:
    // Reads the schedule file; notifications that came due while the game was not running are
    // shown without a callback. Starts looking for due notifications every pollSeconds.
    explicit DesktopNotifications(const SdkSettings& settings);
    ~DesktopNotifications() override;

    const std::string& schedulePath() const { return path_; }

  protected:
    void Changed() override;

  private:
    void Load();
    void Poll();

    std::string path_;
    double pollSeconds_ = 1.0;
    std::shared_ptr<DesktopNotifications*> alive_;
};

}  // namespace engine::sdk
