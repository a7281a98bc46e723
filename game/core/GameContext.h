#pragma once
// GameContext: the game's one persistent application object. It builds every service the game
// uses, wires the advertising events to the game's pause and cool-down behaviour, holds the play
// state and runs the ordered start-up of the services (InitServices), which the boot scene awaits
// while the splash fills.
//
// What the screens may rely on once IsInitialized() is true: every accessor below gives a live
// service (never none), the save has been loaded into GameData, the level and world catalogues
// and the "Brain" currency exist.
#include <chrono>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/core/AdAdapters.h"
#include "data/save/SaveFiles.h"
#include "data/sheet/RSDAsset.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/content/AssetRef.h"
#include "engine/reflect/Describe.h"
#include "framework/audio/IAudioService.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/scenes/BaseContext.h"
#include "framework/vibration/IVibrationService.h"
#include "game/core/ConfigKey.h"
#include "game/core/GameData.h"
#include "game/core/SpriteLoader.h"
#include "game/currency/Currency.h"
#include "game/levels/LevelRepository.h"
#include "game/levels/MapRepository.h"
#include "services/analytics/AnalyticsCore.h"
#include "services/assets/AssetLoader.h"
#include "services/assets/AssetRequests.h"
#include "services/config/ConfigCore.h"
#include "services/notifications/Notifications.h"
#include "engine/core/Application.h"

namespace Rook::Sheet {
class IRSDSerializer;
}
namespace Rook::Localization {
class LocalizationService;
}

namespace Game {

// A sound the game plays by name (designer data of the context: the file, its bus, its volume).
struct GameSound {
    std::string name;
    std::string bus = "SFX";
    float volume = 1.f;
    std::string file;  // a WAV file, relative to the content folder; empty: a short tone
    TB_RECORD(GameSound, "Game") {
        type.Field("name", &GameSound::name)
            .Field("bus", &GameSound::bus)
            .Field("volume", &GameSound::volume)
            .Field("file", &GameSound::file);
    }
};

class GameContext : public Rook::SceneManagement::BaseContext {
  public:
    using Clock = std::chrono::system_clock;

    GameContext();
    ~GameContext() override;

    // The persistent game context, or none.
    static GameContext* Current();

    // InitServices' steps, in order; awaited by the boot scene.
    engine::Task<> InitServices();

    // Full-screen advert shown: game time and music stop. Closed or failed: both come back, the
    // music at the volume the player's music switch gives.
    void ResumeGame();
    void OutGame();
    // The interstitial cool-down: GameData().IsAdCooldowning for AdCooldownSeconds() of scaled
    // time, from the value read when it starts.
    engine::Routine AdCooldown_();

    Clock::time_point StartSessionUtc() const { return startSessionUtc_; }
    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> GlobalAssetLoader() const {
        return globalAssetLoader_;
    }
    std::shared_ptr<AudioService::IAudioService> AudioService() const { return audioService_; }
    std::shared_ptr<VibrationService::IVibrationService> VibrationService() const {
        return vibrationService_;
    }
    std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> Config() const { return config_; }
    std::shared_ptr<Tavrin::Analytics::Tracking::IAnalyticTracker> Tracker() const {
        return tracker_;
    }
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> Ads() const { return ads_; }
    LevelConfig& RateConfig() { return rateConfig_; }
    const LevelConfig& RateConfig() const { return rateConfig_; }
    std::shared_ptr<ILevelRepository> LevelRepository() const { return levelRepository_; }
    std::shared_ptr<Game::SpriteLoader> SpriteLoader() const { return spriteLoader_; }
    std::shared_ptr<IMapRepository> MapRepository() const { return mapRepository_; }
    std::shared_ptr<Game::CurrencyRepository> CurrencyRepository() const {
        return currencyRepository_;
    }
    std::shared_ptr<ICurrencyConsumer> CurrencyConsumer() const { return currencyConsumer_; }
    std::shared_ptr<Game::GameData> GameData() const { return gameData_; }
    std::shared_ptr<Rook::SaveGame::ISaveManager> SaveManager() const { return saveManager_; }
    engine::Ref<Rook::UI::DialogManager> DialogManager() const { return dialogManager; }
    // How the currency consumer tells the player (the dialog manager's notices).
    std::shared_ptr<ICurrencyNotices> CurrencyNotices() const { return currencyNotices_; }
    void SetCurrencyNotices(std::shared_ptr<ICurrencyNotices> notices);
    float AdCooldownSeconds() const { return adCooldown; }
    // The daily reminder's time for a local wall time: 20:00 today before 20:00, else tomorrow.
    static Tavrin::Platforms::Notifications::DateTime NextReminderTime(
        engine::Clock::TimePoint localNow);

    engine::AssetRef<Rook::Sheet::RSDAsset> gameSheetData;
    engine::AssetRef<Rook::Sheet::RSDAsset> localizeData;
    engine::Ref<Rook::UI::DialogManager> dialogManager;
    std::vector<GameSound> _sounds;

  protected:
    void PreInitialize() override;
    engine::Task<> Initialize() override;
    void OnDestroy() override;

  private:
    void InitAudioService();
    void InitPoolService();
    void InitGameData();
    void InitLocalizeService();
    void InitVibrationService();
    void InitDialog();

    engine::Task<> CheckDependencies();
    engine::Task<> InitConfigs();
    void OnFetchSuccess();
    void InitAnalyticTracker();
    engine::Task<> InitAds(std::shared_ptr<Tavrin::Analytics::Tracking::IAnalyticTracker> tracker);
    void OnAdsInitialized();
    void InitRateConfig();
    void InitLevels();
    void InitRepositories();
    void InitCurrencies();
    void InitNotification();
    void InitApFlyer();
    void InitSave();
    // The play state of a first start (level 1 unlocked, every other level locked).
    void ApplyFirstLoad();
    // A stored current level outside the catalogue becomes the nearest valid order.
    void ClampCurrentLevel();

    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetRequestFactory> addressableRequestFactory;
    std::shared_ptr<Rook::Sheet::IRSDSerializer> sheetSerializer;
    float adCooldown = 30.f;

    Clock::time_point startSessionUtc_{};
    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> globalAssetLoader_;
    std::shared_ptr<AudioService::IAudioService> audioService_;
    std::shared_ptr<VibrationService::IVibrationService> vibrationService_;
    std::shared_ptr<Tavrin::Configs::Core::IConfigProvider> config_;
    std::shared_ptr<Tavrin::Analytics::Tracking::IAnalyticTracker> tracker_;
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads_;
    LevelConfig rateConfig_;
    std::shared_ptr<ILevelRepository> levelRepository_;
    std::shared_ptr<Game::SpriteLoader> spriteLoader_;
    std::shared_ptr<IMapRepository> mapRepository_;
    std::shared_ptr<Game::CurrencyRepository> currencyRepository_;
    std::shared_ptr<ICurrencyConsumer> currencyConsumer_;
    std::shared_ptr<ICurrencyNotices> currencyNotices_;
    std::shared_ptr<Game::GameData> gameData_;
    std::shared_ptr<Rook::SaveGame::ISaveManager> saveManager_;
    std::vector<std::function<void()>> registered_;  // take out what this context filed
    std::vector<engine::Subscription> adSubscriptions_;
    engine::Subscription fetchSubscription_;
    bool adsInitialized_ = false;

    TB_REFLECT(GameContext, "Game", Rook::SceneManagement::BaseContext) {
        type.Field("gameSheetData", &GameContext::gameSheetData)
            .Field("localizeData", &GameContext::localizeData)
            .Field("dialogManager", &GameContext::dialogManager)
            .Field("_sounds", &GameContext::_sounds);
    }
};

}  // namespace Game
