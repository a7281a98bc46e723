/*
 * Loads assets by resource name and shares them through one map, keyed by position in the mounted
 * catalogue, so repeated loads give the same object. Positions have meaning for one catalogue
 * only, so the map must be emptied before another is mounted.
 */
#include "engine/content/Resources.h"

#include <map>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::size_t, std::shared_ptr<Asset>>& Held() {
    static std::map<std::size_t, std::shared_ptr<Asset>> held;
    return held;
}
}  // namespace

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view name) {
    const content::CatalogEntry* entry = content::AssetDatabase::catalog().FindResource(name);
    if (entry == nullptr)
        return nullptr;
    auto& held = Held();
    if (auto it = held.find(entry->index); it != held.end())
        return it->second;
    try {
        auto asset = content::AssetDatabase::LoadEntry(*entry);
        held[entry->index] = asset;
        return asset;
    } catch (const std::exception& e) {
        // Nothing was stored, so the next call tries again.
        Log::Error(e.what());
        return nullptr;
    }
}

// A use count of 1 is the map's own reference.
void Resources::UnloadUnusedAssets() {
    // Dropping one asset may leave another (that it referred to) unused: repeat until none goes.
    while (std::erase_if(Held(), [](const auto& kv) { return kv.second.use_count() == 1; }) > 0) {
    }
}

int Resources::loadedCount() {
    return static_cast<int>(Held().size());
}

void Resources::Reset() {
    Held().clear();
}

}  // namespace engine
