/*
 * Mounts a content catalogue and ties it to the scene manager. Mount clears earlier content, then
 * registers one builder for each scene entry. A builder runs when its scene is loaded: it looks
 * its entry up again by name, reads the file at that moment, and logs a failure instead of passing
 * it on.
 */
#include "engine/content/Content.h"

#include <fmt/format.h>

#include "engine/content/Addressables.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Resources.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/EngineState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Json.h"

namespace engine::content {

namespace {
const ResetWithEngine kResetContent(&Reset);
}  // namespace

namespace {

Subscription g_unloadListener;

void BuildScene(const std::string& name, Scene& scene) {
    const CatalogEntry* entry = AssetDatabase::catalog().FindAddress(name);
    if (entry == nullptr || entry->type != "scene") {
        Log::ErrorFormat("Scene {} is not in the mounted content catalogue", reflect::Quote(name));
        return;
    }
    std::string file = AssetDatabase::FilePath(*entry);
    try {
        auto doc = ParseJsonText(ReadFileText(file), file);
        SceneDocument read = ReadSceneDocument(doc, file, CatalogResolver());
        // A file may leave its name out, but one that gives another name is refused before
        // anything is attached.
        if (!read.name.empty() && read.name != name) {
            throw ContentError(
                fmt::format("{}: $.name: expected the scene's catalogue name {}, found the "
                            "text {}",
                            file, reflect::Quote(name), reflect::Quote(read.name)));
        }
        // Two passes, so that every root is in the scene before the first tree is created.
        for (auto& root : read.roots)
            root->AttachTo(&scene);
        for (auto& root : read.roots)
            Lifecycle::CreateTree(*root);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

}  // namespace

bool Mount(const std::string& root) {
    Reset();
    std::string error;
    if (!AssetDatabase::Mount(root, &error)) {
        Log::Error(error);
        return false;
    }
    for (const auto& entry : AssetDatabase::catalog().entries()) {
        if (entry.type == "scene") {
            // Captured by value, because the builder outlives this loop.
            std::string name = entry.address;
            SceneManager::RegisterScene(name, [name](Scene& scene) { BuildScene(name, scene); });
        }
    }
    g_unloadListener =
        SceneManager::unloadUnusedAssetsRequested().Add([] { Resources::UnloadUnusedAssets(); });
    return true;
}

// Loads and held resources go before the catalogue they were found through.
void Reset() {
    g_unloadListener.Reset();
    Addressables::Reset();
    Resources::Reset();
    AssetDatabase::Unmount();
}

}  // namespace engine::content
