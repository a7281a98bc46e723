#pragma once
// The content catalogue (content/catalog.json): which file holds each asset, found by address
// or by resource name.
//
//   {"assets": [
//     {"address": "L1", "type": "template", "file": "levels/L1.json"},
//     {"resource": "Drag_HighlightFx", "type": "template", "file": "fx/highlight.json"},
//     {"address": "Boot", "type": "scene", "file": "scenes/Boot.json"}
//   ]}
//
// Addresses and resource names are keys and nothing else: they are looked up, never joined into
// a path. File names are relative to the catalogue's folder and may not leave it.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

struct CatalogEntry {
    std::size_t index = 0;  // position in the catalogue
    std::string address;    // empty when the asset has none
    std::string resource;   // empty when the asset has none
    std::string type;       // "template", "scene", "data", "text", "sprite", "atlas", ...
    std::string file;       // relative to the catalogue's folder
    // The key used in messages: the address, else the resource name.
    const std::string& key() const { return address.empty() ? resource : address; }
};

class Catalog {
  public:
    // Reads a catalogue; on failure gives none and sets `error` ("<label>: <path>: expected ...").
    static std::optional<Catalog> Parse(const nlohmann::json& j, const std::string& label,
                                        std::string* error);

    const CatalogEntry* FindAddress(std::string_view address) const;
    const CatalogEntry* FindResource(std::string_view name) const;
    const std::vector<CatalogEntry>& entries() const { return entries_; }

    // Whether `file` is a relative path that stays inside the catalogue's folder.
    static bool IsSafeRelativePath(std::string_view file);

  private:
    std::vector<CatalogEntry> entries_;
    std::map<std::string, std::size_t, std::less<>> byAddress_;
    std::map<std::string, std::size_t, std::less<>> byResource_;
};

}  // namespace engine::content
