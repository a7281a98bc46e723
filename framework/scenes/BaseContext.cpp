/*
 * Takes the application into its first scene and from one scene to the next. Before
 * initialisation, a loaded scene starts EnterFirstScene_, which builds the scene lookup and enters
 * the starting scene. Later changes go from LoadSceneTypeAsync through LoadSceneAsync, which
 * leaves the old scene, to the LoadingProgress_ coroutine, which waits on _isLoading until
 * OnSceneLoaded clears it. The first path has to set _currentSceneData before the second is
 * accepted. The controller gets per-frame and focus calls only while isInitialized_ is on, and a
 * duplicate instance takes no part in either path.
 */
#include "framework/scenes/BaseContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/messaging/Messenger.h"
#include "framework/pooling/IPoolService.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"
#include "framework/services/ServiceLocator.h"

namespace Rook::SceneManagement {

namespace {
engine::Ref<BaseContext>& InstanceRef() {
    static engine::Ref<BaseContext> instance;
    return instance;
}
// Accepts a null type, so log messages can be built before the type has been checked.
std::string ShortName(const engine::reflect::TypeInfo* type) {
    return type != nullptr ? type->name() : std::string("<none>");
}
std::shared_ptr<Rook::Pools::IPoolService> Pools() {
    return Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>();
}
}  // namespace

BaseContext* BaseContext::Instance() {
    return InstanceRef().get();
}

// The reference is held as a Component, so the interface is reached by a cast across the class
// hierarchy; an empty reference gives null.
ISceneController* BaseContext::CurrentSceneController() const {
    return dynamic_cast<ISceneController*>(_currentSceneController.get());
}

// A null controller, or one that is not a Component, clears the current controller.
void BaseContext::SetCurrentController(ISceneController* controller) {
    _currentSceneController =
        engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(controller));
}

void BaseContext::Awake() {
    auto& instance = InstanceRef();
    if (!instance) {
        instance = engine::Ref<BaseContext>(this);
        engine::Object::DontDestroyOnLoad(gameObjectOrNull());
        PreInitialize();
    } else if (instance.get() != this) {
        // The flag makes callbacks that still reach this instance return early, and keeps OnEnable
        // from subscribing again.
        duplicate_ = true;
        if (subscribed_) {
            sceneLoadedToken_.Reset();
            subscribed_ = false;
        }
        engine::Object::Destroy(gameObjectOrNull());
    }
}

void BaseContext::OnDestroy() {
    // Only the registered instance clears the reference; a duplicate being destroyed must leave
    // the first one in place.
    if (InstanceRef().get() == this)
        InstanceRef() = nullptr;
}

void BaseContext::OnEnable() {
    if (duplicate_ || subscribed_)
        return;
    engine::Ref<BaseContext> self(this);
    // The handler holds a Ref and tests it before use instead of capturing a bare this pointer.
    // The token keeps the subscription until OnDisable, or Awake on a duplicate, resets it.
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded().Add(
        [self](engine::Scene& scene, engine::LoadSceneMode mode) {
            if (self)
                self->OnSceneLoaded(scene, mode);
        });
    subscribed_ = true;
}

void BaseContext::OnDisable() {
    if (!subscribed_)
        return;
    sceneLoadedToken_.Reset();
    subscribed_ = false;
}

void BaseContext::Update() {
    if (duplicate_ || !isInitialized_)
        return;
    // Execute waits until the controller reports that it has been entered, so a controller still
    // being set up during a change gets no frames.
    if (auto* controller = CurrentSceneController(); controller != nullptr && controller->IsEnter())
        controller->Execute();
}

void BaseContext::OnApplicationFocus(bool hasFocus) {
    if (duplicate_ || !isInitialized_)
        return;
    OnFocus(hasFocus);
    if (auto* controller = CurrentSceneController()) {
        if (hasFocus)
            controller->Focus();
        else
            controller->Unfocus();
    }
}

void BaseContext::OnApplicationPause(bool paused) {
    if (duplicate_ || !isInitialized_)
        return;
    OnPause(paused);
}

void BaseContext::OnApplicationQuit() {
    if (duplicate_)
        return;
    OnQuit();
}

void BaseContext::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) {
    if (duplicate_)
        return;
    if (_isLoading) {
        // The hook runs while _isLoading is still on; clearing the flag afterwards lets
        // LoadingProgress_ go on to look up the new controller.
        OnLoadSceneComplete();
        _isLoading = false;
    } else if (!isInitialized_) {
        // Also reached after Reset has turned isInitialized_ off: the next scene loaded outside a
        // change enters the starting scene again.
        EnterFirstScene_().Forget();
    }
}

// Builds the lookup from controller class to scene data. A bad entry is logged and skipped while
// the rest still load, and of two entries with the same class the first is kept. The lookup and
// the preloader are private, so an override that does not call this one leaves both unfilled.
engine::Task<> BaseContext::Initialize() {
    _assetPreloader = std::make_shared<AssetPreloader>();
    shortTermMemory_ = std::make_shared<ShortTermMemory>();
    _sceneLookup.clear();
    for (const auto& entry : _sceneData) {
        const auto& data = entry.asset();
        if (!data) {
            engine::Log::Error("Scene mapping is misisng. Please check scene data");
            continue;
        }
        const auto* type = data->SceneType();
        if (type == nullptr) {
            engine::Log::Error("Scene Type is missing. Please check scene controller type of " +
                               data->SceneName());
            continue;
        }
        auto held = _sceneLookup.find(type);
        if (held != _sceneLookup.end()) {
            engine::Log::Error("Duplicate scene data type between " + held->second->SceneName() +
                               " and " + data->SceneName());
            continue;
        }
        _sceneLookup.emplace(type, data);
    }
    co_return;
}

engine::Task<> BaseContext::EnterFirstScene_() {
    // The object may be destroyed while the task is suspended, so self is tested after each await
    // before any member is touched.
    engine::Ref<BaseContext> self(this);
    co_await Initialize();
    if (!self)
        co_return;
    const auto* starting = _startingScene.Type();
    _currentSceneData = GetSceneTypeMapping(starting);
    if (!_currentSceneData)
        co_return;  // logged by the mapping
    auto* controller = GetSceneController(_currentSceneData->SceneType());
    if (controller == nullptr) {
        engine::Log::Error("No scene controller in the scene " + _currentSceneData->SceneName());
        co_return;
    }
    SetCurrentController(controller);
    auto* enter = CreateSceneTransition(_currentSceneData->EnterTransitionTemplate(), "enter");
    engine::Ref<BaseSceneTransition> enterRef(enter);
    controller->Initialize(this);
    co_await controller->RequestAssets();
    if (!self)
        co_return;
    // Read again instead of using the earlier pointer, because the controller may have changed or
    // gone during the await.
    if (auto* current = CurrentSceneController())
        current->Enter();
    if (enterRef)
        enterRef->StartTransition();
    // Called here because OnSceneLoaded calls the hook only when _isLoading is on, which is not so
    // on this path.
    OnLoadSceneComplete();
}

bool BaseContext::HasSceneType(Type type) const {
    return type != nullptr && _sceneLookup.count(type) != 0;
}

std::shared_ptr<SceneData> BaseContext::GetSceneTypeMapping(Type type) const {
    auto it = type != nullptr ? _sceneLookup.find(type) : _sceneLookup.end();
    if (it == _sceneLookup.end()) {
        engine::Log::Error("Null mapping at type " + ShortName(type));
        return nullptr;
    }
    return it->second;
}

std::string BaseContext::GetScenePath(Type type) const {
    if (!HasSceneType(type)) {
        engine::Log::Error("Scene type not found " + ShortName(type));
        return {};
    }
    return _sceneLookup.at(type)->SceneName();
}

// The type only has to be known; it does not select the controller. The first root object of the
// active scene that carries a controller gives the result, so the scene wanted must already be
// active.
ISceneController* BaseContext::GetSceneController(Type type) const {
    if (!HasSceneType(type)) {
        engine::Log::Error("Scene type not found " + ShortName(type));
        return nullptr;
    }
    for (const auto& root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (!root)
            continue;
        if (auto controller = root->GetComponent<ISceneController>())
            return controller.get();
    }
    return nullptr;
}

void BaseContext::LoadSceneTypeAsync(Type type) {
    if (duplicate_)
        return;
    // _isLoading ends with the scene-loaded event, while changing_ also covers the asset fill,
    // entry and transition that follow it.
    if (_isLoading || changing_) {
        engine::Log::Warning("Scene change to " + ShortName(type) +
                             " refused: a scene change is running");
        return;
    }
    LoadSceneAsync(type);
}

void BaseContext::LoadSceneAsync(Type type) {
    if (!HasSceneType(type)) {
        engine::Log::Error("Scene type does not exist");
        return;
    }
    // The change takes its exit transition and loading screen from the current scene's data.
    if (!_currentSceneData) {
        engine::Log::Error("Scene change to " + ShortName(type) +
                           " refused: no scene has been entered");
        return;
    }
    engine::Time::SetTimeScale(1.f);
    if (auto* controller = CurrentSceneController()) {
        auto* object = dynamic_cast<engine::Object*>(controller);
        // Asking for the class of the controller now running is a reload, and Exit is told so.
        const bool reload = object != nullptr && engine::reflect::Registry::Of(*object) == type;
        controller->Exit(reload);
    }
    // Comes after Exit, so the old controller can still read its assets while leaving, and before
    // the new one requests its own, which may reuse the same ids.
    if (_assetPreloader)
        _assetPreloader->Clear();
    auto op = engine::SceneManager::LoadSceneAsync(_sceneLookup.at(type)->SceneName());
    if (!op)
        return;  // unknown engine scene: logged by the engine
    // Both flags are set only once the load has begun; a load that did not start leaves later
    // requests accepted.
    _isLoading = true;
    changing_ = true;
    StartCoroutine(LoadingProgress_(type, op));
}

// Gives null when the template or the pool service is missing; the change then runs without a
// loading screen.
BaseLoadingScene* BaseContext::StartLoadingScene(
    const engine::AssetRef<engine::ObjectTemplate>& templ) {
    if (!templ || templ->empty()) {
        engine::Log::Error("Missing loading screen template in the scene " +
                           (_currentSceneData ? _currentSceneData->SceneName() : std::string()));
        return nullptr;
    }
    auto pools = Pools();
    if (!pools)
        return nullptr;
    auto screen = pools->Spawn<BaseLoadingScene>(engine::Ref<engine::GameObject>(&templ->root()));
    if (screen)
        screen->StartLoading(this);
    return screen.get();
}

// Spawns the transition without starting it, so callers choose the moment. The name in which only
// feeds the error message.
BaseSceneTransition* BaseContext::CreateSceneTransition(
    const engine::AssetRef<engine::ObjectTemplate>& templ, const char* which) {
    if (!templ || templ->empty()) {
        engine::Log::Error(std::string("Missing ") + which + " transition template in the scene " +
                           (_currentSceneData ? _currentSceneData->SceneName() : std::string()));
        return nullptr;
    }
    auto pools = Pools();
    if (!pools)
        return nullptr;
    return pools->Spawn<BaseSceneTransition>(engine::Ref<engine::GameObject>(&templ->root())).get();
}

engine::Routine BaseContext::LoadingProgress_(
    Type nextSceneType, std::shared_ptr<engine::AsyncOperation> loadingAsync) {
    // 1-2: exit transition; a missing one counts as done at once.
    loadingAsync->SetAllowSceneActivation(false);
    // Held as a Ref because the transition may be destroyed between frames; the wait below then
    // ends instead of using a dead pointer.
    engine::Ref<BaseSceneTransition> exit(
        CreateSceneTransition(_currentSceneData->ExitTransitionTemplate(), "exit"));
    if (exit)
        exit->StartTransition();
    while (exit && !exit->IsDone())
        co_yield nullptr;

    // 3: the loading screen of the scene being left.
    StartChangeScene();
    // _currentSceneData stays on the old scene until entry, since the loading screen template is
    // read from it. LoadSceneAsync has already checked that the type is in the lookup.
    _nextSceneData = _sceneLookup.at(nextSceneType);
    engine::Ref<BaseLoadingScene> loading(
        StartLoadingScene(_currentSceneData->LoadingSceneTemplate()));
    co_yield nullptr;

    // 4: scene-load phase.
    while (!loadingAsync->isDone()) {
        const float p = loadingAsync->progress();
        // Scene loading fills the first half of the bar: progress 0 shows 0.05 and progress 0.9
        // shows 0.5.
        const float percentage = (p + 0.1f) * 0.5f;
        if (loading)
            loading->LoadingProgress(percentage);
        OnLoadSceneProgress(percentage);
        // With activation held back, 0.9 is taken as loaded. Activation is allowed here, and the
        // wait moves to _isLoading, not isDone.
        if (p >= 0.9f) {
            loadingAsync->SetAllowSceneActivation(true);
            break;
        }
        co_yield nullptr;
    }

    // 5: until the scene-loaded event has come.
    while (_isLoading)
        co_yield nullptr;

    // 6: the new controller.
    auto* controller = GetSceneController(_nextSceneData->SceneType());
    // A scene without a controller stores null; the change still runs to its end, without set-up
    // or entry.
    SetCurrentController(controller);
    if (controller != nullptr) {
        controller->Initialize(this);
        // The task must be complete before the preloader is asked for requests, or those queued
        // late would be missed.
        auto requests = controller->RequestAssets();
        while (!requests.IsCompleted())
            co_yield nullptr;
    }

    // 7: fill.
    if (!_assetPreloader->HasAnyRequest()) {
        float t = 0.f;
        float percentage = 0.f;
        do {
            t += engine::Time::deltaTime();
            // With nothing to load, the second half fills over one second of summed frame time: t
            // = 0.4 shows 0.7. The clamp makes the last value exactly 1, which ends the loop after
            // the full bar has been passed on.
            percentage = std::clamp(t, 0.f, 1.f) * 0.5f + 0.5f;
            if (loading)
                loading->LoadingProgress(percentage);
            co_yield nullptr;
        } while (percentage < 1.f);
    } else {
        engine::Timing::RunCoroutine(_assetPreloader->LoadingProcessSynchronous_());
        while (!_assetPreloader->IsDone()) {
            // Maps the walk's progress onto the second half: one of four requests done is 0.25 and
            // shows 0.625.
            if (loading)
                loading->LoadingProgress(_assetPreloader->Progress() * 0.5f + 0.5f);
            co_yield nullptr;
        }
    }

    // 8-9: entry.
    co_yield nullptr;
    // Switched before Enter, so the enter transition, and an error about a missing one, belong to
    // the new scene.
    _currentSceneData = _nextSceneData;
    if (auto* current = CurrentSceneController())
        current->Enter();
    co_yield nullptr;

    // 10: the enter transition of the new scene, not started yet.
    engine::Ref<BaseSceneTransition> enter(
        CreateSceneTransition(_currentSceneData->EnterTransitionTemplate(), "enter"));
    co_yield nullptr;

    // 11: release of unreferenced assets.
    auto unload = engine::SceneManager::UnloadUnusedAssets();
    while (unload && !unload->isDone())
        co_yield nullptr;
    co_yield nullptr;

    // 12.
    if (enter)
        enter->StartTransition();
    if (loading)
        loading->EndLoading();
    // From here on a new scene change is accepted.
    changing_ = false;
}

// Ends scheduled coroutines, resets the pools and stops controller updates at once, but leaves the
// messenger clean-up to the end of the frame. A second call in the same frame replaces the pending
// clean-up, so it runs once.
void BaseContext::Reset() {
    engine::Timing::KillAllCoroutines();
    if (auto pools = Pools())
        pools->Reset();
    isInitialized_ = false;
    if (resetRunning_)
        StopCoroutine(_resetMessengerCor);
    resetRunning_ = true;
    _resetMessengerCor = StartCoroutine(ResetMessenger());
}

engine::Routine BaseContext::ResetMessenger() {
    // Listeners stay registered for the rest of the frame, so messages sent after Reset still
    // reach them.
    co_yield engine::WaitForEndOfFrame{};
    Rook::EventSystem::Messenger::Cleanup(true);
    // Tells Reset that no clean-up is left to stop.
    resetRunning_ = false;
}

}  // namespace Rook::SceneManagement
