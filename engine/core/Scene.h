#pragma once
// Scenes and the scene manager. A scene owns its root objects. Scenes are registered by name with
// a builder; LoadSceneAsync replaces the loaded scene, keeping objects marked DontDestroyOnLoad.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<Ref<GameObject>> GetRootGameObjects() const;
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

  private:
    friend class Object;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Lifecycle;
    void AddRoot(std::shared_ptr<GameObject> go, int index = -1);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* go);

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// A load or unload in progress. Advanced once per frame in the frame's main-thread step.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    // Raised once when the operation is done.
    Event<AsyncOperation&> completed;

  private:
    friend class SceneManager;
    float progress_ = 0.f;
    bool done_ = false;
    bool allowSceneActivation_ = true;
    int holdFramesLeft_ = 0;  // frames at progress 0 before the load starts to progress
    int framesLeft_ = 0;
    int framesTotal_ = 1;
    std::string sceneName_;  // empty for an unload of unused assets
    LoadSceneMode mode_ = LoadSceneMode::Single;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    // Scenes known by name. The builder fills a fresh scene with its objects.
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);

    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);
    // Loaded scenes in load order; the persistent scene is not among them.
    static std::vector<Scene*> loadedScenes();
    static int sceneCount();
    // Objects kept across loads live here.
    static Scene& persistentScene();

    // Starts a load; none (with a logged error) for an unknown name. Progress stays at 0 for the
    // scripted hold frames, then reaches 0.9 over the scripted number of frames and holds there
    // while allowSceneActivation is false; activation (Single mode) destroys the old scenes'
    // objects, builds the new scene, makes it active, raises sceneLoaded, then sets done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (engine use and first scene).
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Releases assets nothing references any more; done after the scripted number of frames.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    // Hooks for asset caches that can release what nothing uses.
    static Event<>& unloadUnusedAssetsRequested();

    static Event<Scene&, LoadSceneMode>& sceneLoaded();

    // Scripted frame counts for tests (at least 1).
    static void SetLoadFrames(int frames);
    static void SetUnloadFrames(int frames);
    // Frames a scene load started later stays at progress 0 before it starts to progress over
    // its load frames (tests; 0 by default, negative counts as 0).
    static void SetLoadHoldFrames(int frames);

    // Engine use.
    static void AdvanceOperations();
    static void Reset();
    static void Shutdown();

  private:
    static void Activate(AsyncOperation& op);
};

}  // namespace engine
