/*
 * Brings the game's services up in two stages, then pauses and resumes play around full-screen
 * adverts. Initialize builds the local services and files them in the service locator, noting for
 * each a remover that OnDestroy runs. InitServices then goes through steps that feed one another:
 * configuration values choose the level list, and the level list gives the worlds and the range
 * the saved level is clamped to, so the steps cannot be freely reordered. Advert events reach
 * OutGame, ResumeGame and AdCooldown_ through subscriptions that OnDestroy drops before anything
 * else.
 */
#include "game/core/GameContext.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>

#include <fmt/format.h>

#include "ads/core/NullAdapters.h"
#include "ads/mediation/IronSourceAdapters.h"
#include "ads/requests/AutoRequestAdapters.h"
#include "ads/requests/RequestStrategies.h"
#include "ads/tracking/TrackedAdapters.h"
#include "data/localization/LocalizationService.h"
#include "data/sheet/RSD.h"
#include "engine/async/FrameWaits.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/sdk/RemoteConfigService.h"
#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"
#include "framework/audio/AudioManagerService.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/pooling/InternalPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/NativeVibration.h"
#include "game/save/SaveContent.h"
#include "services/analytics/Trackers.h"
#include "services/analytics/TrackingProviders.h"
#include "services/config/ConfigBlueprint.h"
#include "services/config/FirebaseConfigProvider.h"
#include "services/config/PlayPrefCache.h"
#include "services/notifications/AndroidNotifier.h"

namespace Game {

namespace AM = Tavrin::Games::AssetManagement;
namespace Ads = Tavrin::Ads::Adapters;
namespace Req = Tavrin::Ads::Extensions::Requests;
namespace Trk = Tavrin::Ads::Adapters::Extensions::Tracking;
namespace Cfg = Tavrin::Configs;
using engine::Log;
using Rook::Services::ServiceLocator;

namespace {

// The game handles no conversion data.
class NoConversionListener : public engine::sdk::IConversionListener {};
// The attribution service receives a plain pointer to this listener, so it is a static that lives
// until the program ends.
NoConversionListener& ConversionListener() {
    static NoConversionListener listener;
    return listener;
}

constexpr float kVolumeOn = 100.f;
constexpr int kReminderHour = 20;

// The currency notices as the dialog manager's dialogs: a plain auto-hiding notice, and the OK
// notice without a title.
class DialogNotices : public ICurrencyNotices {
  public:
    explicit DialogNotices(engine::Ref<Rook::UI::DialogManager> manager)
        : manager_(std::move(manager)) {}
    bool ShowAutoHide(const std::string& text) override {
        // A false result tells the caller that no notice came up, either because there is no
        // manager or because the manager gave no dialog.
        if (!manager_)
            return false;
        auto notice = manager_->TryShowModalDialog<Rook::UI::AutoHideNotificationDialog>(
            Framework::DialogId::GenericAutoHide);
        if (notice)
            notice->SetText(text);
        return static_cast<bool>(notice);
    }
    bool ShowOkNoTitle(const std::string& text) override {
        if (!manager_)
            return false;
        auto notice = manager_->TryShowModalDialog<Rook::UI::NotificationOkDialog>(
            Framework::DialogId::GenericOkNoTitle);
        if (notice)
            notice->SetContentText(text);
        return static_cast<bool>(notice);
    }

  private:
    engine::Ref<Rook::UI::DialogManager> manager_;
};

// A start-up failure reaches a person even while the engine's log is off: the error output and
// the data folder's "trickbox.log".
void ReportStartupFailure(const std::string& what) {
    const std::string line = "trickbox: start-up failed: " + what;
    std::fprintf(stderr, "%s\n", line.c_str());
    // Append mode keeps the lines of earlier failed starts. The unnamed stream closes at the end
    // of the statement, so the line is written out before the caller rethrows.
    std::ofstream(engine::sdk::DataFile("trickbox.log"), std::ios::app) << line << '\n';
    Log::Error(line);
}

}  // namespace

// The one request factory made here is later shared by the global asset loader and the sprite
// loader.
GameContext::GameContext()
    : addressableRequestFactory(std::make_shared<AM::AddressableRequestFactory>()),
      adCooldown(30.f) {}

GameContext::~GameContext() = default;

GameContext* GameContext::Current() {
    // Gives null both when there is no persistent context and when the persistent one is of
    // another type.
    return dynamic_cast<GameContext*>(BaseContext::Instance());
}

// The consumer is built on a plain pointer to the notices, so new notices need a new consumer.
// Before InitCurrencies there is no repository yet; the notices are then only stored, and that
// step builds the consumer with them.
void GameContext::SetCurrencyNotices(std::shared_ptr<ICurrencyNotices> notices) {
    currencyNotices_ = std::move(notices);
    if (currencyRepository_)
        currencyConsumer_ =
            std::make_shared<LocalCurrencyConsumer>(currencyRepository_.get(), currencyNotices_.get());
}

// ---- PreInitialize and Initialize ------------------------------------------------------------

void GameContext::PreInitialize() {
    BaseContext::PreInitialize();
    // Numbers are always read and written in the invariant form here: nothing to switch.
    startSessionUtc_ = engine::Clock::UtcNow();
    globalAssetLoader_ = std::make_shared<AM::AssetLoader>(addressableRequestFactory);
    engine::Application::SetTargetFrameRate(60);
    Log::SetEnabled(false);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

engine::Task<> GameContext::Initialize() {
    co_await BaseContext::Initialize();
    // Must exist before InitGameData and InitLocalizeService, which both read their sheets with
    // it.
    sheetSerializer = std::make_shared<Rook::Sheet::RSDSerializerDefaultMini>(
        std::make_shared<Rook::Sheet::RSDConverterAOT>());
    InitAudioService();
    InitPoolService();
    InitGameData();
    InitLocalizeService();
    InitVibrationService();
    InitDialog();
}

// Files the service in the locator; the context takes it out again when it goes, unless
// something else has been filed under T since.
template <typename T>
static void RegisterService(std::vector<std::function<void()>>& removers,
                            std::shared_ptr<T> service) {
    ServiceLocator::Register<T>(service);
    // The remover holds the service weakly, so the list of removers does not prolong its life.
    std::weak_ptr<T> mine = service;
    removers.push_back([mine] {
        auto current = ServiceLocator::GetService<T>();
        // The test for a live current service comes first: with nothing filed and the own service
        // gone, both sides would be null and compare equal.
        if (current && current == mine.lock())
            ServiceLocator::RemoveService<T>();
    });
}

void GameContext::InitAudioService() {
    for (const auto& sound : _sounds) {
        engine::SoundDef def;
        def.name = sound.name;
        def.bus = sound.bus;
        def.volume = sound.volume;
        // A sound without a file is still added under its name, with an empty clip list.
        if (!sound.file.empty())
            def.clips.push_back(engine::SoundClip{sound.file});
        engine::AudioManager::AddSound(std::move(def));
    }
    audioService_ = std::make_shared<AudioService::AudioManagerService>();
    RegisterService<AudioService::IAudioService>(registered_, audioService_);
}

void GameContext::InitPoolService() {
    RegisterService<Rook::Pools::IPoolService>(
        registered_, std::make_shared<Rook::Pooling::InternalPoolService>());
}

void GameContext::InitGameData() {
    // Missing sheet data does not stop the start-up: InitLevels and InitRepositories test for it
    // again and go on with empty row lists.
    if (gameSheetData)
        gameSheetData->Init(this, sheetSerializer);
    else
        Log::Error("[GameContext] no game sheet data");
}

void GameContext::InitLocalizeService() {
    if (!localizeData) {
        Log::Error("[GameContext] no localization data");
        return;
    }
    // The sheet is read before the localization service is built on it.
    localizeData->Init(this, sheetSerializer);
    RegisterService<Rook::Localization::ILocalizationService>(
        registered_, std::make_shared<Rook::Localization::LocalizationService>(*localizeData));
}

void GameContext::InitVibrationService() {
    vibrationService_ = std::make_shared<VibrationService::NativeVibration>();
    RegisterService<VibrationService::IVibrationService>(registered_, vibrationService_);
}

void GameContext::InitDialog() {
    if (dialogManager) {
        dialogManager->Initialize();
        RegisterService<Rook::UI::DialogManager>(registered_, dialogManager.lock());
    } else {
        Log::Error("[GameContext] no dialog manager");
    }
    // Notices set earlier through SetCurrencyNotices are kept; the dialog versions are only the
    // default. This runs before InitCurrencies, so the consumer is never first built without
    // notices.
    if (!currencyNotices_)
        currencyNotices_ = std::make_shared<DialogNotices>(dialogManager);
}

void GameContext::OnDestroy() {
    // The advert and fetch handlers capture this context, so their subscriptions go before the
    // members they use.
    adSubscriptions_.clear();
    fetchSubscription_.Reset();
    spriteLoader_.reset();
    for (auto& remove : registered_)
        remove();
    registered_.clear();
    BaseContext::OnDestroy();
}

// ---- InitServices ----------------------------------------------------------------------------

engine::Task<> GameContext::InitServices() {
    // Names the step under way, so that the report of an exception reads like "levels: ..."
    // followed by the exception's own text. Update it before each new step, or a failure is
    // reported under the previous one.
    const char* step = "dependency check";
    try {
        co_await CheckDependencies();
        step = "remote configuration";
        co_await InitConfigs();
        step = "analytics";
        InitAnalyticTracker();
        step = "adverts";
        co_await InitAds(tracker_);
        step = "rating levels";
        InitRateConfig();
        step = "levels";
        InitLevels();
        step = "repositories";
        InitRepositories();
        step = "currencies";
        InitCurrencies();
        step = "notifications";
        InitNotification();
        step = "attribution";
        InitApFlyer();
        step = "save";
        InitSave();
    } catch (const std::exception& e) {
        ReportStartupFailure(fmt::format("{}: {}", step, e.what()));
        // Rethrown so that the awaiting scene learns of the failure too; the initialized flag
        // below is then never set.
        throw;
    }
    SetIsInitialized(true);
}

engine::Task<> GameContext::CheckDependencies() {
    auto remote = engine::sdk::RemoteConfigService::SharedInstance();
    // The status is not examined: start-up continues whatever it says, and only an exception ends
    // it here.
    [[maybe_unused]] auto status = co_await remote->CheckDependenciesAsync();
}

engine::Task<> GameContext::InitConfigs() {
    auto cache = std::make_shared<Cfg::Core::PlayPrefCache>();
    config_ = std::make_shared<Cfg::Firebase::FirebaseConfigProvider>(cache);
    auto blueprint = std::make_shared<Cfg::Core::ConfigBlueprint>();
    blueprint->SetString(ConfigKey::LevelDevelopment, "")
        .SetString(ConfigKey::LevelProduction, "")
        .SetString(ConfigKey::ClientVersion, engine::Application::version())
        .SetInt(ConfigKey::AdLevel, 3)
        .SetFloat(ConfigKey::AdCooldown, 25.f)
        .SetString(ConfigKey::RateLevel, "5,15,25,35,45,55,65,75")
        .SetFloat(ConfigKey::BrainHintCost, 50.f)
        .SetFloat(ConfigKey::BrainRewardAdWin, 75.f)
        .SetFloat(ConfigKey::BrainRewardAdInGame, 50.f);
    // The local copy keeps the provider alive across the awaits below, independently of the
    // member.
    auto config = config_;
    co_await config->SetDefaultValues(blueprint);
    // Subscribed after the defaults are in place and before the fetch starts, so that a success
    // cannot arrive unheard.
    fetchSubscription_ = config->OnFetchSuccess().Add([this] { OnFetchSuccess(); });
    co_await config->Fetch();
}

void GameContext::OnFetchSuccess() {
    const auto text = [this](const char* key) { return config_->GetValue(key)->String(); };
    Log::Error("[RemoteConfig] Client version: " + text(ConfigKey::ClientVersion));
    Log::Error("[RemoteConfig] Level Dev: " + text(ConfigKey::LevelDevelopment));
    Log::Error("[RemoteConfig] Level Prod: " + text(ConfigKey::LevelProduction));
    Log::Error("[RemoteConfig] Ad Level: " + text(ConfigKey::AdLevel));
    Log::Error("[RemoteConfig] Ad Cooldown " + text(ConfigKey::AdCooldown));
    Log::Error("[RemoteConfig] Rate Level " + text(ConfigKey::RateLevel));
    // The cool-down is the one value copied into a member here. Until a fetch succeeds the member
    // holds the constructor's 30 seconds, not the blueprint's 25.
    adCooldown = config_->GetValue(ConfigKey::AdCooldown)->Float();
}

void GameContext::InitAnalyticTracker() {
    tracker_ = std::make_shared<Tavrin::Analytics::Tracking::Trackers::ReflectionTracker>(
        std::make_shared<Tavrin::Analytics::Tracking::Providers::FirebaseTrackingProvider>());
}

engine::Task<> GameContext::InitAds(
    std::shared_ptr<Tavrin::Analytics::Tracking::IAnalyticTracker> tracker) {
    // Debug builds use the stand-alone debug adapter and return here, so OnAdsInitialized does not
    // run and none of its pause or cool-down handlers are attached.
    if (engine::Application::isDebugBuild()) {
        ads_ = std::make_shared<Ads::DebugAdAdapter>();
        co_return;
    }
    ads_ = std::make_shared<Ads::IronSources::IronSourceAdapter>(
        engine::sdk::SdkSettings::Current().mediation.appKey);
    // The interstitial and the reward video share one request strategy object, while the banner
    // has its own, so the banner's requests do not affect theirs.
    auto shared = std::make_shared<Req::ExponentialCooldown>(999, 2);
    auto banner = std::make_shared<Req::ExponentialCooldown>(999, 2);
    // Cleared before Initialize is called, because the callback may set it at any moment from then
    // on, even during the call.
    adsInitialized_ = false;
    auto ads = ads_;
    ads->Initialize([this, ads, shared, banner, tracker](bool) {
        // Each advert is wrapped from the inside out: the mediation advert, then tracking, then
        // automatic requests. The outermost wrapper is what Banner(), Interstitial() and
        // RewardVideo() are expected to hand to the handlers.
        ads->SetBanner(std::make_shared<Req::AutoRequestBanner>(
            banner, std::make_shared<Trk::TrackedBanner>(
                        tracker, std::make_shared<Ads::IronSources::IronSourceBanner>())));
        ads->SetInterstitial(std::make_shared<Req::AutoRequestInterstitial>(
            shared, std::make_shared<Trk::TrackedInterstitial>(
                        tracker, std::make_shared<Ads::IronSources::IronSourceInterstitial>())));
        ads->SetRewardVideo(std::make_shared<Req::AutoRequestRewardVideo>(
            shared, std::make_shared<Trk::TrackedRewardVideo>(
                        tracker, std::make_shared<Ads::IronSources::IronSourceRewardVideo>())));
        OnAdsInitialized();
    });
    // Holds the start-up until OnAdsInitialized has attached its handlers and set the flag; later
    // steps therefore find the adverts wired.
    co_await engine::WaitUntil([this] { return adsInitialized_; });
}

void GameContext::OnAdsInitialized() {
    auto banner = ads_->Banner();
    auto interstitial = ads_->Interstitial();
    auto video = ads_->RewardVideo();
    // Stores each subscription in the list that OnDestroy clears; the handlers below rely on that,
    // since they use this context.
    const auto keep = [this](engine::Subscription subscription) {
        adSubscriptions_.push_back(std::move(subscription));
    };
    // The handlers hold their adapters weakly: an adapter's event must not keep it alive.
    std::weak_ptr<Ads::IBannerAdapter> weakBanner = banner;
    std::weak_ptr<Ads::IInterstitialAdapter> weakInterstitial = interstitial;
    std::weak_ptr<Ads::IRewardVideoAdapter> weakVideo = video;
    keep(banner->OnLoadSucceeded().Add([weakBanner](const Ads::AdPlacement&) {
        if (auto b = weakBanner.lock())
            b->Show();
    }));
    keep(interstitial->OnShowSucceeded().Add([this](const Ads::AdPlacement&) { OutGame(); }));
    keep(interstitial->OnClosed().Add([this, weakInterstitial] {
        // The wait counts scaled time, which OutGame has stopped, so the cool-down really begins
        // to run when ResumeGame below sets the scale back to 1. Only a closed interstitial starts
        // it; a failed one or a reward video does not.
        StartCoroutine(AdCooldown_());
        if (auto i = weakInterstitial.lock())
            i->Load();
        ResumeGame();
    }));
    // A failed show must also undo the pause, or the game could stay frozen and silent.
    keep(interstitial->OnShowFailed().Add([this](const Ads::AdError&) { ResumeGame(); }));
    keep(video->OnVideoOpened().Add([this] { OutGame(); }));
    keep(video->OnVideoClosed().Add([this, weakVideo] {
        if (auto v = weakVideo.lock())
            v->Load();
        ResumeGame();
    }));
    keep(video->OnShowFailed().Add([this](const Ads::AdError&) { ResumeGame(); }));
    // Loading starts only after every handler is attached, so that a quick answer is not missed;
    // the banner's handler is what shows it.
    banner->Load(Ads::AdPlacement("Bottom"), Ads::BannerSize::Standard, Ads::BannerPosition::Bottom);
    video->Load();
    interstitial->Load();
    // Set last, because it releases the wait in InitAds.
    adsInitialized_ = true;
}

void GameContext::InitRateConfig() {
    rateConfig_.ParseConfig(config_->GetValue(ConfigKey::RateLevel)->String());
}

void GameContext::InitLevels() {
    const std::string production = config_->GetValue(ConfigKey::LevelProduction)->String();
    // Builds the fallback catalogue from the game sheet, used both when the remote text is empty
    // and when it yields no level.
    const auto sheetLevels = [this] {
        std::vector<std::shared_ptr<SheetLevelData>> rows;
        if (gameSheetData)
            rows = gameSheetData->GetSheet<SheetLevelData>();
        return std::make_shared<SheetLevelRepository>(rows);
    };
    if (production.empty()) {
        levelRepository_ = sheetLevels();
        return;
    }
    std::string text = production;
    // The remote value separates its entries by spaces, while the repository is given one per
    // line: "a b" becomes "a" and "b" on two lines.
    for (char& c : text) {
        if (c == ' ')
            c = '\n';
    }
    auto remote = std::make_shared<RemoteLevelRepository>(text);
    // A remote text that parses to nothing must not leave the game without levels, so the sheet
    // takes over.
    if (remote->LevelNumber() == 0) {
        Log::Warning("[GameContext] \"level_prod\" holds no level; the sheet's levels are used");
        levelRepository_ = sheetLevels();
        return;
    }
    levelRepository_ = remote;
}

void GameContext::InitRepositories() {
    spriteLoader_ = std::make_shared<Game::SpriteLoader>(addressableRequestFactory);
    std::vector<std::shared_ptr<SheetMapConfig>> worlds;
    if (gameSheetData)
        worlds = gameSheetData->GetSheet<SheetMapConfig>();
    // Needs the level repository, so InitLevels has to run first.
    mapRepository_ = std::make_shared<Game::MapRepository>(levelRepository_->GetAll(), worlds);
}

void GameContext::InitCurrencies() {
    currencyRepository_ = std::make_shared<Game::CurrencyRepository>();
    currencyRepository_->AddCurrency(std::make_shared<Currency>(
        kBrainCurrencyName, CurrencyType::Brain, std::numeric_limits<float>::max()));
    // The consumer gets plain pointers; this context owns the repository and the notices and must
    // keep both while the consumer is in use.
    currencyConsumer_ =
        std::make_shared<LocalCurrencyConsumer>(currencyRepository_.get(), currencyNotices_.get());
}

void GameContext::InitNotification() {
    namespace N = Tavrin::Platforms::Notifications;
    Tavrin::OS::Notifications::Android::AndroidNotifier notifier;
    notifier.RequestPermissions();
    // Old reminders are cleared before the new one is scheduled, so that repeated starts do not
    // pile them up. The displayed notice removed next has id 0, the same id the new request uses.
    notifier.RemoveAllScheduledNotifications();
    notifier.RemoveDisplayedNotification(0);
    notifier.SendNotification(N::NotificationRequest(0)
                                  .SetFireTime(NextReminderTime(engine::Clock::Now()))
                                  .SetTitle(Rook::Localization::Localize("NotiTitle"))
                                  .SetText(Rook::Localization::Localize("NotiContent"))
                                  .SetRepeatable(true));
}

Tavrin::Platforms::Notifications::DateTime GameContext::NextReminderTime(
    engine::Clock::TimePoint localNow) {
    using namespace std::chrono;
    // Now() is the local wall time carried in a system-clock time point.
    const auto seconds = time_point_cast<std::chrono::seconds>(localNow).time_since_epoch();
    // Relabels the count as local time without any zone conversion, as it already is wall time.
    // Example: 21:30 on 31 May floors to 31 May, the hour is 21, the day moves to 1 June and the
    // result is 1 June 20:00. At exactly 20:00 the next day is chosen as well.
    const local_seconds local{seconds};
    auto day = floor<days>(local);
    const auto hour = duration_cast<hours>(local - day).count();
    if (hour >= kReminderHour)
        day += days{1};
    return local_seconds(day) + hours{kReminderHour};
}

void GameContext::InitApFlyer() {
    auto& attribution = engine::sdk::AttributionService::Instance();
    attribution.SetIsDebug(false);
    attribution.InitSDK(engine::sdk::SdkSettings::Current().attribution.devKey, "",
                        &ConversionListener());
    // Started only after the debug flag, key and listener have been set.
    attribution.StartSDK();
}

void GameContext::InitSave() {
    // The play state exists before the save manager loads, so the loader, which is given this
    // context, has an object to fill.
    gameData_ = Game::GameData::New();
    auto manager = std::make_shared<Rook::SaveGame::ConvertibleSaveManager>(this);
    manager->AddSaveLoadStrategy(std::make_shared<GameSaver>(this), std::make_shared<GameLoader>(this));
    saveManager_ = manager;
    bool loaded = false;
    try {
        loaded = manager->Load();
    } catch (const std::exception& e) {
        // A save that throws is treated like an absent one: the error is logged and first-start
        // state is applied, so the game still starts.
        Log::Error(fmt::format("[GameContext] the save could not be loaded: {}", e.what()));
    }
    if (!loaded)
        ApplyFirstLoad();
    // Runs on both paths, after the state is final, and needs the level repository from the
    // earlier step.
    ClampCurrentLevel();
}

void GameContext::ApplyFirstLoad() {
    // A new object replaces the one made in InitSave, so nothing a failed load had half written
    // survives.
    gameData_ = Game::GameData::New();
    SaveRoot fresh;
    SaveContext context = this;
    // Runs the player loader alone on an empty save root, with its last argument true to ask for
    // the first-start state.
    PlayerLoader().Load(0, fresh, context, true);
}

void GameContext::ClampCurrentLevel() {
    const auto count = levelRepository_->LevelNumber();
    // With an empty catalogue there is no valid order to clamp to, so the stored value stays.
    if (count < 1)
        return;
    const auto current = gameData_->CurrentLevelOrder();
    // Orders run from 1 to count. With 10 levels, 0 becomes 1, 12 becomes 10 and 7 stays, which
    // returns below without a warning.
    const auto clamped = current < 1 ? 1 : current > count ? count : current;
    if (clamped == current)
        return;
    Log::Warning(fmt::format(
        "[GameContext] the stored current level {} is not in the catalogue of {} levels; level "
        "{} is played instead",
        current, count, clamped));
    gameData_->SetCurrentLevelOrder(clamped);
}

// ---- Pause and cool-down ---------------------------------------------------------------------

void GameContext::ResumeGame() {
    engine::Time::SetTimeScale(1.f);
    // Before the save step there is no play state, and the music then counts as on. The player's
    // switch turned off gives volume 0, so closing an advert does not bring back unwanted music.
    if (audioService_)
        audioService_->SetMusicVol(gameData_ && !gameData_->Music ? 0.f : kVolumeOn);
}

void GameContext::OutGame() {
    engine::Time::SetTimeScale(0.f);
    if (audioService_)
        audioService_->SetMusicVol(0.f);
}

engine::Routine GameContext::AdCooldown_() {
    // Copied before the wait, so a configuration fetch during a cool-down affects only the next
    // one.
    const float seconds = adCooldown;
    gameData_->IsAdCooldowning = true;
    // A time scale of 0 holds this wait, so time spent in a full-screen advert does not shorten
    // the cool-down.
    co_yield engine::WaitForSeconds(seconds);
    gameData_->IsAdCooldowning = false;
}

}  // namespace Game
