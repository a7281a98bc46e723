// The outside-service stand-ins: latency through the main-thread queue, the remote
// configuration's value layers and conversions, the settings file, and the desktop forms'
// behaviour and JSON-lines logs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/RemoteConfigService.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine::sdk;
namespace fs = std::filesystem;

// Checks the service layer's scripted and desktop forms by calling them, advancing frames with
// Step and then reading events, getters or the JSON-lines files they leave. Answers travel through
// the main-thread queue, so a test steps enough frames before it looks for a result. The fixture
// gives a test its own directory, named by process id and test name, and makes it the persistent
// data path, so services with no folder set write there too. DesktopMediationTest builds on the
// same fixture with short latencies for adverts.
class SdkTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() /
               ("trickbox-sdk-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a directory of this name may be left from an earlier run. Its
        // old log lines would shift the indexes and counts the tests rely on.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The path is static state of Application and outlives the test, so the old value is kept
        // for TearDown to put back.
        previousDataPath_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        // Services are reset while the data path still points at dir_. The directory is removed
        // last, once the path has been handed back.
        ResetServices();
        EngineTest::TearDown();
        engine::Application::SetPersistentDataPath(previousDataPath_);
        fs::remove_all(dir_);
    }

    // Parses one JSON value per line, in the order written. The newline that ends the last line
    // adds no entry, because getline finds nothing after it, and a file that does not exist gives
    // an empty vector.
    std::vector<Json> Lines(const std::string& name) const {
        std::vector<Json> lines;
        std::ifstream in(dir_ / name);
        for (std::string line; std::getline(in, line);)
            lines.push_back(Json::parse(line));
        return lines;
    }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and the code under test can read it at once.
        std::ofstream(dir_ / name) << text;
    }

    fs::path dir_;
    std::string previousDataPath_;
};

// ---- latency ------------------------------------------------------------------------------

TEST_F(SdkTest, PostAfterFramesRunsInStepTwoOfTheNthLaterFrame) {
    std::vector<std::int64_t> ranAt;
    for (int frames : {0, 1, 3}) {
        // Delays of 0 and 1 both run in frame 1, since even a zero delay goes through the queue; a
        // delay of 3 runs in frame 3.
        PostAfterFrames(frames, [&ranAt] { ranAt.push_back(engine::Time::frameCount()); });
    }
    EXPECT_TRUE(ranAt.empty()) << "never inside the call";
    Step(3);
    EXPECT_EQ(ranAt, (std::vector<std::int64_t>{1, 1, 3}));
}

TEST_F(SdkTest, PostAfterRealtimeIgnoresTheTimeScale) {
    int runs = 0;
    // With the scale at 0, scaled time stands still, so a delay measured in it would never run
    // out.
    engine::Time::SetTimeScale(0.f);
    PostAfterRealtime(0.5, [&runs] { ++runs; });
    // Half a second is 30 frames of 1/60 s. After 29 frames 0.483 s have passed, too few; two more
    // make 0.517 s, so the result does not depend on how 30 additions of 1/60 round.
    Step(29, 1.f / 60.f);
    EXPECT_EQ(runs, 0);
    Step(2, 1.f / 60.f);
    EXPECT_EQ(runs, 1);
}

// ---- remote configuration -----------------------------------------------------------------

TEST(RemoteValueTest, ConversionsGiveTheEmptyValueWhenTheTextDoesNotConvert) {
    struct Case {
        const char* text;
        std::optional<double> d;
        std::optional<std::int64_t> l;
        std::optional<bool> b;
    };
    // The columns convert independently. "2.5" and "1e3" are numbers but not whole-number text,
    // 9223372036854775808 is one past the largest 64-bit signed integer and so fits only the
    // double, and "42" is no boolean although "1" and "0" are.
    const Case cases[] = {
        {"42", 42.0, 42, std::nullopt},
        {" -7 ", -7.0, -7, std::nullopt},
        {"1", 1.0, 1, true},
        {"0", 0.0, 0, false},
        {"2.5", 2.5, std::nullopt, std::nullopt},
        {"1e3", 1000.0, std::nullopt, std::nullopt},
        {"9223372036854775808", 9223372036854775808.0, std::nullopt, std::nullopt},
        {"TRUE", std::nullopt, std::nullopt, true},
        {"off", std::nullopt, std::nullopt, false},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        RemoteValue v(c.text, ValueSource::Remote);
        EXPECT_EQ(v.TryDouble(), c.d) << c.text;
        EXPECT_EQ(v.TryLong(), c.l) << c.text;
        EXPECT_EQ(v.TryBoolean(), c.b) << c.text;
        // The plain getters turn a failed conversion into 0 or false. A caller that must tell
        // "off" from unreadable text needs the Try forms.
        EXPECT_EQ(v.DoubleValue(), c.d.value_or(0.0)) << c.text;
        EXPECT_EQ(v.LongValue(), c.l.value_or(0)) << c.text;
        EXPECT_EQ(v.BooleanValue(), c.b.value_or(false)) << c.text;
    }
    RemoteValue none;
    EXPECT_EQ(none.source(), ValueSource::Static);
    // An empty optional does not compare equal to 0, so this also shows that a default-constructed
    // value converts, unlike the text "abc".
    EXPECT_EQ(none.TryLong(), 0);
    EXPECT_EQ(none.StringValue(), "");
}

TEST_F(SdkTest, RemoteConfigReadsActivatedThenDefaultThenEmpty) {
    ScriptedRemoteConfig rc;
    rc.script().serverValues = {{"a", "remote"}};
    // Key a is in both layers, b to d only in the defaults and zz in neither, so a lookup reveals
    // which layer answered. Defaults are queued too and take effect a frame after the call.
    auto defaults = rc.SetDefaultsAsync(
        {{"a", std::string("default")}, {"b", std::int64_t{3}}, {"c", 25.0}, {"d", true}});
    EXPECT_FALSE(defaults.IsCompleted());
    Step();
    ASSERT_TRUE(defaults.IsCompletedSuccessfully());
    EXPECT_EQ(rc.GetValue("a").StringValue(), "default");
    EXPECT_EQ(rc.GetValue("c").StringValue(), "25");
    EXPECT_EQ(rc.GetValue("d").StringValue(), "true");
    EXPECT_EQ(rc.GetValue("zz").source(), ValueSource::Static);

    auto fetch = rc.FetchAsync(std::chrono::seconds(0));
    // The status changes inside the call itself, before the task has had a frame in which to
    // finish.
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Pending);
    Step();
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc.GetValue("a").StringValue(), "default") << "fetched values wait for activation";

    // Activation is a queued step of its own, so the server's values show one frame after this
    // call, not when the fetch ends.
    auto activation = rc.ActivateAsync();
    Step();
    ASSERT_TRUE(activation.IsCompletedSuccessfully());
    EXPECT_TRUE(activation.Result());
    EXPECT_EQ(rc.GetValue("a").source(), ValueSource::Remote);
    EXPECT_EQ(rc.GetValue("a").StringValue(), "remote");
    EXPECT_EQ(rc.GetValue("b").LongValue(), 3) << "keys the server lacks keep their default";
}

TEST_F(SdkTest, RemoteConfigFetchOfflineFaultsAndTellsFailure) {
    ScriptedRemoteConfig rc;
    rc.script().online = false;
    rc.script().fetchLatencyFrames = 3;
    auto fetch = rc.FetchAsync(std::chrono::seconds(0));
    // With a latency of 3 the task is still open after two frames and faults on the third. The
    // failure can then be read from the task or from Info().
    Step(2);
    EXPECT_FALSE(fetch.IsCompleted());
    Step();
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Offline);
}

TEST_F(SdkTest, DesktopRemoteConfigServesTheServerFileAndLogsItsCalls) {
    // The array under "bad" has no form as a configuration value. It is reported by its path when
    // the service is constructed, and the other four keys are still served.
    Write("server.json", R"({"ad_level": 5, "ad_cooldown": 12.5, "level_prod": "L1", "on": true,
                             "bad": [1]})");
    SdkSettings settings;
    settings.folder = dir_.string();
    settings.remoteConfig.serverFile = "server.json";
    settings.remoteConfig.fetchLatencyFrames = 2;
    DesktopRemoteConfig rc(settings);
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "/bad: expected a number"));

    auto fetch = rc.FetchAsync(std::chrono::seconds(0));
    Step(2);
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    auto activation = rc.ActivateAsync();
    Step(2);
    EXPECT_EQ(rc.GetValue("ad_level").LongValue(), 5);
    EXPECT_EQ(rc.GetValue("ad_cooldown").DoubleValue(), 12.5);
    EXPECT_EQ(rc.GetValue("level_prod").StringValue(), "L1");
    EXPECT_TRUE(rc.GetValue("on").BooleanValue());

    auto lines = Lines("remote-config.jsonl");
    std::vector<std::string> calls;
    for (const auto& l : lines)
        calls.push_back(l["call"]);
    // The service writes the ServerValues entry itself, ahead of the first call made here, which
    // is why the fetch is at index 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"ServerValues", "Fetch", "Activate"}));
    EXPECT_EQ(lines[1]["cacheExpirationSeconds"], 0);
    EXPECT_TRUE(lines[1].contains("frame"));
}

// ---- settings -----------------------------------------------------------------------------

TEST_F(SdkTest, SettingsReportEveryMismatchWithItsPathAndKeepTheDefault) {
    // Good and bad members sit side by side to show that a refused one leaves its neighbours
    // alone: a banner fill of 2 lies outside 0 to 1 and keeps the default 1.0, while the
    // interstitial fill next to it takes 0.5. The second error code is 2^64 - 1, which a plain
    // cast to a signed type would turn into -1.
    Json json = Json::parse(R"({
        "remoteConfig": {"offline": true, "fetchLatencyFrames": -1},
        "mediation": {"appKey": "0a1b2c3d4", "fillRate": {"banner": 2, "interstitial": 0.5},
                      "revenue": {"banner": null}, "errors": {"noFill": {"code": "x"},
                                                  "noInternet": {"code": 18446744073709551615}}},
        "notifications": "nope"
    })");
    SdkSettings s = SdkSettings::FromJson(json, "services.json");
    EXPECT_TRUE(s.remoteConfig.offline);
    EXPECT_EQ(s.remoteConfig.fetchLatencyFrames, RemoteConfigSettings{}.fetchLatencyFrames);
    EXPECT_EQ(s.mediation.appKey, "0a1b2c3d4");
    EXPECT_EQ(s.mediation.bannerFill, 1.0);
    EXPECT_EQ(s.mediation.interstitialFill, 0.5);
    // A null revenue leaves the optional empty, which is distinct from a revenue of zero.
    EXPECT_FALSE(s.mediation.bannerRevenue.has_value());
    EXPECT_EQ(s.mediation.noFill.code, 509);
    EXPECT_EQ(s.mediation.noInternet.code, 520);  // never wrapped round to -1
    for (const char* line :
         {"services.json: /remoteConfig/fetchLatencyFrames: expected a whole number of 0 or more",
          "services.json: /mediation/fillRate/banner: expected a number from 0 to 1",
          "services.json: /mediation/errors/noFill/code: expected a whole number",
          "services.json: /mediation/errors/noInternet/code: expected a whole number",
          "services.json: /notifications: expected an object"}) {
        EXPECT_TRUE(log_->Contains(engine::LogType::Error, line)) << line << "\n" << log_->Dump();
    }
    // The key came in with the same document that caused the errors above, so the messages must
    // not quote that document at large.
    EXPECT_FALSE(log_->Contains("0a1b2c3d4"));
}

TEST_F(SdkTest, SettingsFileThatIsNotJsonGivesTheDefaults) {
    Write("broken.json", "{ nope");
    // Load returns normally on text that does not parse. The error is reported at the root path
    // "/", as there is no member to name.
    SdkSettings s = SdkSettings::Load((dir_ / "broken.json").string());
    EXPECT_EQ(s.mediation.loadLatencyFrames, MediationSettings{}.loadLatencyFrames);
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "broken.json: /: expected JSON"));
}

// ---- analytics ----------------------------------------------------------------------------

TEST_F(SdkTest, DesktopAnalyticsAppendsOneLinePerCall) {
    // No folder is set, so the log goes to the persistent data path, which SetUp has pointed at
    // dir_.
    DesktopAnalytics analytics{SdkSettings{}};
    analytics.LogEvent(
        "level_status",
        {{"eventName", std::string("level_status")}, {"level", std::int64_t{3}}, {"value", 0.14}});
    analytics.SetUserId("u1");
    analytics.SetUserProperty("time_play", "12");
    auto lines = Lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "level_status");
    // Comparing the dumped text fixes the number forms as well as the values: level stays the
    // integer 3, not 3.0, and 0.14 keeps its short form.
    EXPECT_EQ(lines[0]["parameters"].dump(),
              R"({"eventName":"level_status","level":3,"value":0.14})");
    EXPECT_EQ(lines[1]["call"], "SetUserId");
    EXPECT_EQ(lines[2]["value"], "12");
    EXPECT_TRUE(analytics.events().empty()) << "a whole session is not kept in memory";
}

// ---- notifications ------------------------------------------------------------------------

LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi = 0) {
    using namespace std::chrono;
    // Nothing here checks the date: a day past the month's end rolls over, so 30 February 2024
    // would silently become 1 March. Callers must pass real dates.
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi};
}

TEST(LocalDateTimeTest, TextFormRoundTrips) {
    EXPECT_EQ(FormatLocalDateTime(At(2024, 3, 9, 20)), "2024-03-09T20:00:00");
    EXPECT_EQ(ParseLocalDateTime("2024-03-09T20:00:00"), At(2024, 3, 9, 20));
    EXPECT_EQ(FormatLocalDateTime(At(1, 1, 1, 0)), "0001-01-01T00:00:00");
    // Three ways to fail: a day the month does not have, a space in place of the T, and hour 24,
    // which is not taken as the next midnight.
    for (const char* bad : {"2024-02-30T00:00:00", "2024-03-09 20:00:00", "2024-03-09T24:00:00"}) {
        EXPECT_FALSE(ParseLocalDateTime(bad).has_value()) << bad;
    }
}

TEST_F(SdkTest, ScriptedNotificationsDeliverDueOnesAndRepeat) {
    ScriptedNotifications n;
    std::vector<int> received;
    auto sub263 = n.NotificationReceived.Add([&](const ReceivedNotification& r) { received.push_back(r.id); });
    n.Schedule(0, {"default", "t", "x", "", At(2024, 3, 9, 20), std::chrono::hours(24)});
    n.Schedule(1, {"default", "t", "x", "", At(2024, 3, 9, 21), std::nullopt});
    EXPECT_EQ(n.DeliverDue(At(2024, 3, 9, 19)), 0);
    // Four evenings have passed for id 0 (9 to 12 March at 20:00), yet it is delivered once, and
    // with id 1 that makes 2. The one-off id 1 then leaves the schedule, while id 0 moves to the
    // first repeat after now, 13 March at 20:00.
    EXPECT_EQ(n.DeliverDue(At(2024, 3, 12, 22)), 2);
    EXPECT_EQ(received, (std::vector<int>{0, 1}));
    ASSERT_EQ(n.scheduled().size(), 1u);
    EXPECT_EQ(n.scheduled().at(0).fireTime, At(2024, 3, 13, 20)) << "next time after now";
    EXPECT_EQ(n.displayed().size(), 2u);
}

TEST_F(SdkTest, DesktopNotificationsKeepTheScheduleAndDeliverWhileRunning) {
    using namespace std::chrono;
    engine::Clock::SetFixedUtc(sys_days{year{2024} / 3 / 9} + hours{19});
    SdkSettings settings;
    settings.notifications.pollSeconds = 0.5;
    {
        // The inner scope ends the first service's life, so what follows depends on what it saved
        // to disk and not on an object still in memory.
        DesktopNotifications n(settings);
        n.RegisterChannel({"default", "Default Channel", "Generic notifications", 3});
        n.Schedule(0, {"default", "old", "x", "", At(2024, 3, 9, 20), std::nullopt});
        n.Schedule(0, {"default", "Evening", "Come back", "d", At(2024, 3, 9, 20), hours(24)});
    }
    Json saved = Json::parse(*ReadFile((dir_ / "notifications.json").string()));
    ASSERT_EQ(saved["scheduled"].size(), 1u) << "the same id replaces";
    EXPECT_EQ(saved["scheduled"][0]["title"], "Evening");
    EXPECT_EQ(saved["scheduled"][0]["fireTime"], "2024-03-09T20:00:00");

    // A later run, started after the time: the notification came while the game was closed.
    engine::Clock::SetFixedUtc(sys_days{year{2024} / 3 / 9} + hours{21});
    // Tells the new service that the player came in through notification 0, so
    // LastOpenedNotification has something to return.
    settings.notifications.openedById = 0;
    DesktopNotifications n(settings);
    std::vector<int> received;
    auto sub295 = n.NotificationReceived.Add([&](const ReceivedNotification& r) { received.push_back(r.id); });
    ASSERT_TRUE(n.LastOpenedNotification().has_value());
    EXPECT_EQ(n.LastOpenedNotification()->intentData, "d");
    // This instance registered no channel; the name comes from what the first one saved.
    EXPECT_EQ(n.channels().at("default").name, "Default Channel");
    Step(40);
    EXPECT_TRUE(received.empty()) << "shown before the game ran, so not announced";

    // The next evening comes while the game runs.
    engine::Clock::SetFixedUtc(sys_days{year{2024} / 3 / 10} + hours{20});
    // Enough frames to outlast pollSeconds, so a poll sees the new clock time. The entry is daily,
    // which is why it is due again on 10 March at 20:00.
    Step(40);
    EXPECT_EQ(received, (std::vector<int>{0}));
    // The fixed time is set through static calls and belongs to no object here, so it has to be
    // undone by hand.
    engine::Clock::UseSystemClock();
}

TEST_F(SdkTest, NotificationPermissionIsAskedAndAnsweredLater) {
    ScriptedNotifications n;
    n.script().permissionAnswer = {false, "denied"};
    std::optional<PermissionAnswer> answer;
    n.RequestPermission([&](const PermissionAnswer& a) { answer = a; });
    EXPECT_FALSE(answer.has_value());
    // The scripted answer is a refusal, but neither the callback nor permission() shows it until a
    // frame has passed.
    EXPECT_EQ(n.permission(), NotificationPermission::NotAsked);
    Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->granted);
    EXPECT_EQ(n.permission(), NotificationPermission::Denied);
}

// ---- advert mediation ---------------------------------------------------------------------

class DesktopMediationTest : public SdkTest {
  protected:
    // The base SetUp comes first because it creates the directory the logs go to. The figures set
    // here explain the Step counts below: 1 frame to start, 2 to load, and 1 second on screen.
    void SetUp() override {
        SdkTest::SetUp();
        settings_.mediation.appKey = "0a1b2c3d4";
        settings_.mediation.initLatencyFrames = 1;
        settings_.mediation.loadLatencyFrames = 2;
        settings_.mediation.showSeconds = 1.0;
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& l : Lines("mediation.jsonl"))
            calls.push_back(l["call"]);
        return calls;
    }
    SdkSettings settings_;
};

TEST_F(DesktopMediationTest, TheApplicationKeyNeverReachesALogInClear) {
    DesktopAdMediation sdk(settings_);
    sdk.Init(settings_.mediation.appKey);
    RecordingAdMediation recording;
    recording.Init(settings_.mediation.appKey);
    // This text is also nine characters long, so a check of length alone would let it through.
    sdk.Init("not-a-key");
    Step(2);
    EXPECT_EQ(Lines("mediation.jsonl")[0]["appKey"], "***(9)");
    EXPECT_EQ(recording.log().calls()[0]["appKey"], "***(9)");
    // Only the log hides the key; the recording form still hands it back in clear to a test that
    // asks.
    EXPECT_EQ(recording.appKey(), "0a1b2c3d4");
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "not 9 hexadecimal digits"));
    std::ifstream in(dir_ / "mediation.jsonl");
    // Reads the raw file as one string, so the key would be found in any field of any line, not
    // just under appKey.
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("0a1b2c3d4"), std::string::npos);
    EXPECT_FALSE(log_->Contains("0a1b2c3d4"));
}

TEST_F(DesktopMediationTest, LoadsFailWithTheSettingsErrorCodes) {
    struct Case {
        const char* what;
        bool init;
        bool offline;
        double fill;
        int code;
    };
    // Each case isolates one cause. The offline case keeps a fill of 1.0, so its 520 cannot come
    // from a missed fill, and a fill of 0.0 makes the miss certain.
    for (const Case& c :
         {Case{"not started", false, false, 1.0, 508}, Case{"offline", true, true, 1.0, 520},
          Case{"no fill", true, false, 0.0, 509}}) {
        SdkSettings s = settings_;
        s.mediation.offline = c.offline;
        s.mediation.interstitialFill = c.fill;
        s.mediation.rewardedFill = c.fill;
        DesktopAdMediation sdk(s);
        std::vector<int> codes;
        auto sub376 = sdk.InterstitialLoadFailed.Add([&](const MediationError& e) { codes.push_back(e.code); });
        if (c.init)
            sdk.Init(s.mediation.appKey);
        // Lets Init's one frame pass first; the two frames after the load call are the load
        // latency.
        Step();
        sdk.LoadInterstitial();
        Step(2);
        EXPECT_EQ(codes, (std::vector<int>{c.code})) << c.what;
        EXPECT_FALSE(sdk.IsInterstitialReady()) << c.what;
    }
}

TEST_F(DesktopMediationTest, AShownInterstitialIsAnOverlayThatClosesAfterItsDuration) {
    DesktopAdMediation sdk(settings_);
    std::vector<std::string> events;
    auto sub390 = sdk.InterstitialReady.Add([&] { events.push_back("ready"); });
    auto sub391 = sdk.InterstitialShowSucceeded.Add([&] { events.push_back("shown"); });
    auto sub392 = sdk.InterstitialClosed.Add([&] { events.push_back("closed"); });
    auto sub393 = sdk.ImpressionSucceeded.Add([&](const MediationImpression& i) {
        // to_string writes six decimals, hence "0.012000" below. The -1 would stand out in the
        // list if the revenue were missing.
        events.push_back(i.adUnit + " " + std::to_string(i.revenue.value_or(-1)));
    });
    sdk.Init(settings_.mediation.appKey);
    Step();
    sdk.LoadInterstitial();
    Step(2);
    ASSERT_TRUE(sdk.IsInterstitialReady());
    sdk.ShowInterstitial();
    ASSERT_TRUE(sdk.overlay().has_value());
    EXPECT_EQ(sdk.overlay()->kind, DesktopAdMediation::OverlayKind::Interstitial);
    engine::Time::SetTimeScale(0.f);  // the game pauses while a full-screen advert shows
    // One second is about 60 frames: the overlay is still up after 30 and gone after 61, one frame
    // to spare. It must run on unscaled time to close at all.
    Step(30);
    EXPECT_TRUE(sdk.overlay().has_value());
    Step(31);
    EXPECT_FALSE(sdk.overlay().has_value());
    EXPECT_EQ(events,
              (std::vector<std::string>{"ready", "shown", "interstitial 0.012000", "closed"}));
    EXPECT_FALSE(sdk.IsInterstitialReady());

    sdk.ShowInterstitial();  // nothing loaded
    std::vector<int> failed;
    // Subscribing after the failed show still catches the event, because the failure is queued for
    // the next frame and not raised inside ShowInterstitial.
    auto sub415 = sdk.InterstitialShowFailed.Add([&](const MediationError& e) { failed.push_back(e.code); });
    Step();
    EXPECT_EQ(failed, (std::vector<int>{509}));
}

TEST_F(DesktopMediationTest, RewardedVideosLoadByThemselvesAndRewardWhenWatched) {
    DesktopAdMediation sdk(settings_);
    std::vector<std::string> events;
    auto sub423 = sdk.RewardedVideoAvailabilityChanged.Add(
        [&](bool a) { events.push_back(a ? "available" : "unavailable"); });
    auto sub425 = sdk.RewardedVideoOpened.Add([&] { events.push_back("opened"); });
    auto sub426 = sdk.RewardedVideoRewarded.Add([&](const MediationPlacement&) { events.push_back("reward"); });
    auto sub427 = sdk.RewardedVideoClosed.Add([&] { events.push_back("closed"); });
    sdk.Init(settings_.mediation.appKey);
    // No load call is made: one frame for Init and two for the load that follows it by itself.
    Step(3);
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
    sdk.ShowRewardedVideo();
    Step(61);
    EXPECT_EQ(events,
              (std::vector<std::string>{"available", "opened", "unavailable", "reward", "closed"}));
    Step(2);
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable()) << "the next one loads after a close";

    events.clear();
    sdk.ShowRewardedVideo();
    // One frame is far short of the full second, so closing now must give no reward. The closed
    // event arrives inside CloseOverlay, without another step.
    Step();
    sdk.CloseOverlay();  // the player leaves early
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "unavailable", "closed"}));
}

TEST_F(DesktopMediationTest, BannerShowsWhereAskedAndReportsOneImpressionPerLoad) {
    DesktopAdMediation sdk(settings_);
    int impressions = 0;
    auto sub448 = sdk.ImpressionSucceeded.Add([&](const MediationImpression& i) {
        // Checked inside the handler, so an impression from another advert kind would fail the
        // test too.
        EXPECT_EQ(i.adUnit, "banner");
        ++impressions;
    });
    sdk.Init(settings_.mediation.appKey);
    Step();
    sdk.LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom);
    Step(2);
    EXPECT_TRUE(sdk.bannerVisible());
    EXPECT_EQ(sdk.bannerPosition(), MediationBannerPosition::Bottom);
    sdk.HideBanner();
    EXPECT_FALSE(sdk.bannerVisible());
    // Showing the same loaded banner again is not a new impression, so the count stays at 1.
    sdk.DisplayBanner();
    Step();
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(Calls().front(), "Init");
}

}  // namespace
