// Dealing the levels into worlds: capacities, restarting at the first row, empty worlds, world
// data that cannot hold the levels, and positions of levels within their worlds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/levels/MapRepository.h"
#include "tests/support/EngineFixture.h"

using engine::LogType;
using Game::LevelList;
using Game::LevelRuntime;
using Game::MapRepository;
using Game::SheetMapConfig;
using Game::UnknownLevelException;

namespace {

// Levels "1".."n".
LevelList Levels(int n) {
    LevelList out;
    // Id and order are the same number, so the ids found in a world show directly which levels
    // were dealt to it.
    for (int k = 1; k <= n; ++k)
        out.push_back(
            std::make_shared<LevelRuntime>(std::to_string(k), "L" + std::to_string(k), k));
    return out;
}

// Capacities are passed on as given, zero and negative ones included. Id, background and statue
// share one number, which lets the deal test work out the keys from the id.
std::vector<std::shared_ptr<SheetMapConfig>> Worlds(std::vector<int> capacities) {
    std::vector<std::shared_ptr<SheetMapConfig>> out;
    for (std::size_t k = 0; k < capacities.size(); ++k) {
        auto row = std::make_shared<SheetMapConfig>();
        row->Id = "W" + std::to_string(k + 1);
        row->BackgroundKey = "Bg" + std::to_string(k + 1);
        row->StatueKey = "St" + std::to_string(k + 1);
        row->Capacity = capacities[k];
        out.push_back(row);
    }
    return out;
}

// An expected world as a run of consecutive levels: {"W2", 11, 20} stands for the ids "11" to
// "30".
struct World {
    std::string id;
    int first;  // first level id, 0 when empty
    int count;
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must differ from the other cases.
struct DealCase {
    const char* name;
    std::vector<int> capacities;
    int levels;
    std::vector<World> worlds;
};

using MapRepositoryTest = trickbox::testing::EngineTest;
// TEST_P needs a fixture that carries the parameter, so the deal cases have their own class beside
// the plain alias.
class MapDealTest : public trickbox::testing::EngineTest,
                    public ::testing::WithParamInterface<DealCase> {};

TEST_P(MapDealTest, DealsLevelsInOrderRestartingAtTheFirstRow) {
    const auto& c = GetParam();
    MapRepository maps(Levels(c.levels), Worlds(c.capacities));
    // Stops on a wrong number of worlds, because the loop indexes the result by the expected
    // count.
    ASSERT_EQ(maps.MapNumber(), static_cast<int>(c.worlds.size()));
    for (std::size_t k = 0; k < c.worlds.size(); ++k) {
        const auto& map = *maps.GetAll()[k];
        const auto& want = c.worlds[k];
        // World orders start at 0, unlike level orders, which start at 1.
        EXPECT_EQ(map.Order(), static_cast<int>(k));
        EXPECT_EQ(map.Id(), want.id) << k;
        // Drops the "W" from the id: "W2" leaves "2" and so expects "Bg2". A repeated world must
        // have the pictures of the row it came from.
        EXPECT_EQ(map.BackgroundKey(), "Bg" + want.id.substr(1)) << k;
        EXPECT_EQ(map.StatueKey(), "St" + want.id.substr(1)) << k;
        std::vector<std::string> ids;
        for (int n = 0; n < want.count; ++n)
            ids.push_back(std::to_string(want.first + n));
        EXPECT_EQ(map.LevelIds(), ids) << k;
    }
    // A row with no room is no error as long as another row can take levels.
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

// With 75 levels on 10, 20 and 30, the first round places 60, then the first row takes 10 more and
// the second the last 5. A row without room still makes an empty world each time it is passed, but
// dealing ends with the last level: in TwoAndZero5 no "W2" follows the third "W1".
INSTANTIATE_TEST_SUITE_P(
    Deals, MapDealTest,
    ::testing::Values(
        DealCase{"TenTwentyThirty75",
                 {10, 20, 30},
                 75,
                 {{"W1", 1, 10}, {"W2", 11, 20}, {"W3", 31, 30}, {"W1", 61, 10}, {"W2", 71, 5}}},
        DealCase{"TwoAndZero5",
                 {2, 0},
                 5,
                 {{"W1", 1, 2}, {"W2", 0, 0}, {"W1", 3, 2}, {"W2", 0, 0}, {"W1", 5, 1}}},
        DealCase{"ExactFit", {2, 3}, 5, {{"W1", 1, 2}, {"W2", 3, 3}}},
        DealCase{"FewerLevelsThanRows", {4, 4, 4}, 3, {{"W1", 1, 3}}},
        DealCase{"NegativeCapacityIsEmpty",
                 {-3, 2},
                 3,
                 {{"W1", 0, 0}, {"W2", 1, 2}, {"W1", 0, 0}, {"W2", 3, 1}}},
        DealCase{"NoLevels", {5}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// World data that can hold no level: an error, no world, and no endless dealing.
TEST_F(MapRepositoryTest, WorldRowsThatCannotHoldTheLevelsMakeNoWorld) {
    // No rows at all, a single zero, and a mix of zero and negative: none has a positive capacity,
    // so going round again would never place a level.
    const std::vector<std::vector<int>> rowsCases = {{}, {0}, {0, -1, 0}};
    for (const auto& rows : rowsCases) {
        log_->Clear();
        MapRepository maps(Levels(4), Worlds(rows));
        EXPECT_EQ(maps.MapNumber(), 0) << rows.size();
        // Level "1" exists but no world holds it. Looking up its world gives null, while asking
        // for its position throws.
        EXPECT_EQ(maps.GetMapByLevelId("1"), nullptr);
        EXPECT_THROW(maps.GetLevelOrderInMap("1"), UnknownLevelException);
        EXPECT_TRUE(log_->Contains(LogType::Error,
                                   "[MapRepository] the world rows cannot hold the levels"));
    }
    // Null rows count for nothing; the rest still deal.
    auto rows = Worlds({2});
    // With the null row in front, the one real row is still used twice: levels 1 and 2, then level
    // 3 alone.
    rows.insert(rows.begin(), nullptr);
    MapRepository maps(Levels(3), rows);
    ASSERT_EQ(maps.MapNumber(), 2);
    EXPECT_EQ(maps.GetAll()[1]->LevelIds(), std::vector<std::string>{"3"});
}

TEST_F(MapRepositoryTest, LookupsAndLevelOrderInMap) {
    // Makes five worlds, orders 0 to 4, starting at levels 1, 11, 31, 61 and 71. The checks below
    // rest on these starts.
    MapRepository maps(Levels(75), Worlds({10, 20, 30}));
    // The first world with the id, though later worlds repeat it.
    EXPECT_EQ(maps.Get("W1")->Order(), 0);
    EXPECT_EQ(maps.Get("W9"), nullptr);
    // Level 61 is in the second "W1", so the search must go by the levels a world holds and not by
    // the world's id.
    EXPECT_EQ(maps.GetMapByLevelId("61")->Order(), 3);
    EXPECT_EQ(maps.GetMapByLevelId("76"), nullptr);
    for (const auto& map : maps.GetAll())
        EXPECT_EQ(maps.GetLevelOrderInMap(map->LevelIds().front()), 0) << map->Order();
    // Positions count from 0 within the world: 30 - 11 = 19 here, and 75 - 71 = 4 on the next
    // line.
    EXPECT_EQ(maps.GetLevelOrderInMap("30"), 19);
    EXPECT_EQ(maps.GetLevelOrderInMap("75"), 4);
    try {
        // The first id past the catalogue. The message must name the method that was called, as
        // the level lookups do.
        maps.GetLevelOrderInMap("76");
        FAIL() << "no exception";
    } catch (const UnknownLevelException& e) {
        EXPECT_STREQ(e.what(), "GetLevelOrderInMap: no level with id '76'");
    }
}

}  // namespace
