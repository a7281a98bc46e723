#pragma once
// The built-in asset loaders (engine-internal).
#include <memory>

#include "engine/content/AssetKinds.h"

namespace engine::content {

// Pixels per document unit at which SVG art is rasterized when it loads (1 unless the host sets
// the screen's pixel scale; values outside 0.25 to 8 are refused). A sprite keeps its size in
// world units whatever the scale.
float VectorArtScale();
void SetVectorArtScale(float scale);

std::shared_ptr<Asset> LoadTemplateAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadDataAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadTextAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadSpriteAsset(const LoadContext& context);
std::shared_ptr<Asset> LoadAtlasAsset(const LoadContext& context);
}  // namespace engine::content
