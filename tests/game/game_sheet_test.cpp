// The game's level and world sheets in content/ read into the catalogues.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
