#pragma once
// A whole start-up of the game from its content: the boot scene with the game context, over
// recording stand-ins of every outside service that note, in one shared list, the calls that
// mark each start-up step, in a data folder of its own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/AppOpenAdService.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/sdk/RemoteConfigService.h"
#include "engine/storage/Storage.h"
#include "framework/messaging/Messenger.h"
#include "game/appopen/AppOpenAds.h"
#include "game/boot/BootScene.h"
#include "game/core/GameContext.h"
#include "game/scene/GameScene.h"
#include "tests/game/game_fixture.h"

namespace game_test {

namespace sdk = engine::sdk;
using Order = std::shared_ptr<std::vector<std::string>>;

// Notes the dependency check, the defaults and the fetch. The lines are written when a call is
// made, not when its task completes.
class OrderedRemoteConfig : public sdk::ScriptedRemoteConfig {
  public:
    explicit OrderedRemoteConfig(Order order) : order_(std::move(order)) {
        // The calls take one or two frames instead of finishing at once, so steps that have to
        // wait for one another are really spread over frames.
        script().setDefaultsLatencyFrames = 1;
        script().fetchLatencyFrames = 2;
        script().activateLatencyFrames = 1;
    }
    engine::Task<sdk::DependencyStatus> CheckDependenciesAsync() override {
        order_->push_back("remote: dependency check");
        return ScriptedRemoteConfig::CheckDependenciesAsync();
    }
    engine::Task<> SetDefaultsAsync(sdk::DefaultValues defaults) override {
        order_->push_back("remote: defaults");
        return ScriptedRemoteConfig::SetDefaultsAsync(std::move(defaults));
    }
    engine::Task<> FetchAsync(std::chrono::seconds expiration) override {
        order_->push_back("remote: fetch");
        return ScriptedRemoteConfig::FetchAsync(expiration);
    }

  private:
    Order order_;
};

// Notes only the start of the service and the banner's load; other calls go straight to the
// recording base.
class OrderedMediation : public sdk::RecordingAdMediation {
  public:
    explicit OrderedMediation(Order order) : order_(std::move(order)) {}
    void Init(std::string_view key) override {
        order_->push_back("ads: init");
        RecordingAdMediation::Init(key);
    }
    void LoadBanner(sdk::MediationBannerSize size, sdk::MediationBannerPosition position) override {
        order_->push_back("ads: banner load");
        RecordingAdMediation::LoadBanner(size, position);
    }

  private:
    Order order_;
};

// The permission is noted when it is asked for, whatever the answer is and whenever it comes.
class OrderedNotifications : public sdk::ScriptedNotifications {
  public:
    explicit OrderedNotifications(Order order) : order_(std::move(order)) {}
    void RequestPermission(std::function<void(const sdk::PermissionAnswer&)> onAnswer) override {
        order_->push_back("notifications: permission");
        ScriptedNotifications::RequestPermission(std::move(onAnswer));
    }
    void Schedule(int id, const sdk::ScheduledNotification& notification) override {
        // The id is part of the line, so scheduling id 3 gives "notifications: schedule 3" and the
        // notifications can be told apart.
        order_->push_back("notifications: schedule " + std::to_string(id));
        ScriptedNotifications::Schedule(id, notification);
    }

  private:
    Order order_;
};

// Can also refuse to start, to show how a start-up goes on when one service throws.
class OrderedAttribution : public sdk::AttributionService {
  public:
    explicit OrderedAttribution(Order order) : order_(std::move(order)) {}
    void InitSDK(std::string_view key, std::string_view appId,
                 sdk::IConversionListener* listener) override {
        // Noted before the throw, so a refused start still shows in the list; the base class is
        // then not reached.
        order_->push_back("attribution: init");
        if (failInit)
            throw std::runtime_error("the attribution service refused to start");
        AttributionService::InitSDK(key, appId, listener);
    }
    void StartSDK() override {
        order_->push_back("attribution: start");
        AttributionService::StartSDK();
    }
    // To be set through attribution_ before Boot, since it is looked at only when InitSDK is
    // called.
    bool failInit = false;

  private:
    Order order_;
};

class GameStartupTest : public GameContentTest {
  protected:
    void SetUp() override {
        GameContentTest::SetUp();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trickbox-startup-XXXXXX").string();
        // mkdtemp makes the folder and writes its real name over the X's, so it needs the string's
        // own buffer, and `pattern` is the name to keep afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataDir_ = pattern;
        engine::Application::SetPersistentDataPath(dataDir_);
        order_ = std::make_shared<std::vector<std::string>>();
        remote_ = std::make_shared<OrderedRemoteConfig>(order_);
        mediation_ = std::make_shared<OrderedMediation>(order_);
        notifications_ = std::make_shared<OrderedNotifications>(order_);
        attribution_ = std::make_shared<OrderedAttribution>(order_);
        sdk::AppOpenSettings appOpen;
        appOpen.unitIds = {"unit-1", "unit-2", "unit-3"};
        appOpen.fill = 0.0;  // no app-open advert over the splash unless a test asks for one
        appOpen_ = std::make_shared<sdk::AppOpenAdService>(appOpen);
        // The game reaches the services through these instances, so all of them are replaced
        // before Boot can load a scene.
        sdk::RemoteConfigService::SetInstance(remote_);
        sdk::AdMediationService::SetInstance(mediation_);
        sdk::NotificationService::SetInstance(notifications_);
        sdk::AttributionService::SetInstance(attribution_);
        sdk::AppOpenAdService::SetInstance(appOpen_);
        sdk::SdkSettings settings;
        settings.mediation.appKey = "0a1b2c3d4";
        settings.attribution.devKey = "A1b2C3d4E5f6G7h8I9j0Kl";
        // Copied after the unit ids and the fill were set, so that the settings and the service
        // agree.
        settings.appOpen = appOpen;
        sdk::SdkSettings::SetCurrent(settings);
        // The manager outlives a single test, so what an earlier one left in it is dropped here
        // and again in TearDown.
        Game::AppOpenAdManager::ResetInstance();
    }
    void TearDown() override {
        engine_.reset();  // the scenes go first, while the stand-ins are still there
        Rook::EventSystem::Messenger::Cleanup(true);
        Game::AppOpenAdManager::ResetInstance();
        // Only after the engine is gone, as the scenes may still call the services while they are
        // destroyed.
        sdk::ResetServices();
        engine::Application::Reset();
        // Once the scenes are gone nothing of the game can write into the folder any more.
        std::filesystem::remove_all(dataDir_);
        GameContentTest::TearDown();
    }

    // Loads the boot scene; the context starts as on a phone.
    Game::GameContext* Boot(bool debug) {
        // Set before the scene loads, so that the start-up already sees the right kind of build.
        engine::Application::SetDebugBuild(debug);
        engine::SceneManager::LoadScene("Boot");
        // Kept as a Ref because a scene change may destroy the context. The returned plain pointer
        // does not notice that, so use it only while the context lives.
        context_ = engine::Ref<Game::GameContext>(Game::GameContext::Current());
        return context_.get();
    }
    // Steps until `done` holds or `limit` frames have passed; the frames stepped.
    int StepUntil(const std::function<bool()>& done, int limit = 2000) {
        // The condition is tested before the first frame, so 0 means that it already held. A
        // result equal to `limit` does not tell success on the last frame from giving up, so
        // callers check the condition again. The default of 2000 frames is about 33 s of game
        // time.
        int frames = 0;
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
    int StepUntilInitialized() {
        // An empty context_ counts as not initialized, so without Boot this runs to the limit.
        return StepUntil([this] { return context_ && context_->IsInitialized(); });
    }
    static Game::BootScene* BootController() {
        return engine::GameObject::FindObjectOfType<Game::BootScene>().get();
    }
    static bool InGameScene() {
        auto scene = engine::GameObject::FindObjectOfType<Game::GameScene>();
        // The scene object alone is not enough; it must also have been entered.
        return scene && scene->IsEnter();
    }
    // Writes the save item as the storage keeps it.
    void PutSave(const std::string& text) const {
        const auto folder = engine::storage::Storage::DefaultFolder();
        // Before the first start the folder may not exist, and an output stream does not create
        // folders.
        std::filesystem::create_directories(folder);
        // The stream is a temporary that closes with the statement, so the item is complete on
        // return. Call this before Boot, or the start-up will not find it.
        std::ofstream(folder + "/Save0", std::ios::binary) << text;
    }
    // Looks for the file name only, such as "Save0-unreadable", not at what it holds.
    bool SaveItemExists(const std::string& name) const {
        return std::filesystem::exists(engine::storage::Storage::DefaultFolder() + "/" + name);
    }

    std::string dataDir_;
    Order order_;
    // Held by their own types, so that a test can script them or read their records after the game
    // has been given them as plain services.
    std::shared_ptr<OrderedRemoteConfig> remote_;
    std::shared_ptr<OrderedMediation> mediation_;
    std::shared_ptr<OrderedNotifications> notifications_;
    std::shared_ptr<OrderedAttribution> attribution_;
    std::shared_ptr<sdk::AppOpenAdService> appOpen_;
    // Empty until Boot, and replaced by each further Boot.
    engine::Ref<Game::GameContext> context_;
};

}  // namespace game_test
