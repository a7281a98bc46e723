#pragma once
// Resources: assets loaded at once by resource name (the catalogue's "resource" keys).
#include <memory>
#include <string_view>

#include "engine/content/Asset.h"

namespace engine {

class Resources {
  public:
    // The asset with this resource name, loaded now; none when no asset has the name or it is of
    // another type. A malformed file is logged (one error naming the file, the JSON path and what
    // was expected) and gives none. Loaded resources stay until UnloadUnusedAssets finds nothing
    // else holding them.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name));
    }
    static std::shared_ptr<Asset> LoadAsset(std::string_view name);

    // Forgets the loaded resources nothing else holds. Runs when SceneManager::UnloadUnusedAssets
    // completes (once content is mounted).
    static void UnloadUnusedAssets();
    // The number of resources held (tests).
    static int loadedCount();
    static void Reset();
};

}  // namespace engine
