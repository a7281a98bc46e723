// The game's level and world sheets in content/ read into the catalogues.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/sheet/RSDAsset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "game/levels/MapRepository.h"
#include "tests/game/game_fixture.h"

using engine::LogType;
using Game::MapRepository;
using Game::SheetLevelData;
using Game::SheetLevelRepository;
using Game::SheetMapConfig;
using Rook::Sheet::RSDAsset;
using Rook::Sheet::RSDConverterAOT;
using Rook::Sheet::RSDSerializerDefaultMini;

namespace {

using GameSheetTest = game_test::GameContentTest;

TEST_F(GameSheetTest, ContentSheetsBuildTheCatalogues) {
    auto sheet = std::dynamic_pointer_cast<RSDAsset>(
        engine::content::AssetDatabase::LoadAddress("GameSheet"));
    ASSERT_TRUE(sheet) << log_->Dump();
    ASSERT_TRUE(sheet->Init(
        nullptr, std::make_shared<RSDSerializerDefaultMini>(std::make_shared<RSDConverterAOT>())));
    SheetLevelRepository levels(sheet->GetSheet<SheetLevelData>());
    ASSERT_GE(levels.LevelNumber(), 1);
    const auto rows = sheet->GetSheet<SheetMapConfig>();
    ASSERT_GE(rows.size(), 2u);
    for (const auto& row : rows) {
        EXPECT_GT(row->Capacity, 0) << row->Id;
        EXPECT_FALSE(row->BackgroundKey.empty()) << row->Id;
        EXPECT_FALSE(row->StatueKey.empty()) << row->Id;
    }
    MapRepository maps(levels.GetAll(), rows);
    ASSERT_GE(maps.MapNumber(), 1);
    EXPECT_EQ(maps.GetAll()[0]->Id(), rows[0]->Id);
    // Every level is in a world, and every level's template is a template of the catalogue.
    for (const auto& level : levels.GetAll()) {
        EXPECT_NE(maps.GetMapByLevelId(level->Id()), nullptr) << level->Id();
        EXPECT_TRUE(std::dynamic_pointer_cast<engine::ObjectTemplate>(
            engine::content::AssetDatabase::LoadAddress(level->TemplateAddress())))
            << level->TemplateAddress();
    }
    EXPECT_EQ(levels.First()->TemplateAddress(), "L1");
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

// The number of level slots of the map's world cell, read from the game scene's data.
std::size_t CellSlots() {
    std::ifstream in(std::filesystem::path(game_test::GameContentDir()) / "scenes" / "game.json");
    const auto scene = nlohmann::json::parse(in, nullptr, false);
    std::size_t slots = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "Game.WorldCellView" && node.contains("fields"))
                slots = node["fields"].value("levelViews", nlohmann::json::array()).size();
            for (const auto& item : node.items())
                walk(item.value());
        } else if (node.is_array()) {
            for (const auto& item : node)
                walk(item);
        }
    };
    walk(scene);
    return slots;
}

// A world's slots beyond its levels are spare slots, numbered on past the game's last level:
// only the last world may have them (after the last level), and no world may hold more levels
// than its cell shows.
TEST_F(GameSheetTest, OnlyTheLastWorldLeavesSlotsOfItsCellSpare) {
    auto sheet = std::dynamic_pointer_cast<RSDAsset>(
        engine::content::AssetDatabase::LoadAddress("GameSheet"));
    ASSERT_TRUE(sheet) << log_->Dump();
    ASSERT_TRUE(sheet->Init(
        nullptr, std::make_shared<RSDSerializerDefaultMini>(std::make_shared<RSDConverterAOT>())));
    SheetLevelRepository levels(sheet->GetSheet<SheetLevelData>());
    MapRepository maps(levels.GetAll(), sheet->GetSheet<SheetMapConfig>());
    const std::size_t slots = CellSlots();
    ASSERT_GT(slots, 0u);
    for (const auto& world : maps.GetAll()) {
        const bool last = world == maps.GetAll().back();
        if (last)
            EXPECT_LE(world->LevelIds().size(), slots) << world->Id();
        else
            EXPECT_EQ(world->LevelIds().size(), slots) << world->Id();
    }
}

}  // namespace
