// The tracking decorators and their analytics records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/requests/AutoRequestAdapters.h"
#include "ads/tracking/TrackedAdapters.h"
#include "engine/sdk/AnalyticsService.h"
#include "services/analytics/Trackers.h"
#include "services/analytics/TrackingProviders.h"
#include "tests/ads/AdFakes.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tavrin::Ads::Adapters;
using namespace Tavrin::Ads::Adapters::Extensions::Tracking;
using Tavrin::Ads::Extensions::Requests::AutoRequestInterstitial;
using Tavrin::Ads::Extensions::Requests::ExponentialCooldown;
using trickbox::testing::Error;
using trickbox::testing::FakeBanner;
using trickbox::testing::FakeInterstitial;
using trickbox::testing::FakeRewardVideo;
using trickbox::testing::Impression;
using Params = std::vector<std::pair<std::string, std::string>>;

class TrackingTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::sdk::AnalyticsService::SetInstance(client_);
    }
    void TearDown() override {
        engine::sdk::AnalyticsService::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    // Every event sent since the last call, as its parameters.
    std::vector<Params> Sent() {
        std::vector<Params> out;
        for (const auto& e : client_->events()) {
            Params p;
            for (const auto& param : e.parameters) {
                p.emplace_back(param.name, std::get<std::string>(param.value));
            }
            out.push_back(std::move(p));
        }
        client_->Clear();
        return out;
    }

    static Params Status(const char* action, const char* position, const char* result,
                         const char* internet) {
        Params p{{"eventName", "ad_status"}, {"action_name", action}};
        if (*position != '\0')
            p.emplace_back("status_Ad_position", position);
        p.emplace_back("status_result", result);
        p.emplace_back("status_internet", internet);
        return p;
    }

    std::shared_ptr<engine::sdk::RecordingAnalytics> client_ =
        std::make_shared<engine::sdk::RecordingAnalytics>();
    std::shared_ptr<Tavrin::Analytics::Tracking::IAnalyticTracker> tracker_ =
        std::make_shared<Tavrin::Analytics::Tracking::Trackers::ReflectionTracker>(
            std::make_shared<Tavrin::Analytics::Tracking::Providers::FirebaseTrackingProvider>());
};

TEST_F(TrackingTest, StatusRecordsByHandler) {
    auto banner = std::make_shared<FakeBanner>();
    auto inter = std::make_shared<FakeInterstitial>();
    auto video = std::make_shared<FakeRewardVideo>();
    TrackedBanner b(tracker_, banner);
    TrackedInterstitial i(tracker_, inter);
    TrackedRewardVideo v(tracker_, video);

    banner->OnLoadSucceeded().Raise(AdPlacement("Bottom"));
    banner->OnLoadFailed().Raise(Error(AdErrorCode::NoInternet));
    banner->OnLoadFailed().Raise(Error(AdErrorCode::ReachPlacementCapLimit));
    inter->OnShowSucceeded().Raise(AdPlacement("LevelComplete"));
    inter->OnShowFailed().Raise(Error(AdErrorCode::ReachAdUnitDailyCapLimit, "LevelComplete"));
    inter->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow, ""));
    video->OnRewarded().Raise(RewardData("Brain", AdPlacement("WinView")));
    video->OnShowFailed().Raise(Error(AdErrorCode::CannotShowWhileOtherShowing, "Gameplay"));
    video->OnLoadFailed().Raise(Error(AdErrorCode::CannotLoadWhileOtherShowing, "Gameplay"));
    EXPECT_EQ(Sent(), (std::vector<Params>{
                          Status("_banner", "Bottom", "_succeed", "_yes"),
                          Status("_banner", "Bottom", "_fail", "_no"),
                          Status("_banner", "Bottom", "_fail", "_yes"),
                          Status("_force_ads", "LevelComplete", "_succeed", "_yes"),
                          Status("_force_ads", "LevelComplete", "_fail", "_no"),
                          Status("_force_ads", "", "_fail", "_no"),
                          Status("_ads_reward", "WinView", "_succeed", "_yes"),
                          Status("_ads_reward", "Gameplay", "_fail", "_no"),
                          Status("_ads_reward", "Gameplay", "_fail", "_yes"),
                      }));
}

TEST_F(TrackingTest, LoadFailuresTellTheConnectionByTheErrorCode) {
    auto inter = std::make_shared<FakeInterstitial>();
    TrackedInterstitial i(tracker_, inter);
    for (int code = 0; code <= 7; ++code) {
        inter->OnLoadFailed().Raise(Error(static_cast<AdErrorCode>(code)));
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].back().second, code < 4 ? "_no" : "_yes") << code;
    }
}

TEST_F(TrackingTest, ImpressionsAreLoggedByEveryFormatWithTheRevenueAsText) {
    struct Case {
        double revenue;
        const char* text;
    };
    auto video = std::make_shared<FakeRewardVideo>();
    TrackedRewardVideo v(tracker_, video);
    for (const Case& c : {Case{-1, "-1"}, Case{0.021, "0.021"}, Case{1.5e-05, "1.5E-05"},
                          Case{0.0001, "0.0001"}, Case{1e15, "1E+15"},
                          Case{123456789012345.0, "123456789012345"}, Case{0.1 + 0.2, "0.3"}}) {
        video->OnImpressionSuccess().Raise(Impression(AdFormat::RewardedVideo, c.revenue));
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (Params{{"eventName", "ad_impression"},
                                   {"ad_platform", "IronSource"},
                                   {"ad_source", "net"},
                                   {"ad_unit_name", "interstitial"},
                                   {"ad_format", "RewardedVideo"},
                                   {"currency", "USD"},
                                   {"value", c.text}}));
    }
    auto banner = std::make_shared<FakeBanner>();
    auto inter = std::make_shared<FakeInterstitial>();
    TrackedBanner b(tracker_, banner);
    TrackedInterstitial i(tracker_, inter);
    banner->OnImpressionSuccess().Raise(Impression(AdFormat::Banner));
    inter->OnImpressionSuccess().Raise(Impression(AdFormat::Interstitial));
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(TrackingTest, TheOtherEventsOnlyPassThrough) {
    auto inter = std::make_shared<FakeInterstitial>();
    auto video = std::make_shared<FakeRewardVideo>();
    TrackedInterstitial i(tracker_, inter);
    TrackedRewardVideo v(tracker_, video);
    int heard = 0;
    auto sub150 = i.OnClosed().Add([&] { ++heard; });
    auto sub151 = v.OnVideoClosed().Add([&] { ++heard; });
    inter->OnLoadSucceeded().Raise();
    inter->OnClosed().Raise();
    inter->OnClicked().Raise(AdPlacement("LevelComplete"));
    video->OnLoadSucceeded().Raise();
    video->OnVideoOpened().Raise();
    video->OnVideoClosed().Raise();
    video->OnVideoClicked().Raise();
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(Sent().empty());
}

// A tracker that notes, for every record, what a probe tells at that moment.
class ProbeTracker : public Tavrin::Analytics::Tracking::IAnalyticTracker {
  public:
    explicit ProbeTracker(std::function<std::string()> probe) : probe_(std::move(probe)) {}
    void LogEvent(const Tavrin::Analytics::Tracking::IEventData&) override {
        notes.push_back("record: " + probe_());
    }
    void LogMachineLearningEvent(
        const Tavrin::Analytics::Tracking::IMachineLearningEventData&) override {}
    void SetUserProperties(const Tavrin::Analytics::Tracking::IUserPropertyData&) override {}
    std::vector<std::string> notes;

  private:
    std::function<std::string()> probe_;
};

TEST_F(TrackingTest, TheAutoRequestAroundHasStartedItsCooldownBeforeTheRecordIsLogged) {
    auto strategy = std::make_shared<ExponentialCooldown>(999, 2);
    auto cooling = [strategy] {
        return std::string(strategy->IsCoolingDown() ? "cooling" : "idle");
    };
    auto probe = std::make_shared<ProbeTracker>(cooling);
    auto inner = std::make_shared<FakeInterstitial>();
    AutoRequestInterstitial outer(strategy, std::make_shared<TrackedInterstitial>(probe, inner));
    auto sub187 = outer.OnLoadFailed().Add([&](const AdError&) { probe->notes.push_back("game: " + cooling()); });
    inner->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"game: idle", "record: cooling"}));
}

TEST_F(TrackingTest, ANullTrackerDropsTheRecordsButTheEventsStillPass) {
    auto inter = std::make_shared<FakeInterstitial>();
    TrackedInterstitial i(std::make_shared<Tavrin::Analytics::Tracking::Trackers::NullTracker>(),
                          inter);
    int heard = 0;
    auto sub197 = i.OnLoadFailed().Add([&](const AdError&) { ++heard; });
    inter->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
