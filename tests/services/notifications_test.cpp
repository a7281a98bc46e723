// Local notifications through the notification center.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "engine/sdk/NotificationService.h"
#include "services/notifications/AndroidNotifier.h"
#include "tests/support/EngineFixture.h"

namespace {

using Tavrin::OS::Notifications::Android::AndroidNotifier;
using namespace Tavrin::Platforms::Notifications;
using namespace std::chrono;

// Puts a scripted platform behind the notification service for each test. Notifiers are built in
// the test bodies, after SetUp has installed it, and the tests read what reached the platform
// through platform_, which the fixture keeps alive for the whole test.
class NotifierTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::sdk::NotificationService::SetInstance(platform_);
    }
    void TearDown() override {
        // Clears the process-wide instance while the engine still exists, so the next test cannot
        // pick up this test's channels, schedule or handlers.
        engine::sdk::NotificationService::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    std::shared_ptr<engine::sdk::ScriptedNotifications> platform_ =
        std::make_shared<engine::sdk::ScriptedNotifications>();
};

// Nothing is sent here: constructing the notifier is enough to register the channel.
TEST_F(NotifierTest, RegistersTheDefaultChannel) {
    AndroidNotifier notifier;
    ASSERT_EQ(platform_->channels().size(), 1u);
    const auto& c = platform_->channels().at("default");
    EXPECT_EQ(c.name, "Default Channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_EQ(c.importance, 3);
}

TEST_F(NotifierTest, SchedulesOnTheDefaultChannelAndTheSameIdReplaces) {
    AndroidNotifier notifier;
    // 20:00 on 9 March 2024 as a local calendar time with no zone attached, so the comparison
    // below holds whatever zone the machine is in.
    const DateTime evening = local_days{year{2024} / 3 / 9} + hours{20};
    notifier.SendNotification(NotificationRequest(0).SetTitle("old").SetFireTime(evening));
    notifier.SendNotification(NotificationRequest(0)
                                  .SetTitle("Brain time")
                                  .SetText("Come back")
                                  .SetFireTime(evening)
                                  .SetRepeatable(true)
                                  .SetCustomData("evening"));
    // Three sends leave two entries: the second request with id 0 replaced "old", and id 7 stands
    // beside it with nothing but its id set.
    notifier.SendNotification(NotificationRequest(7));
    ASSERT_EQ(platform_->scheduled().size(), 2u);
    const auto& daily = platform_->scheduled().at(0);
    EXPECT_EQ(daily.channelId, "default");
    EXPECT_EQ(daily.title, "Brain time");
    EXPECT_EQ(daily.text, "Come back");
    EXPECT_EQ(daily.intentData, "evening");
    EXPECT_EQ(daily.fireTime, evening) << "handed over as it is, without a time zone";
    // The request carries only a repeat flag; the notifier turns it into a one-day interval, 86400
    // seconds.
    EXPECT_EQ(daily.repeatInterval, std::optional<seconds>(hours{24}));

    const auto& bare = platform_->scheduled().at(7);
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.text, "");
    EXPECT_FALSE(bare.repeatInterval.has_value());
    // An unset fire time is passed on as the marker value, not replaced by the current time.
    EXPECT_EQ(bare.fireTime, NotificationRequest::kUnsetTime);
}

TEST_F(NotifierTest, CancelsScheduledAndDisplayedOnesOneOrAll) {
    AndroidNotifier notifier;
    for (int id : {0, 1, 2})
        notifier.SendNotification(NotificationRequest(id));
    // Delivery moves a notification from scheduled to displayed. With 1 and 2 delivered, only 0 is
    // still scheduled, so cancelling it empties that list, and removing 1 leaves just 2 displayed.
    platform_->Deliver(1);
    platform_->Deliver(2);
    notifier.RemoveScheduledNotification(0);
    EXPECT_TRUE(platform_->scheduled().empty());
    notifier.RemoveDisplayedNotification(1);
    EXPECT_EQ(platform_->displayed().size(), 1u);
    notifier.RemoveAllDisplayedNotifications();
    EXPECT_TRUE(platform_->displayed().empty());
    // The schedule is already empty here, so a new entry is needed for the remove-all call to have
    // something to remove.
    notifier.SendNotification(NotificationRequest(4));
    notifier.RemoveAllScheduledNotifications();
    EXPECT_TRUE(platform_->scheduled().empty());
}

TEST_F(NotifierTest, TheOpeningNotificationOrTheSentinel) {
    AndroidNotifier notifier;
    EXPECT_FALSE(notifier.OpenAppFromNotification());
    // Id 0 is a valid notification id, as the second half shows, so "none" needs a value of its
    // own.
    EXPECT_EQ(notifier.LastNotificationIntent().Id(), -999);
    EXPECT_EQ(notifier.LastNotificationIntent().CustomData(), "");

    // Set after the notifier was built, so the notifier has to ask the platform on each call; an
    // answer stored at construction would fail here.
    platform_->SetOpenedBy(engine::sdk::ReceivedNotification{0, "evening", "t", "x", "default"});
    EXPECT_TRUE(notifier.OpenAppFromNotification());
    EXPECT_EQ(notifier.LastNotificationIntent().Id(), 0);
    EXPECT_EQ(notifier.LastNotificationIntent().CustomData(), "evening");
}

TEST_F(NotifierTest, PermissionRequestsReportThePlatformsAnswer) {
    struct Case {
        bool granted;
        const char* error;
    };
    for (const Case& c : {Case{true, ""}, Case{false, "The user denied notifications"}}) {
        // The scripted answer is in place before the request, and each case gets its own notifier
        // and result list, so the first answer cannot count towards the second.
        platform_->script().permissionAnswer = {c.granted, c.error};
        AndroidNotifier notifier;
        std::vector<PermissionResult> results;
        auto sub108 = notifier.OnRequestPermissionsResult().Add(
            [&](const PermissionResult& r) { results.push_back(r); });
        notifier.RequestPermissions();
        EXPECT_TRUE(results.empty()) << "the answer comes from the platform, later";
        Step();
        // Asserted, not just expected, because results[0] is read next and would be out of bounds
        // on an empty list.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].Granted, c.granted);
        EXPECT_EQ(results[0].Error, c.error);
    }
    AndroidNotifier quiet;
    quiet.RequestPermissions();
    Step();  // no listener: nothing to call
}

TEST_F(NotifierTest, PassesReceivedNotificationsOnUntilDisposed) {
    std::vector<std::pair<int, std::string>> received;
    {
        // Destroyed at the end of the block with its request still pending; the Step after it is
        // when the answer would arrive.
        auto gone = std::make_unique<AndroidNotifier>();
        gone->RequestPermissions();
    }  // a notifier gone before its answer comes is not called
    Step();

    AndroidNotifier notifier;
    auto sub131 = notifier.OnNotificationReceived().Add(
        [&](const NotificationIntent& i) { received.emplace_back(i.Id(), i.CustomData()); });
    notifier.SendNotification(NotificationRequest(3).SetCustomData("d"));
    platform_->Deliver(3);
    EXPECT_EQ(received, (std::vector<std::pair<int, std::string>>{{3, "d"}}));
    // Sending still works after Dispose, but delivery of 4 no longer reaches the listener, so the
    // count stays at the one entry from id 3.
    notifier.Dispose();
    notifier.SendNotification(NotificationRequest(4));
    platform_->Deliver(4);
    EXPECT_EQ(received.size(), 1u);
    // The platform outlives its notifiers, so a handler left in its event would point at a dead
    // one. Empty also covers the notifier destroyed earlier.
    EXPECT_TRUE(platform_->NotificationReceived.Empty());
}

}  // namespace
