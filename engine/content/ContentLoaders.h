#pragma once
// The built-in asset loaders (engine-internal).
#include <memory>

#include "engine/content/AssetKinds.h"
#include "engine/json/Json.h"
#include "engine/reflect/Type.h"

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

// For an asset reference of a field read on first use (TypeDesc::readOnFirstUse): its pending
// read, when the mounted catalogue names `address` as an asset it can load; none otherwise, and
// none while a ReferenceProblemScope is open (the content check reads every reference at once).
// On none the reader resolves the reference at once, which reports whatever is wrong with it.
// `label` and `path` name the field in the report of a read that fails later.
std::shared_ptr<Object> DeferAssetRead(const std::string& address, const reflect::TypeDesc& desc,
                                       const std::string& label, const JsonPath& path);
}  // namespace engine::content
