// The game's start-up from its content, frame by frame: the services in their order, the splash,
// the music, the hand-over to the game scene; debug and release; the remote values online and
// offline; the advert handlers; the reminder; a failing step.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "ads/core/NullAdapters.h"
#include "ads/mediation/IronSourceAdapters.h"
#include "engine/core/Time.h"
#include "engine/device/Prefs.h"
#include "framework/audio/AudioManagerService.h"
#include "tests/game/startup_fixture.h"

namespace game_test {
namespace {

using engine::LogType;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

// One row per build kind. splashSeconds counts from the start of the boot, so it includes the
// frames the services take; order is the complete, exact list of service calls expected in order_.
struct BuildCase {
    const char* name;
    bool debug;
    float splashSeconds;
    std::vector<std::string> order;
};

class StartupBuildTest : public GameStartupTest, public ::testing::WithParamInterface<BuildCase> {};

// Runs three phases on one boot: step until the services are up, step until the splash has
// finished, then step until the game scene is active. The frame count of the first phase feeds the
// timing check of the second.
TEST_P(StartupBuildTest, StartsEveryServiceInOrderThenHandsOverToTheGameScene) {
    const auto& c = GetParam();
    auto* context = Boot(c.debug);
    ASSERT_NE(context, nullptr) << log_->Dump();
    auto* boot = BootController();
    ASSERT_NE(boot, nullptr);

    const int initFrames = StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized()) << log_->Dump();
    EXPECT_LT(initFrames, 30);
    // Compares the whole list, so an extra, missing or swapped call fails the test. Adding a
    // service that records itself means extending both rows below.
    EXPECT_EQ(*order_, c.order);
    // Everything the screens rely on is there.
    EXPECT_TRUE(context->Config() && context->Tracker() && context->Ads() &&
                context->LevelRepository() && context->MapRepository() &&
                context->CurrencyRepository() && context->CurrencyConsumer() &&
                context->GameData() && context->SaveManager() && context->SpriteLoader());
    EXPECT_EQ(notifications_->scheduled().count(0), 1u);
    EXPECT_TRUE(attribution_->started());
    EXPECT_FALSE(attribution_->debug());
    EXPECT_EQ(attribution_->devKey(), "A1b2C3d4E5f6G7h8I9j0Kl");
    // Initialized and finished are separate states: the services are ready here while the splash
    // still has time to run.
    EXPECT_FALSE(boot->StartupFinished());

    // The splash fills over its designed time, shown from the first frame after the start-up.
    auto presenter = engine::GameObject::FindObjectOfType<Game::BootPresenter>();
    ASSERT_TRUE(presenter);
    std::vector<float> shown;
    const int splashFrames = StepUntil([&] {
        // The presenter is tested again on each call because the reference can turn empty once its
        // object is destroyed, and the splash or its view may not exist yet. Frames without a view
        // add no sample.
        if (auto splash = presenter ? presenter->Splash() : nullptr; splash && splash->View())
            shown.push_back(splash->View()->CurrentProgress());
        return boot->StartupFinished();
    });
    // At 60 frames a second, with 10 frames spent on initialization, Debug expects 1 * 60 - 10 =
    // 50 more frames and Release 8 * 60 - 10 = 470. The tolerance of 3 absorbs the frames lost at
    // the hand-over between phases.
    const float expectedFrames = c.splashSeconds * 60.f - static_cast<float>(initFrames);
    EXPECT_NEAR(static_cast<float>(splashFrames), expectedFrames, 3.f);
    // Must stop the test when there is no sample, since front() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.front(), 0.f);
    // Equal neighbours are allowed, so the bar may stand still for a frame but must not move
    // backwards.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_FLOAT_EQ(boot->LoadingProgress(), 1.f);
    EXPECT_FALSE(Game::AppOpenAdManager::ConfigOpenApp);
    EXPECT_EQ(engine::AudioManager::PlayingCount("BGM"), 1);

    // The limit keeps a hand-over that never comes from looping on; the next line then reports it.
    StepUntil([] { return InGameScene(); }, 400);
    EXPECT_TRUE(InGameScene());
    EXPECT_EQ(Game::GameContext::Current(), context);  // the context stayed
    EXPECT_EQ(log_->Count(LogType::Exception), 0u) << log_->Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Builds, StartupBuildTest,
    ::testing::Values(
        BuildCase{"Debug", true, 1.f,
                  {"remote: dependency check", "remote: defaults", "remote: fetch",
                   "notifications: permission", "notifications: schedule 0", "attribution: init",
                   "attribution: start"}},
        BuildCase{"Release", false, 8.f,
                  {"remote: dependency check", "remote: defaults", "remote: fetch", "ads: init",
                   "ads: banner load", "notifications: permission", "notifications: schedule 0",
                   "attribution: init", "attribution: start"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Plays the mediation events by hand. Each one is followed by a step before its effect is checked,
// and the interstitial and rewarded parts share the same context, so the second starts from the
// state the first left behind.
TEST_F(GameStartupTest, ReleaseAdvertsPauseTheGameResumeItAndStartTheCooldown) {
    auto* context = Boot(false);
    StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized()) << log_->Dump();
    ASSERT_NE(dynamic_cast<Tavrin::Ads::Adapters::IronSources::IronSourceAdapter*>(
                  context->Ads().get()),
              nullptr);
    EXPECT_EQ(mediation_->log().Count("Init"), 1u);
    EXPECT_EQ(mediation_->log().Count("LoadInterstitial"), 1u);

    mediation_->BannerLoaded.Raise();
    Step();
    EXPECT_GE(mediation_->log().Count("DisplayBanner"), 1u);

    auto audio = context->AudioService();
    mediation_->InterstitialShowSucceeded.Raise();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(audio->MusicVol(), 0.f);
    mediation_->InterstitialClosed.Raise();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(audio->MusicVol(), 100.f);
    EXPECT_TRUE(context->GameData()->IsAdCooldowning);
    // One load came from the start-up; the second shows that closing an advert requests the next
    // one.
    EXPECT_GE(mediation_->log().Count("LoadInterstitial"), 2u);
    const float cooldown = context->AdCooldownSeconds();
    // The cooldown is read from the context, so the test follows a changed setting. With 30 s this
    // steps 1790 frames, on top of the one already stepped after the close, and the cooldown must
    // still hold; 20 more frames carry it past the 1800th.
    Step(static_cast<int>(cooldown * 60.f) - 10);
    EXPECT_TRUE(context->GameData()->IsAdCooldowning);
    Step(20);
    EXPECT_FALSE(context->GameData()->IsAdCooldowning);

    // A player who switched the music off does not get it back from an advert.
    context->GameData()->Music = false;
    mediation_->RewardedVideoOpened.Raise();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    mediation_->RewardedVideoClosed.Raise();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(audio->MusicVol(), 0.f);
}

// The events are raised with no handler expected behind them, so neither the time scale nor the
// cooldown flag may change.
TEST_F(GameStartupTest, DebugBuildWiresNoAdvertEvents) {
    auto* context = Boot(true);
    StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized());
    EXPECT_NE(dynamic_cast<Tavrin::Ads::Adapters::DebugAdAdapter*>(context->Ads().get()), nullptr);
    EXPECT_EQ(mediation_->log().calls().size(), 0u);
    mediation_->InterstitialShowSucceeded.Raise();
    mediation_->InterstitialClosed.Raise();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(context->GameData()->IsAdCooldowning);
}

struct RemoteCase {
    const char* name;
    bool online;
    float cooldown;
    // A level id of the rating set. The values a fetch brings become active after the fetch
    // task, so this start-up still reads the stored (here: default) rating levels.
    const char* rateLevel;
    bool logged;            // the six fetch lines
    const char* stored;     // the rating levels stored by an earlier start's fetch, if any
};

class StartupRemoteTest : public GameStartupTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(StartupRemoteTest, RemoteValuesOrDefaults) {
    const auto& c = GetParam();
    // The script has to be filled before Boot, because the fetch runs during the start-up.
    remote_->script().online = c.online;
    remote_->script().serverValues = {{"ad_cooldown", "12.5"}, {"level_rate", "3,9"},
                                      {"ad_level", "4"}, {"client_version", "9.9"}};
    // Uses the same key as the remote value, which is how a list kept from an earlier start is
    // found again.
    if (c.stored != nullptr)
        engine::Prefs::SetString("level_rate", c.stored);
    auto* context = Boot(true);
    StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized()) << log_->Dump();
    Step(5);  // the activation ends after the fetch task
    EXPECT_FLOAT_EQ(context->AdCooldownSeconds(), c.cooldown);
    for (const char* line :
         {"[RemoteConfig] Client version: ", "[RemoteConfig] Level Dev: ",
          "[RemoteConfig] Level Prod: ", "[RemoteConfig] Ad Level: ", "[RemoteConfig] Ad Cooldown ",
          "[RemoteConfig] Rate Level "}) {
        // Checked in both directions: online each line must appear, offline none of them may.
        EXPECT_EQ(log_->Contains(LogType::Error, line), c.logged) << line;
    }
    if (c.logged) {
        EXPECT_TRUE(log_->Contains(LogType::Error, "[RemoteConfig] Ad Cooldown 12.5"));
        EXPECT_TRUE(log_->Contains(LogType::Error, "[RemoteConfig] Client version: 9.9"));
    }
    // In the Online row the server sends "3,9" yet level 15 must still match, which shows the
    // fetched list is not used in this start. In the last row level 9 matches through the stored
    // list, although the fetch fails.
    EXPECT_TRUE(context->RateConfig().HasLevel(c.rateLevel));
}

INSTANTIATE_TEST_SUITE_P(Fetch, StartupRemoteTest,
                         ::testing::Values(RemoteCase{"Online", true, 12.5f, "15", true, nullptr},
                                           RemoteCase{"Offline", false, 30.f, "15", false, nullptr},
                                           RemoteCase{"OfflineWithStoredValues", false, 30.f, "9",
                                                      false, "3,9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStartupTest, AFailingStepEndsTheStartUpOnTheSplashAndIsReportedWithTheLogOff) {
    // Set before Boot so that the attribution step fails while the start-up is running.
    attribution_->failInit = true;
    ::testing::internal::CaptureStderr();
    auto* context = Boot(true);
    // A fixed count, since initialization never completes here. 200 frames outlast the 60 of the
    // debug splash, so a start-up that wrongly carried on would have had time to finish it.
    Step(200);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(context->IsInitialized());
    // With logging off, the failure has to reach stderr and the log file by another way, which the
    // checks below confirm.
    EXPECT_FALSE(engine::Log::enabled());
    auto* boot = BootController();
    ASSERT_NE(boot, nullptr);  // still on the boot scene
    ASSERT_TRUE(boot->StartupFailure().has_value());
    EXPECT_FALSE(boot->StartupFinished());
    EXPECT_FALSE(InGameScene());
    EXPECT_EQ(engine::AudioManager::PlayingCount("BGM"), 0);
    EXPECT_EQ(context->GameData(), nullptr);  // the save step never ran
    EXPECT_NE(err.find("start-up failed: attribution: the attribution service refused to start"),
              std::string::npos)
        << err;
    std::ifstream logFile(dataDir_ + "/trickbox.log");
    std::stringstream text;
    text << logFile.rdbuf();
    EXPECT_NE(text.str().find("attribution: the attribution service refused to start"),
              std::string::npos);
}

// The daily reminder: 20:00 local time, today before 20:00, else tomorrow.
TEST(ReminderTimeTest, TwentyHundredTodayOrTomorrow) {
    using std::chrono::sys_days;
    using std::chrono::local_days;
    const auto day = std::chrono::year{2026} / 3 / 14;
    // The rows 19:59 and 20:00 pin the boundary: at exactly 20:00 today's reminder counts as past
    // and moves to the next day.
    const struct {
        int hour, minute;
        int dayOffset;
    } cases[] = {{0, 30, 0}, {19, 0, 0}, {19, 59, 0}, {20, 0, 1}, {23, 59, 1}};
    for (const auto& c : cases) {
        const auto now = sys_days(day) + hours{c.hour} + minutes{c.minute};
        const auto fire = Game::GameContext::NextReminderTime(now);
        EXPECT_EQ(fire, std::chrono::local_seconds(local_days(day) + days{c.dayOffset} + hours{20}))
            << c.hour << ":" << c.minute;
    }
}

TEST_F(GameStartupTest, TheReminderIsScheduledOnLocalTime) {
    // 18:30 UTC is 20:30 in a zone two hours ahead: the reminder is tomorrow's.
    const auto day = std::chrono::year{2026} / 3 / 14;
    // The clock and the offset are fixed before Boot because the reminder is scheduled during the
    // start-up.
    engine::Clock::SetFixedUtc(std::chrono::sys_days(day) + hours{18} + minutes{30});
    engine::Clock::SetLocalOffset(minutes{120});
    auto* context = Boot(true);
    StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized());
    engine::Clock::UseSystemClock();
    ASSERT_EQ(notifications_->scheduled().count(0), 1u);
    const auto& reminder = notifications_->scheduled().at(0);
    // 18:30 plus 120 minutes is 20:30 local on 14 March, so the reminder falls on 15 March at
    // 20:00. Comparing the UTC hour instead would give 14 March, and the test would catch it.
    EXPECT_EQ(reminder.fireTime,
              std::chrono::local_seconds(std::chrono::local_days(day) + days{1} + hours{20}));
    EXPECT_EQ(reminder.title, "Your daily brain workout");
    EXPECT_EQ(reminder.text, "New tricky puzzles are waiting. Can you solve them?");
    EXPECT_TRUE(reminder.repeatInterval.has_value());
}

}  // namespace
}  // namespace game_test
