// App-open adverts: the walk through the three advert units, the start-up advert, the 4-hour
// keep, the return from the game's interstitial and a return while an advert is up.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/AppOpenAdService.h"
#include "engine/sdk/DesktopServices.h"
#include "game/appopen/AppOpenAds.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace sdk = engine::sdk;
using Game::AppOpenAdManager;
using std::chrono::hours;
using std::chrono::minutes;

// Each test gets a new service with three unit ids and one-frame latencies, a manager reset to its
// initial state and a fixed UTC clock. A few Step calls are therefore enough for a load, and an
// advert ages only when AdvanceClock is called.
class AppOpenTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        sdk::AppOpenSettings settings;
        settings.unitIds = {"unit-1", "unit-2", "unit-3"};
        settings.initLatencyFrames = 1;
        settings.loadLatencyFrames = 1;
        settings.showSeconds = 1.0;
        sdk::SdkSettings all;
        all.appOpen = settings;
        sdk::SdkSettings::SetCurrent(all);
        service_ = std::make_shared<sdk::AppOpenAdService>(settings);
        sdk::AppOpenAdService::SetInstance(service_);
        AppOpenAdManager::ResetInstance();
        // The same base date as in AdvanceClock, which sets base plus now_; change both together
        // or the first advance would jump.
        engine::Clock::SetFixedUtc(std::chrono::sys_days(std::chrono::year{2026} / 5 / 1));
    }
    void TearDown() override {
        // The engine goes first, while the manager and the services that its objects may use are
        // still there.
        engine_.reset();
        AppOpenAdManager::ResetInstance();
        sdk::ResetServices();
        engine::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
    // The launcher as the boot scene has it: it starts the SDK, whose completion loads.
    void Launch() {
        auto object = engine::GameObject::Create("AppOpen");
        object->AddComponent<Game::AppOpenAdLauncher>();
        // One frame for the start and one for a load fit well inside six, so an advert from the
        // first unit has arrived when this returns.
        Step(6);
    }
    // Failed loads are logged too, so this is the order in which units were asked, counted from
    // SetUp because the service is new for each test.
    std::vector<std::string> Requests() const {
        std::vector<std::string> units;
        for (const auto& call : service_->log().CallsNamed("load"))
            units.push_back(call["unit"].get<std::string>());
        return units;
    }
    // Leaving and coming back within one call; the two frames let the advert come up before the
    // test looks at the overlay.
    void Resume() {
        engine().SetPause(true);
        engine().SetPause(false);
        Step(2);
    }
    // Advances add up in now_, so a second call counts from the first one and not from the base
    // date.
    void AdvanceClock(std::chrono::minutes by) {
        now_ += by;
        engine::Clock::SetFixedUtc(std::chrono::sys_days(std::chrono::year{2026} / 5 / 1) + now_);
    }

    std::shared_ptr<sdk::AppOpenAdService> service_;
    std::chrono::minutes now_{0};
};

// In these cases a fill of 1 makes the unit load and 0 makes it fail; requests is the exact order
// expected, and kept says whether any unit delivered.
struct TierCase {
    const char* name;
    double fill1, fill2, fill3;
    std::vector<std::string> requests;
    bool kept;
};

class AppOpenTierTest : public AppOpenTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(AppOpenTierTest, WalksTheTiersUntilOneLoads) {
    const auto& c = GetParam();
    // This has to come before Launch, whose frames already send the first request.
    service_->settings().unitFill = {{"unit-1", c.fill1}, {"unit-2", c.fill2}, {"unit-3", c.fill3}};
    Launch();
    // Room for three requests in a row, each with its own frame of latency.
    Step(10);
    EXPECT_EQ(Requests(), c.requests);
    auto& manager = AppOpenAdManager::Instance();
    // The index is back at the first unit both after a load and after all three have failed, so
    // the next walk starts from the top.
    EXPECT_EQ(manager.tierIndex(), 1);
    EXPECT_EQ(manager.hasAd() || manager.isShowingAd(), c.kept);
    // Loaded while the start-up advert may still show: it shows at once.
    EXPECT_EQ(service_->overlay() != nullptr, c.kept);
    EXPECT_EQ(manager.isShowingAd(), c.kept);
    EXPECT_EQ(manager.showFirstOpen(), c.kept);
}

// gtest builds the test names from the name field, so the names must be unique and free of spaces.
// In SecondTierLoads unit-3 would fill as well but is not asked, because the walk ends at unit-2.
INSTANTIATE_TEST_SUITE_P(
    Walks, AppOpenTierTest,
    ::testing::Values(TierCase{"FirstTierLoads", 1, 1, 1, {"unit-1"}, true},
                      TierCase{"SecondTierLoads", 0, 1, 1, {"unit-1", "unit-2"}, true},
                      TierCase{"AllTiersFail", 0, 0, 0, {"unit-1", "unit-2", "unit-3"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppOpenTest, ALoadAfterTheBootSceneIsKeptForTheNextReturn) {
    // With this off, the loaded advert stays in the manager instead of showing at start-up; it is
    // set before Launch because the load completes in there.
    AppOpenAdManager::ConfigOpenApp = false;
    Launch();
    auto& manager = AppOpenAdManager::Instance();
    ASSERT_TRUE(manager.hasAd());
    EXPECT_EQ(service_->overlay(), nullptr);
    Resume();
    EXPECT_NE(service_->overlay(), nullptr);
    EXPECT_TRUE(manager.isShowingAd());
    // A return while it is up shows nothing more.
    const auto shows = service_->log().Count("show");
    Resume();
    EXPECT_EQ(service_->log().Count("show"), shows);
    // Dismissed: dropped and loaded again from tier 1.
    service_->CloseOverlay();
    Step(3);
    EXPECT_FALSE(manager.isShowingAd());
    // One request from the launch and one after the dismissal; the returns themselves asked for
    // nothing.
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_TRUE(manager.hasAd());
}

TEST_F(AppOpenTest, AnAdvertIsKeptForLessThanFourHours) {
    AppOpenAdManager::ConfigOpenApp = false;
    Launch();
    auto& manager = AppOpenAdManager::Instance();
    ASSERT_TRUE(manager.hasAd());
    // 239 minutes, one short of the limit.
    AdvanceClock(hours{3} + minutes{59});
    EXPECT_TRUE(manager.IsAdAvailable());
    Resume();
    EXPECT_NE(service_->overlay(), nullptr);
    service_->CloseOverlay();
    Step(3);  // a fresh one loads at the current time
    ASSERT_TRUE(manager.hasAd());
    // The second advert was loaded at 3 h 59 min, so the clock now stands at 7 h 59 min and the
    // advert is exactly four hours old, which already counts as too old.
    AdvanceClock(hours{4});
    EXPECT_FALSE(manager.IsAdAvailable());
    const auto shows = service_->log().Count("show");
    const auto loads = Requests().size();
    Resume();
    EXPECT_EQ(service_->log().Count("show"), shows);
    EXPECT_EQ(Requests().size(), loads);  // and it is not reloaded by that attempt
}

TEST_F(AppOpenTest, TheReturnFromTheInterstitialShowsNothingTheNextOneDoes) {
    AppOpenAdManager::ConfigOpenApp = false;
    Launch();
    // The flag works once: the next return shows nothing and clears it, so the return after that
    // shows the advert that was kept.
    AppOpenAdManager::ResumeFromAds = true;
    Resume();
    EXPECT_EQ(service_->overlay(), nullptr);
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds);
    Resume();
    EXPECT_NE(service_->overlay(), nullptr);
}

}  // namespace
