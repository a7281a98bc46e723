#pragma once
// The rows the catalogues are built from: level rows and world rows of the game's spreadsheet
// data, and the records of a comma-separated level list. Columns fill the members of the same
// name.
#include <cstdint>
#include <string>

#include "engine/reflect/Describe.h"

namespace Game {

struct SheetLevelData {
    std::string Id;
    std::string TemplateAddress;
    TB_RECORD(SheetLevelData, "Game") {
        type.Field("Id", &SheetLevelData::Id)
            .Field("TemplateAddress", &SheetLevelData::TemplateAddress);
    }
};

struct RemoteLevelData {
    std::string Id;
    std::string TemplateAddress;
    TB_RECORD(RemoteLevelData, "Game") {
        type.Field("Id", &RemoteLevelData::Id)
            .Field("TemplateAddress", &RemoteLevelData::TemplateAddress);
    }
};

// One world of the map: its background and statue sprite keys and how many levels it holds.
struct SheetMapConfig {
    std::string Id;
    std::string BackgroundKey;
    std::string StatueKey;
    std::int32_t Capacity = 0;
    TB_RECORD(SheetMapConfig, "Game") {
        type.Field("Id", &SheetMapConfig::Id)
            .Field("BackgroundKey", &SheetMapConfig::BackgroundKey)
            .Field("StatueKey", &SheetMapConfig::StatueKey)
            .Field("Capacity", &SheetMapConfig::Capacity);
    }
};

}  // namespace Game
