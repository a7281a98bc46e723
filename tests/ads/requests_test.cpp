// Request strategies and the auto-request decorators.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/requests/AutoRequestAdapters.h"
#include "ads/requests/RequestStrategies.h"
#include "engine/core/Time.h"
#include "tests/ads/AdFakes.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tavrin::Ads::Adapters;
using namespace Tavrin::Ads::Extensions::Requests;
using trickbox::testing::Error;
using trickbox::testing::FakeBanner;
using trickbox::testing::FakeInterstitial;
using trickbox::testing::FakeRewardVideo;

constexpr std::int64_t kMaxMs = std::numeric_limits<std::int32_t>::max();

TEST(ExponentialCooldownTest, DelaysDoubleAndAreCappedWithoutOverflow) {
    struct Case {
        std::int32_t max;
        std::uint16_t base;
        std::int32_t attempt;
        std::int64_t ms;
    };
    const Case cases[] = {
        {999, 2, 1, 2000},
        {999, 2, 2, 4000},
        {999, 2, 3, 8000},
        {999, 2, 21, 2097152000},  // the last exact one
        {999, 2, 22, kMaxMs},      // would overflow 32-bit milliseconds
        {999, 2, std::numeric_limits<std::int32_t>::max(), kMaxMs},
        {3, 2, 10, 8000},  // the exponent cap
        {999, 1, 50, 1000},
        {999, 0, 4, 0},
        {999, 65535, 2, kMaxMs},
        {-1, 2, 5, 0},  // 2^-1 s: no whole second
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExponentialCooldown::DelayMilliseconds(c.max, c.base, c.attempt), c.ms)
            << c.max << " " << c.base << " " << c.attempt;
    }
}

class RequestTest : public trickbox::testing::EngineTest {
  protected:
    static constexpr float kQuarter = 0.25f;  // exact in binary: 4 frames are one second

    // Steps quarter-second frames until `loads()` grows, and gives the seconds that took.
    template <typename F>
    double SecondsUntilLoad(F loads, double limit = 100.0) {
        const int before = loads();
        double seconds = 0.0;
        while (loads() == before && seconds < limit) {
            Step(1, kQuarter);
            seconds += kQuarter;
        }
        return seconds;
    }

    std::shared_ptr<ExponentialCooldown> strategy_ = std::make_shared<ExponentialCooldown>(999, 2);
};

TEST_F(RequestTest, FailuresInARowWaitTwoFourEightAndASuccessResets) {
    auto fake = std::make_shared<FakeInterstitial>();
    AutoRequestInterstitial ad(strategy_, fake);
    auto loads = [&] { return fake->loads; };

    std::vector<double> waits;
    for (int i = 0; i < 3; ++i) {
        fake->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
        waits.push_back(SecondsUntilLoad(loads));
    }
    EXPECT_EQ(waits, (std::vector<double>{2.0, 4.0, 8.0}));
    EXPECT_EQ(strategy_->RetryAttempt(), 3);

    fake->OnLoadSucceeded().Raise();
    EXPECT_EQ(strategy_->RetryAttempt(), 0);
    fake->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    EXPECT_EQ(SecondsUntilLoad(loads), 2.0);
}

TEST_F(RequestTest, FailuresDuringACooldownNeitherLengthenNorCountIt) {
    int requests = 0;
    auto sub93 = strategy_->OnRequest().Add([&] { ++requests; });
    strategy_->Request();
    Step(4, kQuarter);
    strategy_->Request();
    strategy_->Request();
    EXPECT_EQ(strategy_->RetryAttempt(), 1);
    Step(4, kQuarter);
    EXPECT_EQ(requests, 1) << "still the first two seconds";
    EXPECT_FALSE(strategy_->IsCoolingDown());
}

TEST_F(RequestTest, TheCooldownStandsStillAtTimeScaleZero) {
    int requests = 0;
    auto sub106 = strategy_->OnRequest().Add([&] { ++requests; });
    strategy_->Request();
    Step(4, kQuarter);
    engine::Time::SetTimeScale(0.f);
    Step(100, kQuarter);
    EXPECT_EQ(requests, 0);
    engine::Time::SetTimeScale(1.f);
    Step(3, kQuarter);
    EXPECT_EQ(requests, 0);
    Step(1, kQuarter);
    EXPECT_EQ(requests, 1);
}

TEST_F(RequestTest, ASuccessDuringACooldownResetsTheCountButTheCooldownStillEnds) {
    int requests = 0;
    auto sub121 = strategy_->OnRequest().Add([&] { ++requests; });
    strategy_->Request();
    strategy_->MarkSuccess();
    EXPECT_TRUE(strategy_->IsCoolingDown());
    Step(8, kQuarter);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(strategy_->RetryAttempt(), 0);
}

TEST_F(RequestTest, AfterCancelNoRequestIsEverRaisedAgain) {
    int requests = 0;
    auto sub132 = strategy_->OnRequest().Add([&] { ++requests; });
    strategy_->Request();
    Step(2, kQuarter);
    strategy_->Cancel();
    Step(40, kQuarter);
    strategy_->Request();
    Step(40, kQuarter);
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(strategy_->IsCoolingDown());
}

TEST_F(RequestTest, AStrategyGoneDuringItsCooldownIsNotCalledBack) {
    int requests = 0;
    {
        ExponentialCooldown gone(999, 2);
        auto sub147 = gone.OnRequest().Add([&] { ++requests; });
        gone.Request();
        Step(2, kQuarter);
    }
    Step(20, kQuarter);
    EXPECT_EQ(requests, 0);
}

TEST_F(RequestTest, FixedCooldownWaitsItsIntervalEveryTime) {
    FixedCooldown fixed(500);
    int requests = 0;
    auto sub158 = fixed.OnRequest().Add([&] { ++requests; });
    fixed.MarkSuccess();
    fixed.Request();
    Step(1, kQuarter);
    EXPECT_EQ(requests, 0);
    Step(1, kQuarter);
    EXPECT_EQ(requests, 1);
    fixed.SetInterval(1000);
    fixed.Request();
    Step(3, kQuarter);
    EXPECT_EQ(requests, 1);
    Step(1, kQuarter);
    EXPECT_EQ(requests, 2);

    fixed.SetInterval(-5);
    fixed.Request();
    Step(1, kQuarter);
    EXPECT_EQ(requests, 3);
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "must not be negative"));
}

TEST_F(RequestTest, AFailedShowOrACloseLoadsAtOnceAfterTheGameHeardIt) {
    struct Case {
        const char* what;
        bool interstitial;
        bool close;
    };
    for (const Case& c :
         {Case{"interstitial show failed", true, false}, Case{"interstitial closed", true, true},
          Case{"video show failed", false, false}, Case{"video closed", false, true}}) {
        std::vector<std::string> order;
        if (c.interstitial) {
            auto fake = std::make_shared<FakeInterstitial>();
            AutoRequestInterstitial ad(strategy_, fake);
            auto sub192 = ad.OnShowFailed().Add(
                [&](const AdError&) { order.push_back("game " + std::to_string(fake->loads)); });
            auto sub194 = ad.OnClosed().Add([&] { order.push_back("game " + std::to_string(fake->loads)); });
            if (c.close) {
                fake->OnClosed().Raise();
            } else {
                fake->OnShowFailed().Raise(Error(AdErrorCode::NoAdToShow));
            }
            order.push_back("loads " + std::to_string(fake->loads));
        } else {
            auto fake = std::make_shared<FakeRewardVideo>();
            AutoRequestRewardVideo ad(strategy_, fake);
            auto sub204 = ad.OnShowFailed().Add(
                [&](const AdError&) { order.push_back("game " + std::to_string(fake->loads)); });
            auto sub206 = ad.OnVideoClosed().Add([&] { order.push_back("game " + std::to_string(fake->loads)); });
            if (c.close) {
                fake->OnVideoClosed().Raise();
            } else {
                fake->OnShowFailed().Raise(Error(AdErrorCode::NoAdToShow));
            }
            order.push_back("loads " + std::to_string(fake->loads));
        }
        EXPECT_EQ(order, (std::vector<std::string>{"game 0", "loads 1"})) << c.what;
        EXPECT_FALSE(strategy_->IsCoolingDown()) << c.what << ": no cool-down";
    }
}

TEST_F(RequestTest, ASharedStrategyReloadsBothFormatsAfterOneCooldown) {
    auto inter = std::make_shared<FakeInterstitial>();
    auto video = std::make_shared<FakeRewardVideo>();
    AutoRequestInterstitial a(strategy_, inter);
    AutoRequestRewardVideo b(strategy_, video);
    inter->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    video->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    EXPECT_EQ(strategy_->RetryAttempt(), 1);
    Step(8, kQuarter);
    EXPECT_EQ(inter->loads, 1);
    EXPECT_EQ(video->loads, 1);
    video->OnLoadSucceeded().Raise();
    EXPECT_EQ(strategy_->RetryAttempt(), 0) << "a success of either resets the shared count";
}

TEST_F(RequestTest, TheBannerReRequestRepeatsTheLastLoad) {
    auto fake = std::make_shared<FakeBanner>();
    AutoRequestBanner banner(strategy_, fake);
    std::vector<std::string> order;
    auto sub238 = banner.OnLoadFailed().Add(
        [&](const AdError&) { order.push_back(strategy_->IsCoolingDown() ? "cooling" : "idle"); });
    banner.Load(AdPlacement("Bottom"), BannerSize::Standard, BannerPosition::Bottom);
    fake->OnLoadFailed().Raise(Error(AdErrorCode::NoInternet));
    EXPECT_EQ(order, (std::vector<std::string>{"idle"})) << "the game hears it before the request";
    Step(8, kQuarter);
    ASSERT_EQ(fake->loads.size(), 2u);
    EXPECT_EQ(fake->loads[1].placement.ToString(), "Bottom");
    EXPECT_EQ(fake->loads[1].size, BannerSize::Standard);
    EXPECT_EQ(fake->loads[1].position, BannerPosition::Bottom);
    fake->OnLoadSucceeded().Raise(AdPlacement("Bottom"));
    EXPECT_EQ(strategy_->RetryAttempt(), 0);
}

TEST_F(RequestTest, SetRequestStrategyMovesTheRequestHandler) {
    auto fake = std::make_shared<FakeInterstitial>();
    AutoRequestInterstitial ad(strategy_, fake);
    auto other = std::make_shared<FixedCooldown>(250);
    ad.SetRequestStrategy(other);
    EXPECT_TRUE(strategy_->OnRequest().Empty());
    fake->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    EXPECT_FALSE(strategy_->IsCoolingDown());
    Step(1, kQuarter);
    EXPECT_EQ(fake->loads, 1);
}

}  // namespace
