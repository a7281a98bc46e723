#pragma once
// The notification center over the device's local-notification service
// (engine::sdk::NotificationService::Instance()). Everything goes on the channel "default".
//
// RequestPermissions asks the service, and reports its answer when it comes.
#include <cstdint>
#include <memory>

#include "engine/sdk/NotificationService.h"
#include "services/notifications/Notifications.h"

namespace Tavrin::OS::Notifications::Android {

namespace N = Tavrin::Platforms::Notifications;

class AndroidNotifier : public N::INotificationCenter {
  public:
    static constexpr const char* kChannelId = "default";
    static constexpr const char* kChannelName = "Default Channel";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr int kChannelImportance = 3;
    // The id of LastNotificationIntent when the application was not opened by one.
    static constexpr std::int32_t kNoNotificationId = -999;

    // Registers the channel and listens for notifications received while the game runs.
    AndroidNotifier();
    // Disposes.
    ~AndroidNotifier() override;

    bool OpenAppFromNotification() const override;
    N::NotificationIntent LastNotificationIntent() const override;
    engine::Event<const N::PermissionResult&>& OnRequestPermissionsResult() override {
        return onRequestPermissionsResult_;
    }
    engine::Event<const N::NotificationIntent&>& OnNotificationReceived() override {
        return onNotificationReceived_;
    }
    void RequestPermissions() override;
    void SendNotification(const N::NotificationRequest& request) override;
    void RemoveScheduledNotification(std::int32_t id) override;
    void RemoveDisplayedNotification(std::int32_t id) override;
    void RemoveAllScheduledNotifications() override;
    void RemoveAllDisplayedNotifications() override;
    // Stops listening for received notifications; a second call does nothing.
    void Dispose() override;

  private:
    void ReceivedHandler(const engine::sdk::ReceivedNotification& notification);

    std::shared_ptr<engine::sdk::NotificationService> service_;
    engine::Subscription receivedToken_;
    engine::Event<const N::PermissionResult&> onRequestPermissionsResult_;
    engine::Event<const N::NotificationIntent&> onNotificationReceived_;
    // Read by a permission answer that arrives after the notifier is gone.
    std::shared_ptr<AndroidNotifier*> alive_;
};

}  // namespace Tavrin::OS::Notifications::Android
