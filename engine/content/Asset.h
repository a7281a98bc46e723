#pragma once
// Assets: what the content catalogue names. Every asset is an engine Object owned by
// shared_ptr; loading the same catalogue entry again while someone still holds it gives the same
// object.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/Describe.h"

namespace engine {

class Asset : public Object {
  public:
    Asset() = default;
    // The catalogue key the asset was loaded under (its address, else its resource name).
    const std::string& key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }

  private:
    std::string key_;

    TB_REFLECT(Asset, "engine", Object) {}
};

// A text asset: the file's bytes as they are (JSON text such as spreadsheet data).
class TextAsset : public Asset {
  public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

  private:
    std::string text_;

    TB_REFLECT(TextAsset, "engine", Asset) {}
};

// The base of designer-made data assets: a class of described fields, loaded from
// {"type": "Full.Name", "fields": {...}}. Subclasses describe themselves with
// TB_REFLECT(Settings, "Game", engine::DataAsset).
class DataAsset : public Asset {
    TB_REFLECT(DataAsset, "engine", Asset) {}
};

}  // namespace engine
