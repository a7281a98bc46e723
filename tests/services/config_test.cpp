// Remote configuration: the blueprint, the stored cache, the provider over the remote service and
// the null provider.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/device/Prefs.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/RemoteConfigService.h"
#include "services/config/ConfigBlueprint.h"
#include "services/config/FirebaseConfigProvider.h"
#include "services/config/NullConfigProvider.h"
#include "services/config/PlayPrefCache.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tavrin::Configs::Core;
using Tavrin::Configs::Firebase::FirebaseConfigProvider;
using Tavrin::Configs::Firebase::FirebaseConfigValue;
namespace fs = std::filesystem;

// ---- blueprint ----------------------------------------------------------------------------

TEST(ConfigBlueprintTest, KeysKeepTheirFirstPlaceAndExportGoesTypeByType) {
    ConfigBlueprint bp;
    bp.SetBool("flag", true)
        .SetString("name", "a")
        .SetInt("b", 1)
        .SetFloat("f", 2.5f)
        .SetInt("a", 2);
    // Setting an existing key replaces its value but keeps its place, so "b" stays ahead of "a".
    bp.SetInt("b", 7);
    EXPECT_EQ(bp.IntKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(bp.GetInt("b"), 7);
    ConfigMap exported = bp.Export();
    std::vector<std::string> keys;
    for (const auto& [key, value] : exported)
        keys.push_back(key);
    // Export puts integers first, then floats, strings and booleans, with first-set order inside
    // each type. That is why "flag", set first of all, comes out last at index 4.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "f", "name", "flag"}));
    EXPECT_EQ(std::get<std::int32_t>(exported[0].second), 7);
    EXPECT_EQ(std::get<float>(exported[2].second), 2.5f);
    EXPECT_EQ(std::get<bool>(exported[4].second), true);
}

// Each type has its own set of keys, so an integer "x" is not found by GetFloat. The same key
// under two types is accepted when set and rejected only by Export, where the types come together
// in one list.
TEST(ConfigBlueprintTest, MissingKeysAndKeysUnderTwoTypesFail) {
    ConfigBlueprint bp;
    bp.SetInt("x", 1);
    EXPECT_THROW(bp.GetFloat("x"), KeyNotFoundException);
    EXPECT_THROW(bp.GetString("y"), KeyNotFoundException);
    bp.SetBool("x", true);
    try {
        (void)bp.Export();
        FAIL() << "expected a duplicate key";
    } catch (const DuplicateKeyException& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: x");
    }
}

// ---- null provider ------------------------------------------------------------------------

TEST(NullConfigValueTest, StandardConversions) {
    struct Case {
        ConfigObject value;
        double d;
        std::int32_t i;
        std::int64_t l;
        std::string s;
        bool b;
    };
    // Each row gives one stored value and its reading as every type. Text is parsed for numbers,
    // so "12" gives 12 yet reads as false, while "True" reads as true and gives 0.
    const Case cases[] = {
        {std::int32_t{3}, 3.0, 3, 3, "3", true},
        {2.5f, 2.5, 2, 2, "2.5", true},  // half to even
        {3.5f, 3.5, 4, 4, "3.5", true},
        {0.1f, static_cast<double>(0.1f), 0, 0, "0.1", true},
        {true, 1.0, 1, 1, "True", true},
        {std::string("12"), 12.0, 12, 12, "12", false},
        {std::string("True"), 0.0, 0, 0, "True", true},
    };
    for (const Case& c : cases) {
        NullConfigValue v(c.value);
        EXPECT_EQ(v.Double(), c.d) << v.String();
        EXPECT_EQ(v.Float(), static_cast<float>(c.d)) << v.String();
        EXPECT_EQ(v.Int(), c.i) << v.String();
        EXPECT_EQ(v.Long(), c.l) << v.String();
        EXPECT_EQ(v.String(), c.s);
        EXPECT_EQ(v.Boolean(), c.b) << v.String();
    }
}

// Text that is no number, a value beyond its type's range and NaN give 0 and one logged error
// each. 3e9 is above the 32-bit limit of 2147483647 but fits in 64 bits, so the last conversion
// succeeds and the count stays at 3.
TEST(NullConfigValueTest, ConversionsThatCannotBeMadeGiveTheEmptyValueAndAreLogged) {
    trickbox::testing::LogCapture log;
    EXPECT_EQ(NullConfigValue(std::string("abc")).Double(), 0.0);
    EXPECT_EQ(NullConfigValue(3e9f).Int(), 0);
    EXPECT_EQ(NullConfigValue(std::numeric_limits<float>::quiet_NaN()).Long(), 0);
    EXPECT_EQ(NullConfigValue(3e9f).Long(), 3000000000);
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u) << log.Dump();
}

TEST(NullConfigProviderTest, ServesTheExportedDefaultsAndRaisesNothing) {
    NullConfigProvider provider;
    int events = 0;
    // The subscriptions are held in named variables so that they are still listening when the
    // calls below are made.
    auto sub109 = provider.OnFetchSuccess().Add([&] { ++events; });
    auto sub110 = provider.OnFetchError().Add([&] { ++events; });
    auto sub111 = provider.OnSetDefaultComplete().Add([&] { ++events; });
    auto bp = std::make_shared<ConfigBlueprint>();
    bp->SetInt("ad_level", 3).SetFloat("ad_cooldown", 25.f);
    auto set = provider.SetDefaultValues(bp);
    auto fetch = provider.Fetch();
    // No frame is stepped in this test: both tasks have to be complete when the calls return.
    EXPECT_TRUE(set.IsCompletedSuccessfully());
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(provider.GetValue("ad_level")->Int(), 3);
    EXPECT_EQ(provider.GetValue("ad_cooldown")->Float(), 25.f);
    auto missing = provider.GetValue("nope");
    // A missing key reads as the number zero, so its text is "0" and not an empty string.
    EXPECT_EQ(missing->String(), "0");
    EXPECT_EQ(missing->Int(), 0);
    EXPECT_EQ(missing->Double(), 0.0);
}

// ---- provider over the remote service -----------------------------------------------------

class ConfigProviderTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() /
               ("trickbox-config-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // The data path belongs to the whole process, so the old one is kept for TearDown to put
        // back.
        previousDataPath_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir_.string());
        // Comes after the path change, so that the stored values start out empty in this test's
        // own directory.
        engine::Prefs::Reset();
        NewService();
    }
    void TearDown() override {
        engine::sdk::ResetServices();
        engine::Prefs::Reset();
        EngineTest::TearDown();
        engine::Application::SetPersistentDataPath(previousDataPath_);
        fs::remove_all(dir_);
    }

    // A fresh remote service, as at the next start of the game.
    void NewService() {
        // Only the remote service is replaced. Prefs are left alone, so values stored by an
        // earlier run remain, and the script goes back to its defaults and has to be set again.
        service_ = std::make_shared<engine::sdk::ScriptedRemoteConfig>();
        engine::sdk::RemoteConfigService::SetInstance(service_);
    }

    // One key of each of the four types. A new blueprint is made per call because the provider
    // writes fetched and stored values into the one it is given.
    static std::shared_ptr<ConfigBlueprint> GameBlueprint() {
        auto bp = std::make_shared<ConfigBlueprint>();
        bp->SetInt("ad_level", 3)
            .SetFloat("ad_cooldown", 25.f)
            .SetString("level_rate", "5,15,25")
            .SetBool("flag", false);
        return bp;
    }

    struct Run {
        // Shared with the provider, so a test can read here what loading or fetching changed.
        std::shared_ptr<ConfigBlueprint> blueprint = GameBlueprint();
        std::unique_ptr<FirebaseConfigProvider> provider;
        std::vector<std::string> events;
        std::vector<engine::Subscription> subs;
    };

    // Start-up: hand the defaults over, then fetch, as the game does.
    Run Start() {
        Run run;
        run.provider = std::make_unique<FirebaseConfigProvider>(std::make_shared<PlayPrefCache>());
        auto& events = run.events;
        run.subs.push_back(run.provider->OnFetchSuccess().Add([&events] { events.push_back("success"); }));
        run.subs.push_back(run.provider->OnFetchError().Add([&events] { events.push_back("error"); }));
        run.subs.push_back(run.provider->OnSetDefaultComplete().Add([&events] { events.push_back("defaults"); }));
        auto set = run.provider->SetDefaultValues(run.blueprint);
        // The hand-over finishes on a frame, so it needs this step before its task can be checked.
        Step();
        EXPECT_TRUE(set.IsCompletedSuccessfully());
        auto fetch = run.provider->Fetch();
        Step();
        EXPECT_TRUE(fetch.IsCompletedSuccessfully());
        Step(2);  // the activation, when there is one
        return run;
    }

    fs::path dir_;
    std::string previousDataPath_;
    std::shared_ptr<engine::sdk::ScriptedRemoteConfig> service_;
};

// With no server and nothing stored, the defaults from the blueprint are all there is. The failed
// fetch still completes its task and is told only through the error event.
TEST_F(ConfigProviderTest, FirstStartOfflineRaisesTheErrorAndReadsTheCodeDefaults) {
    service_->script().online = false;
    Run run = Start();
    EXPECT_EQ(run.events, (std::vector<std::string>{"defaults", "error"}));
    EXPECT_EQ(run.provider->GetValue("ad_level")->Int(), 3);
    EXPECT_EQ(run.provider->GetValue("ad_cooldown")->Float(), 25.f);
    EXPECT_EQ(run.provider->GetValue("level_rate")->String(), "5,15,25");
    EXPECT_FALSE(run.provider->GetValue("flag")->Boolean());
    EXPECT_FALSE(engine::Prefs::HasKey("ad_level")) << "nothing stored without a success";
}

TEST_F(ConfigProviderTest, ASuccessfulFetchStoresEveryKeyAndALaterOfflineStartReadsIt) {
    // level_rate is left out on purpose, to show that a key the server does not define keeps its
    // default and is stored as well.
    service_->script().serverValues = {
        {"ad_level", "6"}, {"ad_cooldown", "12.5"}, {"flag", "true"}};
    // Two frames of activation separate the end of the fetch from the success event, so the order
    // of the two can be checked.
    service_->script().activateLatencyFrames = 2;
    Run run;
    run.provider = std::make_unique<FirebaseConfigProvider>(std::make_shared<PlayPrefCache>());
    std::vector<int> seen;  // what the success listeners read
    auto sub212 = run.provider->OnFetchSuccess().Add([&] {
        // Reads the same key from both sides: the provider already gives the activated 6 while the
        // blueprint still holds 3. The blueprint is updated, and the values stored, after the
        // listeners have run.
        seen = {run.provider->GetValue("ad_level")->Int(), run.blueprint->GetInt("ad_level")};
    });
    auto set = run.provider->SetDefaultValues(run.blueprint);
    Step();
    auto fetch = run.provider->Fetch();
    Step();
    EXPECT_TRUE(fetch.IsCompletedSuccessfully()) << "completes while the activation runs";
    EXPECT_TRUE(seen.empty());
    Step(2);
    EXPECT_EQ(seen, (std::vector<int>{6, 3})) << "listeners see the activated values first";
    EXPECT_EQ(run.blueprint->GetInt("ad_level"), 6);
    EXPECT_EQ(run.blueprint->GetFloat("ad_cooldown"), 12.5f);
    EXPECT_EQ(run.blueprint->GetString("level_rate"), "5,15,25") << "undefined keys keep defaults";
    EXPECT_EQ(engine::Prefs::GetInt("ad_level"), 6);
    EXPECT_EQ(engine::Prefs::GetFloat("ad_cooldown"), 12.5f);
    EXPECT_EQ(engine::Prefs::GetString("level_rate"), "5,15,25");
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("flag", -1), 1) << "booleans are stored as 1/0";

    NewService();
    service_->script().online = false;
    // This run has a fresh blueprint with 3 and an offline service, so the 6 read below can only
    // come from the values stored by the first run.
    Run next = Start();
    EXPECT_EQ(next.events, (std::vector<std::string>{"defaults", "error"}));
    EXPECT_EQ(next.provider->GetValue("ad_level")->Int(), 6);
    EXPECT_EQ(next.provider->GetValue("ad_cooldown")->Float(), 12.5f);
    EXPECT_TRUE(next.provider->GetValue("flag")->Boolean());
}

TEST_F(ConfigProviderTest, StoredValuesOverlayTheDefaultsAndOnlyOneReadsAsTrue) {
    engine::Prefs::SetInt("ad_level", 9);
    engine::Prefs::SetInt("flag", 2);
    PlayPrefCache cache;
    auto bp = GameBlueprint();
    // The default is turned to true so that the false read below must come from the stored 2 and
    // not from an unchanged default.
    bp->SetBool("flag", true);
    cache.Load(*bp);
    EXPECT_EQ(bp->GetInt("ad_level"), 9);
    EXPECT_EQ(bp->GetFloat("ad_cooldown"), 25.f) << "nothing stored: the current value";
    EXPECT_FALSE(bp->GetBool("flag")) << "a stored 2 is not true";
}

// The direct readings convert loosely. 4294967301 is 2^32 + 5, so its low 32 bits give 5. 1e300 is
// beyond the float range and becomes infinity, and text that does not parse gives 0 or false.
TEST_F(ConfigProviderTest, TypedReadingsTakeTheLowBitsAndNarrowFloats) {
    service_->script().serverValues = {{"big", "4294967301"},
                                       {"neg", "-1"},
                                       {"pi", "3.141592653589793"},
                                       {"huge", "1e300"},
                                       {"text", "abc"}};
    // The returned run, and the provider in it, are dropped at once. FirebaseConfigValue needs
    // just the key and reads from the installed service.
    Start();
    EXPECT_EQ(FirebaseConfigValue("big").Long(), 4294967301);
    EXPECT_EQ(FirebaseConfigValue("big").Int(), 5) << "the low 32 bits";
    EXPECT_EQ(FirebaseConfigValue("neg").Int(), -1);
    EXPECT_EQ(FirebaseConfigValue("pi").Float(), static_cast<float>(3.141592653589793));
    EXPECT_TRUE(std::isinf(FirebaseConfigValue("huge").Float()));
    EXPECT_EQ(FirebaseConfigValue("text").Int(), 0);
    EXPECT_EQ(FirebaseConfigValue("text").Double(), 0.0);
    EXPECT_FALSE(FirebaseConfigValue("text").Boolean());
    EXPECT_EQ(FirebaseConfigValue("nowhere").String(), "");
}

// Updating the blueprint is stricter than the direct readings: 1e300 is refused as a float here
// instead of becoming infinity. A refused value leaves its default and logs a warning naming the
// key, and the fetch as a whole still counts as a success.
TEST_F(ConfigProviderTest, AFetchedValueThatDoesNotConvertKeepsItsDefaultAndTheOthersUpdate) {
    service_->script().serverValues = {
        {"ad_level", "many"}, {"ad_cooldown", "1e300"}, {"flag", "maybe"}, {"level_rate", "1,2"}};
    Run run = Start();
    EXPECT_EQ(run.events, (std::vector<std::string>{"defaults", "success"}));
    EXPECT_EQ(run.blueprint->GetInt("ad_level"), 3);
    EXPECT_EQ(run.blueprint->GetFloat("ad_cooldown"), 25.f);
    EXPECT_FALSE(run.blueprint->GetBool("flag"));
    EXPECT_EQ(run.blueprint->GetString("level_rate"), "1,2");
    // The default that was kept is what gets stored, not the text that failed to convert.
    EXPECT_EQ(engine::Prefs::GetInt("ad_level"), 3);
    // The quotes are part of the search, so the warning must name the key in quotes.
    for (const char* key : {"\"ad_level\"", "\"ad_cooldown\"", "\"flag\""}) {
        EXPECT_TRUE(log_->Contains(engine::LogType::Warning, key)) << key;
    }
}

// The fetch itself succeeds here and the failure comes one stage later. Listeners must then hear
// the error and no success, and neither the blueprint nor the stored values may change.
TEST_F(ConfigProviderTest, AFailedActivationRaisesTheFetchErrorAndChangesNothing) {
    service_->script().serverValues = {{"ad_level", "6"}};
    service_->script().activationFails = true;
    Run run = Start();
    EXPECT_EQ(run.events, (std::vector<std::string>{"defaults", "error"}));
    EXPECT_EQ(run.blueprint->GetInt("ad_level"), 3);
    EXPECT_FALSE(engine::Prefs::HasKey("ad_level"));
    EXPECT_TRUE(log_->Contains(engine::LogType::Warning, "activating the fetched values failed"));
}

// A fetch can end without having succeeded or failed; a status still pending at the end is treated
// like a failure.
TEST_F(ConfigProviderTest, APendingFetchIsAnError) {
    service_->script().fetchEndsPending = true;
    Run run = Start();
    EXPECT_EQ(run.events, (std::vector<std::string>{"defaults", "error"}));
}

// Start-up waits on the hand-over before it fetches, so a failure there must neither fault the
// task nor hold back the completion event, which is raised exactly once.
TEST_F(ConfigProviderTest, AFailedDefaultHandOverStillCompletes) {
    service_->script().setDefaultsFails = true;
    FirebaseConfigProvider provider(std::make_shared<PlayPrefCache>());
    int completed = 0;
    auto sub305 = provider.OnSetDefaultComplete().Add([&] { ++completed; });
    auto set = provider.SetDefaultValues(GameBlueprint());
    Step();
    EXPECT_TRUE(set.IsCompletedSuccessfully());
    EXPECT_EQ(completed, 1);
}

TEST_F(ConfigProviderTest, AProviderGoneBeforeItsFetchEndsIsNotCalledBack) {
    auto provider = std::make_unique<FirebaseConfigProvider>(std::make_shared<PlayPrefCache>());
    auto set = provider->SetDefaultValues(GameBlueprint());
    auto fetch = provider->Fetch();
    // Neither task has had a frame yet, so both are still waiting when the provider goes.
    provider.reset();
    // Lets both waits run out with no provider behind them: the fetch task must still complete, so
    // that its caller is not left waiting.
    Step(4);
    EXPECT_TRUE(fetch.IsCompleted());
}

}  // namespace
