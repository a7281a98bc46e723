// Analytics: event records sent through the reflection tracker and the providers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/AnalyticsService.h"
#include "services/analytics/EventRecords.h"
#include "services/analytics/Trackers.h"
#include "services/analytics/TrackingProviders.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tavrin::Analytics::Tracking;
using namespace Tavrin::Analytics::Tracking::Trackers;
using namespace Tavrin::Analytics::Tracking::Providers;
using engine::sdk::AnalyticsParameter;
using Params = std::vector<std::pair<std::string, std::string>>;

// gtest builds a new fixture object for each test, so the recording client starts empty. It is
// installed in SetUp and taken out in TearDown, because AnalyticsService holds it for the whole
// process and a later test would otherwise send into it.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::sdk::AnalyticsService::SetInstance(client_); }
    void TearDown() override { engine::sdk::AnalyticsService::SetInstance(nullptr); }

    // The one event sent, as name and text parameters.
    std::pair<std::string, Params> Sent() const {
        // A fatal ASSERT cannot be used in a function that returns a value, so the count is
        // checked without stopping and the empty case returns before front() is reached.
        EXPECT_EQ(client_->events().size(), 1u);
        if (client_->events().empty())
            return {};
        const auto& e = client_->events().front();
        Params params;
        for (const auto& p : e.parameters) {
            // std::get throws when the parameter holds another kind, so this helper suits records
            // whose parameters are all text.
            params.emplace_back(p.name, std::get<std::string>(p.value));
        }
        return {e.name, params};
    }

    std::shared_ptr<engine::sdk::RecordingAnalytics> client_ =
        std::make_shared<engine::sdk::RecordingAnalytics>();
    // The provider is built before SetUp installs the client, so these tests also rely on it
    // finding the service when it sends, not when it is constructed.
    ReflectionTracker tracker_{std::make_shared<FirebaseTrackingProvider>()};
};

// An empty text drops its property, while an enum left at NONE is still sent by its enumerator's
// name: the first case has duration "" and expects four parameters, the second has "42" and
// expects five.
TEST_F(AnalyticsTest, LevelStatusSendsEveryPropertyWithATextInOrder) {
    using R = Feature_LEVEL_STATUS;
    struct Case {
        R::ACTION_NAME action;
        R::USE_HELP help;
        std::string level;
        std::string duration;
        Params expected;
    };
    const Case cases[] = {
        {R::ACTION_NAME::_start,
         R::USE_HELP::NONE,
         "3",
         "",
         {{"eventName", "level_status"},
          {"action_name", "_start"},
          {"use_help", "NONE"},
          {"level", "3"}}},
        {R::ACTION_NAME::_finish,
         R::USE_HELP::_yes,
         "5",
         "42",
         {{"eventName", "level_status"},
          {"action_name", "_finish"},
          {"use_help", "_yes"},
          {"level", "5"},
          {"duration", "42"}}},
    };
    for (const Case& c : cases) {
        // Sent() expects exactly one event, so the event of the previous case has to go first.
        client_->Clear();
        R record;
        record.action_name = c.action;
        record.use_help = c.help;
        record.level = c.level;
        record.duration = c.duration;
        tracker_.LogEvent(record);
        auto [name, params] = Sent();
        EXPECT_EQ(name, "level_status");
        EXPECT_EQ(params, c.expected);
    }
}

TEST_F(AnalyticsTest, RecordsNameTheirEventByTheFirstProperty) {
    struct Case {
        std::unique_ptr<IEventData> record;
        std::string name;
        Params expected;
    };
    // status_result and status_internet stay unset here, and the expected parameters show that
    // they go out as "NONE".
    auto status = std::make_unique<Feature_AD_STATUS>();
    status->action_name = Feature_AD_STATUS::ACTION_NAME::_;
    status->status_Ad_position = "WinView";
    auto fail = std::make_unique<Feature_ADS_REWARD_FAIL>();
    fail->errormsg = "no fill";
    // The unique_ptr makes Case move-only and an initializer list can only copy its elements, so
    // the cases are pushed one by one.
    std::vector<Case> cases;
    cases.push_back(
        {std::make_unique<Feature_APP_REMOVE>(), "app_remove", {{"eventName", "app_remove"}}});
    cases.push_back({std::move(status),
                     "ad_status",
                     {{"eventName", "ad_status"},
                      {"action_name", "_"},
                      {"status_Ad_position", "WinView"},
                      {"status_result", "NONE"},
                      {"status_internet", "NONE"}}});
    cases.push_back({std::move(fail),
                     "ads_reward_fail",
                     {{"eventName", "ads_reward_fail"}, {"errormsg", "no fill"}}});
    cases.push_back({std::make_unique<Feature_AD_INTER_LOAD>(),
                     "ad_inter_load",
                     {{"eventName", "ad_inter_load"}}});
    for (const Case& c : cases) {
        client_->Clear();
        // The record is passed as an IEventData reference, so the tracker has to find the
        // properties of the actual record type at run time.
        tracker_.LogEvent(*c.record);
        auto [name, params] = Sent();
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(params, c.expected) << c.name;
    }
}

// A machine learning event takes its name from the enumerator and carries no parameters, not even
// the eventName that the feature records send.
TEST_F(AnalyticsTest, MachineLearningEventsAndUserProperties) {
    ML_EVENT ml;
    ml.event_name = ML_EVENT::ML_EVENT_TYPE::ad_reward_3_times;
    tracker_.LogMachineLearningEvent(ml);
    ASSERT_EQ(client_->events().size(), 1u);
    EXPECT_EQ(client_->events()[0].name, "ad_reward_3_times");
    EXPECT_TRUE(client_->events()[0].parameters.empty());

    USER_PROPERTIES p;
    p.user_properties = USER_PROPERTIES::USER_PROPERTIES_TYPE::time_play;
    p.value = "120";
    tracker_.SetUserProperties(p);
    EXPECT_EQ(client_->userProperties().at("time_play"), "120");
}

TEST_F(AnalyticsTest, NothingIsSentThroughAProviderThatIsNotReady) {
    ReflectionTracker tracker(std::make_shared<NullTrackingProvider>());
    tracker.LogEvent(Feature_APP_REMOVE{});
    tracker.LogMachineLearningEvent(ML_EVENT{});
    tracker.SetUserProperties(USER_PROPERTIES{});
    NullTracker{}.LogEvent(Feature_APP_REMOVE{});
    // The real client is still installed, so an empty call log shows that neither the null
    // provider nor the null tracker reached it.
    EXPECT_TRUE(client_->log().calls().empty());
}

TEST_F(AnalyticsTest, EventParametersKeepTheirKindsAndOrder) {
    FirebaseEvent event("custom");
    event.AddStringParam("s", "x").AddIntParam("i", -7).AddFloatParam("f", 0.135f);
    event.Track();
    ASSERT_EQ(client_->events().size(), 1u);
    const auto& params = client_->events()[0].parameters;
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], (AnalyticsParameter{"s", std::string("x")}));
    EXPECT_EQ(params[1], (AnalyticsParameter{"i", std::int64_t{-7}}));
    // 0.135f is slightly above 0.135 as a double, so it rounds up to 0.14.
    EXPECT_EQ(params[2], (AnalyticsParameter{"f", 0.14}));
}

// Ties are those of the exact binary value. 0.125 is exact, so 12.5 cents goes to the even 12, and
// 0.375 gives 37.5 and then 38. 1.005f is really about 1.00499999, so it is no tie and gives 1.0.
TEST(RoundToCentsTest, RoundsTheDoubleFormHalfToEven) {
    struct Case {
        float value;
        double expected;
    };
    for (const Case& c : {Case{0.125f, 0.12}, Case{0.135f, 0.14}, Case{0.375f, 0.38},
                          Case{-0.125f, -0.12}, Case{2.0f, 2.0}, Case{1.005f, 1.0}}) {
        EXPECT_EQ(RoundToCents(static_cast<double>(c.value)), c.expected) << c.value;
    }
    // 1e17 times 100 does not fit in a signed 64-bit integer, so the rounding must not pass
    // through one.
    EXPECT_EQ(RoundToCents(1e17), 1e17);
}

}  // namespace
