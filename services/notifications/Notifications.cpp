/*
 * Implements the chained setters of the notification request: each stores one field and returns
 * the same object, so calls can follow one another in any order, and the strings are moved in to
 * spare a copy.
 */
#include "services/notifications/Notifications.h"

#include <utility>

namespace Tavrin::Platforms::Notifications {

NotificationRequest& NotificationRequest::SetTitle(std::string title) {
    Title = std::move(title);
    return *this;
}

NotificationRequest& NotificationRequest::SetText(std::string text) {
    Text = std::move(text);
    return *this;
}

NotificationRequest& NotificationRequest::SetFireTime(DateTime fireTime) {
    FireTime = fireTime;
    return *this;
}

NotificationRequest& NotificationRequest::SetRepeatable(bool repeatable) {
    Repeatable = repeatable;
    return *this;
}

NotificationRequest& NotificationRequest::SetCustomData(std::string data) {
    CustomData = std::move(data);
    return *this;
}

}  // namespace Tavrin::Platforms::Notifications
