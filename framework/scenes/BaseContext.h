#pragma once
// BaseContext: the persistent application object. The first instance keeps its object across
// scene changes, enters the first scene, drives the current scene controller once per frame,
// passes focus and pause on, and runs every scene change: exit transition, loading screen,
// scene load with activation held back, the new controller's set-up and asset requests, the
// fill, entry, enter transition and the release of unreferenced assets. A scene-change request
// is refused, with a warning naming the scene asked for, from the request until the change
// routine has ended; one made before any scene data is current (the first scene not entered)
// is refused with an error.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "framework/scenes/AssetPreloader.h"
#include "framework/scenes/SceneData.h"
#include "framework/scenes/ShortTermMemory.h"
#include "framework/util/ClassReference.h"

namespace Rook::SceneManagement {

class ISceneController;
class BaseLoadingScene;
class BaseSceneTransition;

class ISceneLoader {
  public:
    virtual ~ISceneLoader() = default;
    virtual void LoadSceneTypeAsync(const engine::reflect::TypeInfo* type) = 0;
    template <typename T>
    void LoadSceneAsync() {
        LoadSceneTypeAsync(&engine::reflect::TypeOf<T>());
    }
};

class BaseContext : public engine::Behaviour, public ISceneLoader {
  public:
    using Type = const engine::reflect::TypeInfo*;

    bool IsInitialized() const { return isInitialized_; }
    void SetIsInitialized(bool on) { isInitialized_ = on; }
    ShortTermMemory* GetShortTermMemory() const { return shortTermMemory_.get(); }
    void SetShortTermMemory(std::shared_ptr<ShortTermMemory> memory) {
        shortTermMemory_ = std::move(memory);
    }
    AssetPreloader* Preloader() const { return _assetPreloader.get(); }
    // The first instance, or none.
    static BaseContext* Instance();
    ISceneController* CurrentSceneController() const;

    // Requests a change to the scene of this controller class; ignored while a change runs.
    using ISceneLoader::LoadSceneAsync;
    void LoadSceneTypeAsync(Type type) override;
    virtual void Reset();

    bool HasSceneType(Type type) const;
    std::shared_ptr<SceneData> GetSceneTypeMapping(Type type) const;
    std::string GetScenePath(Type type) const;
    template <typename T>
    std::string GetScenePath() const {
        return GetScenePath(&engine::reflect::TypeOf<T>());
    }
    ISceneController* GetSceneController(Type type) const;
    template <typename T>
    ISceneController* GetSceneController() const {
        return GetSceneController(&engine::reflect::TypeOf<T>());
    }

    template <typename T>
    void RequestAsset(const std::string& id, const std::string& path) {
        _assetPreloader->Request<T>(id, path);
    }
    template <typename T>
    void AddAsset(const std::string& id, std::shared_ptr<engine::Asset> asset) {
        _assetPreloader->AddAsset<T>(id, std::move(asset));
    }
    template <typename T>
    std::shared_ptr<T> GetRequestedAsset(const std::string& id) const {
        return _assetPreloader->GetAsset<T>(id);
    }
    template <typename T>
    bool HasRequestedAsset(const std::string& id) const {
        return _assetPreloader->HasRequest<T>(id);
    }

    ClassReference _startingScene;
    std::vector<engine::AssetRef<SceneData>> _sceneData;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    virtual void PreInitialize() {}
    virtual void OnQuit() {}
    virtual void OnPause(bool) {}
    virtual void OnFocus(bool) {}
    virtual void StartChangeScene() {}
    virtual engine::Task<> Initialize();
    virtual void OnLoadSceneProgress(float) {}
    virtual void OnLoadSceneComplete() {}

  private:
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    engine::Task<> EnterFirstScene_();
    void LoadSceneAsync(Type type);
    engine::Routine LoadingProgress_(Type nextSceneType,
                                     std::shared_ptr<engine::AsyncOperation> loadingAsync);
    engine::Routine ResetMessenger();
    BaseLoadingScene* StartLoadingScene(const engine::AssetRef<engine::ObjectTemplate>& templ);
    BaseSceneTransition* CreateSceneTransition(
        const engine::AssetRef<engine::ObjectTemplate>& templ, const char* which);
    void SetCurrentController(ISceneController* controller);

    std::map<Type, std::shared_ptr<SceneData>> _sceneLookup;
    engine::Ref<engine::Component> _currentSceneController;
    std::shared_ptr<SceneData> _currentSceneData;
    std::shared_ptr<SceneData> _nextSceneData;
    std::shared_ptr<AssetPreloader> _assetPreloader;
    std::shared_ptr<ShortTermMemory> shortTermMemory_;
    bool isInitialized_ = false;
    bool _isLoading = false;
    bool changing_ = false;   // from a request until its change routine has ended
    bool duplicate_ = false;  // a later instance that destroyed its own object
    engine::Subscription sceneLoadedToken_;
    bool subscribed_ = false;
    engine::Coroutine _resetMessengerCor;
    bool resetRunning_ = false;

    TB_REFLECT(BaseContext, "Rook.SceneManagement", engine::Behaviour) {
        type.Field("_startingScene", &BaseContext::_startingScene)
            .Field("_sceneData", &BaseContext::_sceneData);
    }
};

}  // namespace Rook::SceneManagement
