/*
 * Runs a level from loading its template to the win screen, and builds the views around it.
 * GameScene keeps the current and next level, the spawned object and a generation counter;
 * StartNewLevel loads, spawns and plays, and a LevelComplete broadcast leads through a rating
 * dialog, an interstitial or neither to ShowLevelComplete, which cleans up, saves progress and
 * swaps the views. GamePresenter creates the view presenters and wires the map and settings events
 * to the scene. LevelAutoPlay plays a level already in the scene without GameScene, registering
 * the services itself.
 */
#include "game/scene/GameScene.h"

#include <fmt/format.h>

#include "ads/core/AdTypes.h"
#include "data/localization/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "framework/audio/AudioManagerService.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/messaging/Messenger.h"
#include "framework/pooling/IPoolService.h"
#include "framework/pooling/InternalPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/NativeVibration.h"
#include "game/appopen/AppOpenAds.h"
#include "game/core/EventKey.h"
#include "game/screens/GameplayScreens.h"
#include "game/screens/MapPresenter.h"
#include "game/screens/WinScreen.h"
#include "services/analytics/EventRecords.h"

namespace Game {

using namespace engine;
using Framework::DialogId;
using Rook::EventSystem::Callback;
using Rook::EventSystem::Messenger;
using Rook::Services::ServiceLocator;
using Tavrin::Analytics::Tracking::Trackers::Feature_LEVEL_STATUS;

namespace {

// The registered service wins over a search of the scene's objects. The result is empty when
// neither has a manager, so callers test it.
Ref<Rook::UI::DialogManager> FindDialogManager() {
    if (auto filed = ServiceLocator::GetService<Rook::UI::DialogManager>())
        return Ref<Rook::UI::DialogManager>(filed.get());
    auto found = GameObject::FindObjectsOfType<Rook::UI::DialogManager>();
    return found.empty() ? Ref<Rook::UI::DialogManager>() : found.front();
}

// A code the reflected enum does not name comes out as its number, so the log line still tells
// codes apart.
std::string ErrorCodeName(Tavrin::Ads::Adapters::AdErrorCode code) {
    const auto* name = ReflectEnum(static_cast<Tavrin::Ads::Adapters::AdErrorCode*>(nullptr))
                           .NameOf(static_cast<std::int64_t>(code));
    return name != nullptr ? *name : std::to_string(static_cast<int>(code));
}

}  // namespace

// ---- LevelPlayer, HintPlayer, LevelComplete ----

Task<> LevelPlayer::Play() {
    Ref<LevelPlayer> self(this);
    co_await timeline->Play();
}

// Called by GameScene::CleanUpCurrentLevel; StartNewLevel, waiting in Play, takes the resulting
// OperationCanceledException as the normal end of the level.
void LevelPlayer::Cancel() {
    if (timeline)
        timeline->Cancel();
}

// The copy is made once. A further Awake on the same object leaves availableHints alone, so hints
// that ShowNextHint has dropped do not come back.
void HintPlayer::Awake() {
    if (copied_)
        return;
    copied_ = true;
    availableHints = hints;
}

Task<> HintPlayer::ShowNextHint() {
    if (availableHints.empty())
        co_return;
    // Goes from the back so that an erase does not move entries still to be visited. The test
    // reads i before lowering it, so an unsigned i stops cleanly: size 3 visits 2, 1, 0.
    for (std::size_t i = availableHints.size(); i-- > 0;) {
        const auto& hint = availableHints[i];
        if (!hint || hint->Completed())
            availableHints.erase(availableHints.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (availableHints.empty())
        co_return;
    // Takes its own Ref, since the list may change during the await. The hint stays in the list
    // until a later call finds it completed, so asking again before that runs the same hint again.
    Ref<VisualFlow::BaseHint> hint = availableHints.front();
    co_await hint->Execute(tokenSource.Token());
}

// Rebuilds `hints` only. Once Awake has made its copy, a call here does not change what
// ShowNextHint offers.
void HintPlayer::GetHints() {
    hints.clear();
    for (const auto& hint : gameObject().GetComponentsInChildren<VisualFlow::BaseHint>(false))
        hints.push_back(hint);
}

// The broadcast is the only link from a level's content to its host: GameScene and LevelAutoPlay
// each listen for this key.
Task<> LevelComplete::OnExecuting(CancellationToken) {
    Messenger::Broadcast(EventKey::LevelComplete);
    co_return;
}

// ---- GameScene ----

Task<void> GameScene::RequestAssets() {
    // Without a level catalogue no loader is made, and StartNewLevel then throws.
    if (auto* context = Context(); context != nullptr && context->LevelRepository())
        levelLoader = std::make_unique<AddressableLevelLoader>(*context->LevelRepository());
    co_return;
}

Ref<Rook::UI::DialogManager> GameScene::Dialogs() const {
    return FindDialogManager();
}

// Gives null when there is no scene presenter, so callers test the result before using it.
template <typename T>
std::shared_ptr<T> GameScene::Presenter() const {
    auto presenter = ScenePresenter();
    return presenter ? presenter->GetViewPresenter<T>("default") : nullptr;
}

void GameScene::OnEnter() {
    GameContext* context = Context();
    if (auto ads = context->Ads(); ads && ads->Interstitial()) {
        subscriptions_.push_back(
            ads->Interstitial()->OnClosed().Add([this] { InterstitialClosedHandler(); }));
        subscriptions_.push_back(ads->Interstitial()->OnShowFailed().Add(
            [this](const Tavrin::Ads::Adapters::AdError& e) { InterstitialShowFailedHandler(e); }));
    }
    auto audio = context->AudioService();
    subscriptions_.push_back(Touch::fingerDown().Add([audio](const Finger&) {
        if (audio)
            audio->PlaySound("SFX_Click");
    }));
    // The listeners are in place before the first level starts, so an event raised during the
    // start finds its handler.
    Messenger::AddListener(EventKey::LevelComplete,
                           Callback<>(this, &GameScene::LevelCompleteHandler));
    Messenger::AddListener<std::int32_t>(EventKey::PlayLevel,
                                         Callback<std::int32_t>(this, &GameScene::PlayLevelHandler));
    Messenger::AddListener(EventKey::UseHelp, Callback<>(this, &GameScene::UseHelpHandler));
    Messenger::AddListener(EventKey::Hint, Callback<>(this, &GameScene::HintHandler));
    Messenger::AddListener(EventKey::Skip, Callback<>(this, &GameScene::SkipHandler));
    // Must come before StartNewLevel, whose arguments are the two members set here.
    UpdateCurrentLevel(context->GameData()->CurrentLevelOrder());
    running_ = StartNewLevel(currentLevel, nextLevel);
}

void GameScene::OnDestroy() {
    // The ad, touch and rating subscriptions are dropped before the base class tears down, as
    // their handlers use this scene or its services.
    subscriptions_.clear();
    rateHiding_.Reset();
    rateRated_.Reset();
    BaseSceneControllerOf<GameContext>::OnDestroy();
}

// Sets the current level, the next level and the stored order together, so they agree. An order
// outside the catalogue leaves currentLevel empty, which StartNewLevel refuses with an exception.
void GameScene::UpdateCurrentLevel(std::int32_t order) {
    auto levels = Context()->LevelRepository();
    currentLevel = levels->GetByOrder(order);
    nextLevel = levels->GetNextLevel(order);
    Context()->GameData()->SetCurrentLevelOrder(order);
}

Task<> GameScene::StartNewLevel(std::shared_ptr<LevelRuntime> current,
                                std::shared_ptr<LevelRuntime> next) {
    Ref<GameScene> self(this);
    GameContext* context = Context();
    auto data = context->GameData();
    // Marks this start. If it takes 5 and a cleanup or another start raises the counter to 6 while
    // the template loads, the comparison after the await fails and nothing is spawned.
    const std::uint64_t generation = ++levelGeneration_;
    if (!levelLoader)
        throw NullReferenceException("GameScene: no level loader");
    if (!current)
        throw NullReferenceException("GameScene: no level to start");
    // Going on to the level after the last completed one keeps what the loader holds, including
    // the template the previous start loaded ahead. Any other choice, such as replaying level 2
    // after completing 6, empties the loader first.
    if (!context->LevelRepository()->IsNextLevel(data->LastCompletedLevelOrder(), current->Order()))
        levelLoader->ReleaseAll();
    auto gameplay = Presenter<GameplayViewPresenter>();
    if (gameplay)
        gameplay->Show();
    // Both flags belong to one level: a value left from the last one would misreport help in the
    // finish record or let an unrelated ad event complete this level.
    showInterstitial = false;
    useHelp = false;
    // Taken before the template loads, so the reported duration includes the loading time.
    startTime = Clock::time_point(engine::Clock::UtcNow());
    LogLevelStarted();
    if (gameplay && gameplay->View())
        gameplay->View()->SetLevel(data->CurrentLevelOrder());
    LevelTemplate levelTemplate = co_await levelLoader->Load(current->Id());
    if (generation != levelGeneration_)
        co_return;  // abandoned (home) or replaced while the template loaded
    auto pools = ServiceLocator::GetService<Rook::Pools::IPoolService>();
    Ref<GameObject> templateRoot(&levelTemplate->root());
    // Without a pool service the template is instantiated directly; CleanUpCurrentLevel makes the
    // same choice when it removes the object.
    levelRoot = pools ? pools->Spawn(templateRoot, {0.f, 0.3f, 0.f}, Quaternion::identity())
                      : Instantiate(*templateRoot, {0.f, 0.3f, 0.f}, Quaternion::identity());
    if (!levelRoot)
        throw NullReferenceException("GameScene: the level template spawned nothing");
    levelPlayer = levelRoot->GetComponent<LevelPlayer>();
    hintPlayer = levelRoot->GetComponent<HintPlayer>();
    // Loads the next template ahead without waiting, so this level's play is not held up.
    // UnloadNextLevel gives it back when the player leaves for the map.
    if (next)
        levelLoader->Load(next->Id()).Forget();
    if (gameplay && gameplay->View())
        gameplay->View()->FadeOut();
    // levelRoot is already set when this throws, so a later CleanUpCurrentLevel can still remove
    // the object.
    if (!levelPlayer)
        throw NullReferenceException("GameScene: the level has no LevelPlayer");
    try {
        co_await levelPlayer->Play();
    } catch (const OperationCanceledException&) {
        // The level was cleaned up (won, skipped or left for the map): its play ends here.
    }
}

// Reads the level from the stored order, which UpdateCurrentLevel has set by now. Whether help is
// used cannot be known yet, hence NONE.
void GameScene::LogLevelStarted() {
    Feature_LEVEL_STATUS record;
    record.action_name = Feature_LEVEL_STATUS::ACTION_NAME::_start;
    record.use_help = Feature_LEVEL_STATUS::USE_HELP::NONE;
    record.level = std::to_string(Context()->GameData()->CurrentLevelOrder());
    if (auto tracker = Context()->Tracker())
        tracker->LogEvent(record);
}

// Serves both a win and a skip. It has to run before the next level starts, which resets useHelp
// and startTime.
void GameScene::LogLevelCompleted() {
    Feature_LEVEL_STATUS record;
    record.action_name = Feature_LEVEL_STATUS::ACTION_NAME::_finish;
    record.use_help = useHelp ? Feature_LEVEL_STATUS::USE_HELP::_yes
                              : Feature_LEVEL_STATUS::USE_HELP::_no;
    record.level = currentLevel ? std::to_string(currentLevel->Order()) : "";
    // The seconds component of the time played (2 min 5 s gives 5), as the reports expect.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
        Clock::time_point(engine::Clock::UtcNow()) - startTime);
    // Adding 60 before the second remainder keeps the result in 0..59 even if the clock was set
    // back: -5 gives 55 rather than a negative duration.
    const long long seconds = ((elapsed.count() % 60) + 60) % 60;
    record.duration = std::to_string(seconds);
    if (auto tracker = Context()->Tracker())
        tracker->LogEvent(record);
}

// Picks one of three ways to the win screen. A due rating comes first and takes the place of the
// ad; then levels below the ad level go straight on. With an ad level of 5, level 4 skips the ad
// and level 5 tries for one.
void GameScene::LevelCompleteHandler() {
    LogLevelCompleted();
    const std::int32_t adLevel = Context()->Config()->GetValue(ConfigKey::AdLevel)->Int();
    if (!Context()->GameData()->Rated() && currentLevel &&
        Context()->RateConfig().HasLevel(currentLevel->Id())) {
        ShowRate();
        return;
    }
    if (currentLevel && currentLevel->Order() < adLevel) {
        ShowLevelComplete();
        return;
    }
    ShowLevelCompleteInterstitial();
}

void GameScene::ShowLevelCompleteInterstitial() {
    auto ads = Context()->Ads();
    auto interstitial = ads ? ads->Interstitial() : nullptr;
    // Any reason not to show an ad leads to the win screen at once, since no closed or failed
    // event would come to do it later.
    if (Context()->GameData()->IsAdCooldowning || !interstitial || !interstitial->IsReady()) {
        ShowLevelComplete();
        return;
    }
    // Both flags are set before Show, so a close or failure reported from within that call already
    // finds them. Without showInterstitial the handlers would ignore the event and the win screen
    // would not come.
    showInterstitial = true;
    AppOpenAdManager::ResumeFromAds = true;
    interstitial->Show(Tavrin::Ads::Adapters::AdPlacement("LevelComplete"));
}

// The subscription lasts as long as the scene, so the flag tells an ad shown for a completed level
// from other showings. Clearing it first keeps a repeated event from completing the level twice.
void GameScene::InterstitialClosedHandler() {
    if (!showInterstitial)
        return;
    showInterstitial = false;
    ShowLevelComplete();
}

void GameScene::InterstitialShowFailedHandler(const Tavrin::Ads::Adapters::AdError& error) {
    // Logged before the flag is tested, so failures of showings not started by a level completion
    // are recorded too.
    Log::Error(fmt::format("{0} {1} {2}", error.Placement().ToString(),
                           ErrorCodeName(error.ErrorCode()), error.Message()));
    if (!showInterstitial)
        return;
    showInterstitial = false;
    // No ad came up, so the mark set just before Show is taken back.
    AppOpenAdManager::ResumeFromAds = false;
    ShowLevelComplete();
}

void GameScene::ShowRate() {
    auto dialogs = Dialogs();
    auto dialog = dialogs ? dialogs->TryShowModalDialogOnce<Rook::UI::RateDialog>(DialogId::Rate)
                          : Ref<Rook::UI::RateDialog>();
    if (!dialog) {
        // A rating dialog is showing already (or none can be shown): the solved level must
        // still reach the win screen and be saved.
        ShowLevelComplete();
        return;
    }
    // From here the win screen waits for the dialog to hide, whether or not the player rated;
    // OnRated only records the rating.
    rateHiding_ = dialog->OnHiding.Add(
        [this](Rook::UI::BaseModalDialog* hiding) { CloseRateHandler(hiding); });
    rateRated_ = dialog->OnRated.Add([this](std::int32_t stars) { RateHandler(stars); });
}

// The number of stars is not used. Any rating sets the flag, which stops LevelCompleteHandler and
// SkipLevel from asking again.
void GameScene::RateHandler(std::int32_t) {
    Context()->GameData()->SetRated(true);
}

void GameScene::CloseRateHandler(Rook::UI::BaseModalDialog*) {
    ShowLevelComplete();
}

void GameScene::SkipHandler() {
    // Set before SkipLevel, whose first step logs the finish record, so a skip is reported as
    // played with help.
    useHelp = true;
    SkipLevel();
}

// Differs from a normal win in marking the level as skipped and in not trying an interstitial.
// ShowLevelComplete still follows, so a skipped level also becomes the last completed one and is
// saved.
void GameScene::SkipLevel() {
    LogLevelCompleted();
    auto data = Context()->GameData();
    const bool rateDue =
        !data->Rated() && currentLevel && Context()->RateConfig().HasLevel(currentLevel->Id());
    if (currentLevel)
        currentLevel->SetState(LevelState::Skip);
    if (nextLevel) {
        nextLevel->SetState(LevelState::Unlock);
        data->SetCurrentLevelOrder(nextLevel->Order());
    }
    if (rateDue)
        ShowRate();
    else
        ShowLevelComplete();
}

// A level without a HintPlayer ignores the request and does not count as helped. The hint runs on
// its own while the level keeps playing.
void GameScene::HintHandler() {
    if (!hintPlayer)
        return;
    hintPlayer->ShowNextHint().Forget();
    useHelp = true;
}

// With nothing spawned yet there is nothing to clean up; a load still under way is abandoned
// because StartNewLevel raises the generation.
void GameScene::PlayLevelHandler(std::int32_t order) {
    // Every way to a new level cleans the last one up first; one still on the screen (a level
    // asked for while another plays) ends here rather than playing on beneath the new one.
    if (levelRoot)
        CleanUpCurrentLevel();
    // Has to follow the cleanup, which releases the template of currentLevel. The other way round
    // it would release the new level's id instead of the old one's.
    UpdateCurrentLevel(order);
    if (auto win = Presenter<WinViewPresenter>())
        win->Hide();
    currentLevel = Context()->LevelRepository()->GetByOrder(order);
    running_ = StartNewLevel(currentLevel, nextLevel);
}

// Every finished level ends here: won, skipped, or after an ad or rating dialog. Progress is
// updated before the win view is shown, because that presenter works from the same game data and
// should find the new order there.
void GameScene::ShowLevelComplete() {
    CleanUpCurrentLevel();
    UpdateLevelProgress();
    if (auto win = Presenter<WinViewPresenter>())
        win->Show();
    if (auto gameplay = Presenter<GameplayViewPresenter>())
        gameplay->Hide();
}

void GameScene::CleanUpCurrentLevel() {
    ++levelGeneration_;  // a level still loading is abandoned
    // Comes after the counter is raised, so a level that is still loading is abandoned even though
    // nothing is spawned. It also makes a second call harmless to the loader: the references are
    // empty by then and the template is not released again.
    if (!levelRoot && !levelPlayer && !hintPlayer)
        return;
    // Play and hints are stopped while their objects still exist, before the root goes back to the
    // pool or is destroyed.
    if (levelPlayer)
        levelPlayer->Cancel();
    if (hintPlayer)
        hintPlayer->CancelHint();
    if (levelRoot) {
        if (auto pools = ServiceLocator::GetService<Rook::Pools::IPoolService>())
            pools->Despawn(levelRoot);
        else
            GameObject::Destroy(levelRoot.get());
    }
    // Relies on currentLevel still naming the level that was on the screen, so callers change it
    // only after this method.
    if (levelLoader && currentLevel)
        levelLoader->Release(currentLevel->Id());
    // A despawned object may live on in the pool, so the references are emptied by hand; the early
    // return above depends on that.
    levelRoot = {};
    levelPlayer = {};
    hintPlayer = {};
}

// Gives back the template StartNewLevel loaded ahead. A normal completion leaves it loaded, since
// the next start is likely to need it.
void GameScene::UnloadNextLevel() {
    if (levelLoader && nextLevel)
        levelLoader->Release(nextLevel->Id());
}

// Does not touch the current level's own state, so the mark SkipLevel has set is kept when that
// level is not also the next one.
void GameScene::UpdateLevelProgress() {
    auto data = Context()->GameData();
    if (nextLevel)
        nextLevel->SetState(LevelState::Unlock);
    if (currentLevel)
        data->SetLastCompletedLevelOrder(currentLevel->Order());
    // On the last of 10 levels the next level is level 10 itself, so the current order stays at
    // 10.
    if (nextLevel)
        data->SetCurrentLevelOrder(nextLevel->Order());
    // Saving comes last so that the file receives the unlocked level and both new orders.
    if (auto save = Context()->SaveManager())
        save->Save();
}

// ---- GamePresenter ----

void GamePresenter::Initialize(GameScene* scene) {
    GameContext* context = scene->Context();
    auto root = Transform();
    auto dialogs = FindDialogManager();
    auto gameplay = std::make_shared<GameplayViewPresenter>(
        this, root, context->CurrencyRepository(), context->GameData(),
        context->CurrencyConsumer(), context->Ads(), dialogs, context->Config());
    auto settings = std::make_shared<SettingViewPresenter>(
        this, root, context->AudioService(), context->CurrencyRepository(), context->GameData(),
        dialogs, context->SaveManager(), context->VibrationService());
    auto win = std::make_shared<WinViewPresenter>(
        this, root, context->GameData(), context->LevelRepository(), context->CurrencyRepository(),
        context->Ads(), dialogs, context->Config(), context->CurrencyConsumer());
    auto map = std::make_shared<MapViewPresenter>(
        this, root, context->GameData(), context->LevelRepository(), context->MapRepository(),
        context->GlobalAssetLoader(), dialogs, context->Ads());
    // All four go under "default", the name GameScene::Presenter asks for; under another name the
    // scene would not find them.
    AddViewPresenter(gameplay, "default");
    AddViewPresenter(settings, "default");
    AddViewPresenter(win, "default");
    AddViewPresenter(map, "default");
    // The handlers hold a Ref or weak pointers and test them on each call, so an event does not
    // keep another view alive and does nothing once its target is gone.
    Ref<GameScene> sceneRef(scene);
    wiring_.push_back(settings->OnGoToMap.Add([sceneRef] {
        if (!sceneRef)
            return;
        // Leaving for the map gives back both templates: the cleanup releases the current one and
        // the next call the one loaded ahead.
        sceneRef->CleanUpCurrentLevel();
        sceneRef->UnloadNextLevel();
    }));
    std::weak_ptr<GameplayViewPresenter> weakGameplay = gameplay;
    wiring_.push_back(map->OnShowing().Add([weakGameplay] {
        if (auto g = weakGameplay.lock())
            g->Hide();
    }));
    std::weak_ptr<SettingViewPresenter> weakSettings = settings;
    std::weak_ptr<WinViewPresenter> weakWin = win;
    // Settings and win views stay up until the map has loaded, whereas the gameplay view goes as
    // soon as the map starts showing.
    wiring_.push_back(map->OnLoadCompleted.Add([weakSettings, weakWin] {
        if (auto s = weakSettings.lock())
            s->Hide();
        if (auto w = weakWin.lock())
            w->Hide();
    }));
}

// ---- LevelAutoPlay ----

void LevelAutoPlay::Awake() {
    // The asset is initialised before the localization service is built on it below.
    if (localizeAsset)
        localizeAsset->Init(nullptr, nullptr);
    auto pools = std::make_shared<Rook::Pooling::InternalPoolService>();
    ServiceLocator::Register<Rook::Pools::IPoolService>(pools);
    registered_.push_back(pools);
    if (localizeAsset) {
        auto localization = std::make_shared<Rook::Localization::LocalizationService>(*localizeAsset);
        ServiceLocator::Register<Rook::Localization::ILocalizationService>(localization);
        registered_.push_back(localization);
    }
    if (dialogManager) {
        // The aliasing constructor with an empty owner gives a pointer that never deletes the
        // manager, which is not owned here. That is also why it is not added to registered_.
        ServiceLocator::Register<Rook::UI::DialogManager>(
            std::shared_ptr<Rook::UI::DialogManager>(std::shared_ptr<void>(), dialogManager.get()));
    }
    auto audio = std::make_shared<AudioService::AudioManagerService>();
    ServiceLocator::Register<AudioService::IAudioService>(audio);
    registered_.push_back(audio);
    auto vibration = std::make_shared<VibrationService::NativeVibration>();
    ServiceLocator::Register<VibrationService::IVibrationService>(vibration);
    registered_.push_back(vibration);
    // Follows the registrations, so the pool, localization, audio and vibration services can
    // already be found while the dialogs initialise.
    if (dialogManager)
        dialogManager->Initialize();
    Messenger::AddListener(EventKey::LevelComplete, Callback<>(this, &LevelAutoPlay::OnLevelComplete));
}

void LevelAutoPlay::OnDestroy() {
    // Names the same object and method as the registration in Awake, so that this listener is the
    // one removed.
    Messenger::RemoveListener(EventKey::LevelComplete,
                              Callback<>(this, &LevelAutoPlay::OnLevelComplete));
}

void LevelAutoPlay::Start() {
    play_ = PlayLevel();
}

// Plays the first LevelPlayer found in the scene. Every way out sets ended_, and a failure sets
// failed_ before it, so code that waits for ended_ then reads a final result.
Task<> LevelAutoPlay::PlayLevel() {
    Ref<LevelAutoPlay> self(this);
    auto players = GameObject::FindObjectsOfType<LevelPlayer>();
    if (players.empty() || !players.front()) {
        Log::Error("LevelAutoPlay: no LevelPlayer in the scene");
        failed_ = true;
        ended_ = true;
        co_return;
    }
    try {
        co_await players.front()->Play();
    } catch (const std::exception& e) {
        // The exception stops here: the task ends normally and failed_ carries the outcome.
        Log::Exception(e);
        failed_ = true;
    }
    ended_ = true;
}

}  // namespace Game
