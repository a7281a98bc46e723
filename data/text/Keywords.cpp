/*
 * Loads the keyword configuration on demand and remembers it through a weak reference.
 */
#include "data/text/Keywords.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace Rook {

std::shared_ptr<KeywordsConfig> KeywordsConfigSlot::Get() {
    // The lock yields an owning pointer first, so the asset cannot be freed between the check and
    // the return.
    if (auto held = held_.lock(); held && !held->destroyed())
        return held;
    held_.reset();
    auto asset = engine::Resources::LoadAsset(resourceName_);
    if (!asset)
        return nullptr;
    auto config = std::dynamic_pointer_cast<KeywordsConfig>(asset);
    if (!config) {
        engine::Log::Error("Keywords: the resource " + resourceName_ + " is not a KeywordsConfig");
        return nullptr;
    }
    if (config->destroyed())
        return nullptr;
    held_ = config;
    return config;
}

std::shared_ptr<KeywordsConfig> Keywords::Config() {
    // One slot, built at the first call, serves all callers.
    static KeywordsConfigSlot slot{std::string(kConfigResource)};
    return slot.Get();
}

}  // namespace Rook
