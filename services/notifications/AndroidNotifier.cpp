/*
 * Passes the notification center's calls on to the shared device service and turns the service's
 * callbacks into the center's events. The constructor registers the channel that SendNotification
 * names later, and subscribes to received notifications. Dispose ends that subscription alone, so
 * permission answers are still reported until the notifier is destroyed.
 */
#include "services/notifications/AndroidNotifier.h"

#include <chrono>

namespace Tavrin::OS::Notifications::Android {

AndroidNotifier::AndroidNotifier()
    : service_(engine::sdk::NotificationService::SharedInstance()),
      alive_(std::make_shared<AndroidNotifier*>(this)) {
    service_->RegisterChannel({kChannelId, kChannelName, kChannelDescription, kChannelImportance});
    receivedToken_ = service_->NotificationReceived.Add(
        [this](const engine::sdk::ReceivedNotification& n) { ReceivedHandler(n); });
}

AndroidNotifier::~AndroidNotifier() {
    // In a destructor this call runs this class's Dispose, not an override in a derived class.
    Dispose();
    alive_.reset();
}

void AndroidNotifier::Dispose() {
    receivedToken_.Reset();
}

bool AndroidNotifier::OpenAppFromNotification() const {
    return service_->LastOpenedNotification().has_value();
}

N::NotificationIntent AndroidNotifier::LastNotificationIntent() const {
    auto opened = service_->LastOpenedNotification();
    if (!opened)
        return N::NotificationIntent(kNoNotificationId, "");
    return N::NotificationIntent(opened->id, opened->intentData);
}

// The callback holds a weak reference, so a pending request does not keep the notifier alive; once
// the destructor has reset alive_, lock() gives null and the answer is dropped.
void AndroidNotifier::RequestPermissions() {
    std::weak_ptr<AndroidNotifier*> weak = alive_;
    service_->RequestPermission([weak](const engine::sdk::PermissionAnswer& answer) {
        auto alive = weak.lock();
        if (!alive)
            return;
        (*alive)->onRequestPermissionsResult_.Raise(
            N::PermissionResult(answer.granted, answer.error));
    });
}

void AndroidNotifier::SendNotification(const N::NotificationRequest& request) {
    engine::sdk::ScheduledNotification n;
    n.channelId = kChannelId;
    n.title = request.Title;
    n.text = request.Text;
    n.intentData = request.CustomData;
    n.fireTime = request.FireTime;
    // A request that is not repeatable leaves the interval at the structure's own default.
    if (request.Repeatable)
        n.repeatInterval = std::chrono::hours(24);
    service_->Schedule(request.Id, n);
}

void AndroidNotifier::RemoveScheduledNotification(std::int32_t id) {
    service_->CancelScheduled(id);
}

void AndroidNotifier::RemoveDisplayedNotification(std::int32_t id) {
    service_->CancelDisplayed(id);
}

void AndroidNotifier::RemoveAllScheduledNotifications() {
    service_->CancelAllScheduled();
}

void AndroidNotifier::RemoveAllDisplayedNotifications() {
    service_->CancelAllDisplayed();
}

void AndroidNotifier::ReceivedHandler(const engine::sdk::ReceivedNotification& notification) {
    onNotificationReceived_.Raise(N::NotificationIntent(notification.id, notification.intentData));
}

}  // namespace Tavrin::OS::Notifications::Android
