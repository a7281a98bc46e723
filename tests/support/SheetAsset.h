#pragma once
// Spreadsheet-data assets made from JSON text in place of an editor-built asset, read with the
// reader the game uses (the mini reader over the ahead-of-time converter). Header-only: only the
// tests and benchmarks that link the data library include it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/sheet/RSDAsset.h"

namespace trickbox::testing {

// The sheet `name`, read as records of `targetClass`.
inline Rook::Sheet::RSDSheetDesc SheetDesc(std::string name, std::string targetClass) {
    Rook::Sheet::RSDSheetDesc desc;
    desc.SheetName = std::move(name);
    desc.TargetClass = std::move(targetClass);
    return desc;
}

inline std::shared_ptr<Rook::Sheet::IRSDSerializer> SheetReader() {
    return std::make_shared<Rook::Sheet::RSDSerializerDefaultMini>(
        std::make_shared<Rook::Sheet::RSDConverterAOT>());
}

// Describes the asset's sheets, hands it `json` and reads it; false when it did not read.
inline bool ReadSheets(Rook::Sheet::RSDAsset& asset, std::vector<Rook::Sheet::RSDSheetDesc> sheets,
                       std::string json) {
    asset.SetSheetDescriptions(std::move(sheets));
    asset.SetCachedJsonData(std::move(json));
    return asset.Init(nullptr, SheetReader());
}

}  // namespace trickbox::testing
