#pragma once
// The built-in asset loaders (engine-internal).
#include <memory>

#include "engine/content/AssetKinds.h"

namespace engine::content {
std::shared_ptr<Asset> LoadTemplateAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadDataAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadTextAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadSpriteAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadAtlasAsset(const LoadContext& context);
}  // namespace engine::content
