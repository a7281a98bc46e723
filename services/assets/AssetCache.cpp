/*
 * Keeps assets in a map by address, each with the type it was stored under. Reading and removing
 * both go through Checked, so an unknown address or a different type throws before anything is
 * returned or erased.
 */
#include "services/assets/AssetCache.h"

#include <fmt/format.h>

#include "engine/core/Application.h"

namespace Tavrin::Games::AssetManagement {

bool AssetCache::HasCache(std::string_view address) const {
    // The map is keyed by std::string, so the view is copied for the lookup. Only the key counts:
    // an address stored with a null asset is present.
    return cache_.find(std::string(address)) != cache_.end();
}

const CacheInfo* AssetCache::Info(std::string_view address) const {
    auto it = cache_.find(std::string(address));
    return it == cache_.end() ? nullptr : &it->second;
}

void AssetCache::CacheCore(std::string_view address, const AssetType& type,
                           std::shared_ptr<engine::Object> asset) {
    // emplace would silently keep the old entry for a known address, hence the check first.
    if (HasCache(address)) {
        throw InvalidOperationException(
            fmt::format("Asset with address {} has already cached", address));
    }
    // The entry keeps a pointer to the type, which must outlive it.
    cache_.emplace(std::string(address),
                   CacheInfo{std::move(asset), &type, engine::Clock::UtcNow()});
}

const CacheInfo& AssetCache::Checked(std::string_view address, const AssetType& type) const {
    const CacheInfo* info = Info(address);
    if (info == nullptr) {
        throw InvalidOperationException(
            fmt::format("Address Not Found: {} not found in cache", address));
    }
    if (!(*info->AssetType == type)) {
        throw InvalidOperationException(
            fmt::format("Type Mismatch: Asset {0} with type {1} cannot be casted to {2}", address,
                        info->AssetType->name(), type.name()));
    }
    return *info;
}

std::shared_ptr<engine::Object> AssetCache::GetCore(std::string_view address,
                                                    const AssetType& type) const {
    return Checked(address, type).Asset;
}

void AssetCache::RemoveCore(std::string_view address, const AssetType& type) {
    // Called for its exceptions only.
    Checked(address, type);
    cache_.erase(std::string(address));
}

}  // namespace Tavrin::Games::AssetManagement
