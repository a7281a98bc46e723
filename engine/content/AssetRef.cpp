/*
 * Puts off reading an asset that a content file names until the asset is first asked for.
 * DeferAssetRead decides whether a reference may wait, and packs the address, the class test and
 * the field's location into a DeferredAsset. Its Get later loads through AssetDatabase and logs a
 * failure with that location instead of throwing.
 */
#include "engine/content/AssetRef.h"

#include <exception>

#include <fmt/format.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentLoaders.h"
#include "engine/content/ReferenceProblems.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"

namespace engine {

DeferredAsset::DeferredAsset(std::string address, bool (*accepts)(const Object*), std::string where,
                             std::string expected)
    : address_(std::move(address)),
      accepts_(accepts),
      where_(std::move(where)),
      expected_(std::move(expected)) {}

const std::shared_ptr<Object>& DeferredAsset::Get() {
    if (read_)
        return asset_;
    // Set before the load, so a failure is not retried and a load that leads back here gets none
    // instead of recursing.
    read_ = true;
    try {
        auto asset = content::AssetDatabase::LoadAddress(address_);
        if (accepts_ != nullptr && !accepts_(asset.get())) {
            Log::ErrorFormat("{}: the asset {} named here is a {}, not a {}", where_,
                             reflect::Quote(address_), content::AssetTypeName(*asset), expected_);
        } else {
            asset_ = std::move(asset);
        }
    } catch (const std::exception& e) {
        Log::ErrorFormat("{}: the asset {} named here cannot be read: {}", where_,
                         reflect::Quote(address_), e.what());
    }
    return asset_;
}

namespace content {

std::shared_ptr<Object> DeferAssetRead(const std::string& address, const reflect::TypeDesc& desc,
                                       const std::string& label, const JsonPath& path) {
    if (!desc.readOnFirstUse || ReferenceProblemScope::Current() != nullptr)
        return nullptr;
    // An "atlas[sprite]" address is not in the catalogue under that text, so it is not deferred;
    // nor is a kind without a loader.
    const CatalogEntry* entry = AssetDatabase::catalog().FindAddress(address);
    if (entry == nullptr || FindAssetLoader(entry->type) == nullptr)
        return nullptr;
    const reflect::TypeInfo* target = desc.target != nullptr ? desc.target() : nullptr;
    return std::make_shared<DeferredAsset>(address, desc.accepts,
                                           fmt::format("{}: {}", label, path.ToString()),
                                           target != nullptr ? target->name() : "asset");
}

}  // namespace content

}  // namespace engine
