/*
 * Owns the scenes and their root objects and runs scene loads. LoadScene activates a scene at
 * once, while LoadSceneAsync queues an operation that AdvanceOperations counts down, one step a
 * call, before it reaches the same Activate. Everything sits in one static state, and EnsureScenes
 * creates the persistent scene and a first loaded scene when an accessor needs them. Builders and
 * event handlers may call back in, so the code copies what it walks or calls.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        if (!r->destroyed())
            out.emplace_back(r.get());
    }
    return out;
}

// An index from 0 to the number of roots inserts there; anything else appends. With three roots, 3
// goes to the end, and so do -1 and 7.
void Scene::AddRoot(std::shared_ptr<GameObject> go, int index) {
    // Taken before the pointer is moved from, since `go` is empty afterwards.
    GameObject& ref = *go;
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(go));
    } else {
        roots_.insert(roots_.begin() + index, std::move(go));
    }
    // Set before Refresh, so that callbacks it runs already see the object in its scene.
    ref.scene_ = this;
    Lifecycle::Refresh(ref);
}

// Detaches without running Refresh, so no enable or disable callback comes from here. The caller
// gets a strong reference and must keep it or place it in another scene; nullptr means `go` is not
// a root here.
std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* go) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == go; });
    if (it == roots_.end())
        return nullptr;
    auto keep = *it;
    roots_.erase(it);
    keep->scene_ = nullptr;
    return keep;
}

namespace {

struct SceneState {
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, SceneBuilder, std::less<>> registry;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    // Not owning: points into `loaded`, so it has to be changed whenever that scene goes.
    Scene* active = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> operations;
    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<> unloadRequested;
    int loadFrames = 1;
    int unloadFrames = 1;
    int loadHoldFrames = 0;
    // Counts activations, not registrations: loading the same scene twice gives it two different
    // indices.
    int nextBuildIndex = 0;
};

SceneState& S() {
    static SceneState state;
    return state;
}

// The fallback scene appears only when nothing is loaded, so GetActiveScene has something to
// return before the first load.
void EnsureScenes() {
    auto& s = S();
    if (!s.persistent)
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    if (s.loaded.empty()) {
        s.loaded.push_back(std::make_unique<Scene>("Untitled", -1));
        s.active = s.loaded.back().get();
    }
}

void DestroySceneObjects(Scene& scene) {
    // Copy: destruction detaches roots from the scene.
    auto roots = scene.roots();
    for (auto& r : roots)
        Object::DestroyImmediate(r.get());
}

}  // namespace

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    S().registry[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return S().registry.find(name) != S().registry.end();
}

Scene& SceneManager::GetActiveScene() {
    EnsureScenes();
    return *S().active;
}

// Matches by address among the loaded scenes, so the persistent scene is refused too.
void SceneManager::SetActiveScene(Scene& scene) {
    EnsureScenes();
    for (auto& s : S().loaded) {
        if (s.get() == &scene) {
            S().active = &scene;
            return;
        }
    }
    Log::Error("SetActiveScene: the scene is not loaded");
}

std::vector<Scene*> SceneManager::loadedScenes() {
    EnsureScenes();
    std::vector<Scene*> out;
    for (auto& s : S().loaded)
        out.push_back(s.get());
    return out;
}

int SceneManager::sceneCount() {
    EnsureScenes();
    return static_cast<int>(S().loaded.size());
}

Scene& SceneManager::persistentScene() {
    EnsureScenes();
    return *S().persistent;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::ErrorFormat("Scene '{}' couldn't be loaded because it is not registered", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->mode_ = mode;
    // The frame counts are copied now; changing the settings later doesn't affect an operation
    // under way.
    op->holdFramesLeft_ = S().loadHoldFrames;
    op->framesTotal_ = std::max(1, S().loadFrames);
    op->framesLeft_ = op->framesTotal_;
    S().operations.push_back(op);
    return op;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::ErrorFormat("Scene '{}' couldn't be loaded because it is not registered", name);
        return false;
    }
    // A local operation that only carries the name and mode. It never enters the queue, so
    // sceneLoaded is raised but no `completed` event.
    AsyncOperation op;
    op.sceneName_ = std::string(name);
    op.mode_ = mode;
    Activate(op);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    // The scene name is not set; AdvanceOperations takes an empty name to mean an unload.
    auto op = std::make_shared<AsyncOperation>();
    op->framesTotal_ = std::max(1, S().unloadFrames);
    op->framesLeft_ = op->framesTotal_;
    S().operations.push_back(op);
    return op;
}

Event<>& SceneManager::unloadUnusedAssetsRequested() {
    return S().unloadRequested;
}
Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    return S().sceneLoaded;
}
void SceneManager::SetLoadFrames(int frames) {
    // At least 1, because progress divides by this count.
    S().loadFrames = std::max(1, frames);
}
void SceneManager::SetUnloadFrames(int frames) {
    S().unloadFrames = std::max(1, frames);
}
void SceneManager::SetLoadHoldFrames(int frames) {
    S().loadHoldFrames = std::max(0, frames);
}

void SceneManager::Activate(AsyncOperation& op) {
    EnsureScenes();
    auto& s = S();
    auto it = s.registry.find(op.sceneName_);
    if (it == s.registry.end())
        return;
    SceneBuilder builder = it->second;  // the builder may register scenes itself
    if (op.mode_ == LoadSceneMode::Single) {
        std::vector<std::unique_ptr<Scene>> old;
        // Takes the old scenes out first, so that handlers run by the teardown don't find them
        // among the loaded ones.
        old.swap(s.loaded);
        s.active = nullptr;
        for (auto& scene : old) {
            // Cleared before the objects go, so their callbacks already see the scene as unloaded.
            scene->loaded_ = false;
            DestroySceneObjects(*scene);
        }
        // Objects made while the old scenes went down (OnDestroy handlers) land in the new one.
        s.loaded.push_back(std::make_unique<Scene>(op.sceneName_, s.nextBuildIndex++));
        s.active = s.loaded.back().get();
        for (auto& scene : old) {
            for (auto& r : scene->roots_) {
                if (!r->destroyed())
                    s.active->AddRoot(r);
            }
            scene->roots_.clear();
        }
    } else {
        // Adding a scene leaves the active one as it is.
        s.loaded.push_back(std::make_unique<Scene>(op.sceneName_, s.nextBuildIndex++));
    }
    // Stays valid if the builder loads more scenes additively: growing the vector moves the
    // pointers, not the scenes.
    Scene& scene = *s.loaded.back();
    // A builder that throws is logged; the scene stays loaded with what was built, and sceneLoaded
    // is still raised.
    SafeCall([&] { builder(scene); });
    SafeCall([&] { s.sceneLoaded.Raise(scene, op.mode_); });
}

void SceneManager::AdvanceOperations() {
    auto& s = S();
    if (s.operations.empty())
        return;
    auto ops = s.operations;  // activation may start new operations
    for (auto& op : ops) {
        if (op->done_)
            continue;
        // Held frames leave progress and framesLeft_ untouched, so they come on top of the load
        // frames.
        if (op->holdFramesLeft_ > 0) {
            op->holdFramesLeft_ -= 1;
            continue;
        }
        if (op->framesLeft_ > 0) {
            op->framesLeft_ -= 1;
            float done = static_cast<float>(op->framesTotal_ - op->framesLeft_) /
                         static_cast<float>(op->framesTotal_);
            // A load stops at 0.9 until it is activated. With three frames it reads 0.3, 0.6 and
            // 0.9, and activation follows in the same call as the last; an unload runs straight to
            // 1.
            op->progress_ = op->sceneName_.empty() ? done : 0.9f * done;
        }
        if (op->framesLeft_ > 0)
            continue;
        if (op->sceneName_.empty()) {
            SafeCall([&] { s.unloadRequested.Raise(); });
        } else {
            // framesLeft_ stays at 0, so the operation comes back here on each later call until
            // activation is allowed.
            if (!op->allowSceneActivation_)
                continue;
            Activate(*op);
        }
        // Set before the event, so handlers see a finished operation.
        op->progress_ = 1.f;
        op->done_ = true;
        SafeCall([&] { op->completed.Raise(*op); });
    }
    // Operations queued during the loop are not done yet, so they stay and take their first step
    // on the next call.
    std::erase_if(s.operations, [](const auto& op) { return op->done_; });
}

// Pending operations are dropped without raising `completed`. The registry, event handlers and
// frame settings survive; Reset clears those as well.
void SceneManager::Shutdown() {
    auto& s = S();
    s.operations.clear();
    if (s.persistent)
        DestroySceneObjects(*s.persistent);
    for (auto& scene : s.loaded)
        DestroySceneObjects(*scene);
    s.loaded.clear();
    s.persistent.reset();
    s.active = nullptr;
}

void SceneManager::Reset() {
    // Comes first, so that whatever teardown callbacks register or subscribe is cleared below too.
    Shutdown();
    auto& s = S();
    s.registry.clear();
    s.sceneLoaded.RemoveAll();
    s.unloadRequested.RemoveAll();
    s.loadFrames = 1;
    s.unloadFrames = 1;
    s.loadHoldFrames = 0;
    s.nextBuildIndex = 0;
}

}  // namespace engine
