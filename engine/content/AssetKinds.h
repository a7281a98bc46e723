#pragma once
// Asset kinds: the "type" of a catalogue entry and the loader that turns its file into an asset.
// Built in: template, scene, data, text, sprite, atlas. Later facilities add theirs (skeleton
// data, sounds, fonts) with RegisterAssetKind before the catalogue is mounted.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/content/Catalog.h"
#include "engine/core/Exception.h"

namespace engine::content {

// A content failure; the message is complete: "<file>: <JSON path>: expected ...", or
// "unknown address \"x\"".
class ContentError : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

// What a loader gets: the entry and its file.
class LoadContext {
  public:
    LoadContext(const CatalogEntry& entry, std::string filePath)
        : entry_(entry), filePath_(std::move(filePath)) {}
    const CatalogEntry& entry() const { return entry_; }
    // The file's full path, also how messages name it.
    const std::string& filePath() const { return filePath_; }
    std::string ReadText() const;
    // A file next to this one (a sprite's image), by a safe relative name.
    std::string ReadBeside(std::string_view relative) const;
    nlohmann::json ParseJson() const;
    // An asset referred to from this file, by address (through the catalogue).
    std::shared_ptr<Asset> LoadAddress(std::string_view address) const;

  private:
    const CatalogEntry& entry_;
    std::string filePath_;
};

// Loads one entry's file. Throws ContentError, or reflect::JsonReadError (the file's name is
// added to its message). A kind without a loader (scene) is not loadable as an asset.
using AssetLoader = std::function<std::shared_ptr<Asset>(const LoadContext&)>;

void RegisterAssetKind(std::string type, AssetLoader loader);
bool IsAssetKind(std::string_view type);
std::string AssetKindNames();
const AssetLoader* FindAssetLoader(std::string_view type);

// Reads a whole file; throws ContentError naming it when it cannot be read.
std::string ReadFileText(const std::string& path);
// Parses JSON text; a syntax error throws ContentError with its line and column.
nlohmann::json ParseJsonText(std::string_view text, const std::string& label);

}  // namespace engine::content
