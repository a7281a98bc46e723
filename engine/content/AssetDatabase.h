#pragma once
// The mounted content: the catalogue, and the assets loaded from it. An entry loaded again while
// someone still holds its asset gives the same object; once nothing holds it, the next load reads
// the file anew. Resources and Addressables load through here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetKinds.h"
#include "engine/content/Catalog.h"

namespace engine::content {

class AssetDatabase {
  public:
    // Reads `<root>/catalog.json`; on failure logs nothing, leaves nothing mounted and says why.
    static bool Mount(const std::string& root, std::string* error);
    static void Unmount();
    static bool IsMounted();
    static const Catalog& catalog();
    static const std::string& root();
    // Changes with every mount and unmount.
    static std::uint64_t generation();

    static std::string FilePath(const CatalogEntry& entry);

    // The asset at an address ("name", or "atlas[sprite]" for a sprite of an atlas). Throws
    // ContentError: "unknown address \"x\"" for an address the catalogue lacks, or the reader's
    // error for a malformed file.
    static std::shared_ptr<Asset> LoadAddress(std::string_view address);
    static std::shared_ptr<Asset> LoadEntry(const CatalogEntry& entry);
};

// The described name of an asset's class ("Sprite"), or "asset".
std::string AssetTypeName(const Object& asset);

}  // namespace engine::content
