// Cost of building the level catalogue at start-up from 2,000 levels:
// - the game sheet: spreadsheet JSON text with 2,000 level rows (and 3 world rows) -> RSDAsset
//   records -> SheetLevelRepository, and the worlds dealt from it (MapRepository);
// - the remote level list: the same 2,000 levels as one line of space-separated records, spaces
//   turned into line breaks as the context does -> RemoteLevelRepository.
// Budget: 5 ms for reading a 2,000-row sheet.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/BenchSupport.h"
#include "data/sheet/RSDAsset.h"
#include "engine/core/Log.h"
#include "game/levels/MapRepository.h"

namespace {

constexpr int kLevels = 2000;

std::string SheetJson() {
    std::string text = R"({"Levels": [)";
    for (int k = 1; k <= kLevels; ++k)
        text +=
            fmt::format(R"({}{{"Id": "{}", "TemplateAddress": "L{}"}})", k > 1 ? "," : "", k, k);
    text += R"(], "Maps": [)";
    text += R"({"Id": "W1", "BackgroundKey": "Bg1", "StatueKey": "St1", "Capacity": 10},)";
    text += R"({"Id": "W2", "BackgroundKey": "Bg2", "StatueKey": "St2", "Capacity": 20},)";
    text += R"({"Id": "W3", "BackgroundKey": "Bg3", "StatueKey": "St3", "Capacity": 30}]})";
    return text;
}

std::string RemoteText() {
    std::string text = "Id,TemplateAddress";
    for (int k = 1; k <= kLevels; ++k)
        text += fmt::format(" {},L{}", k, k);
    return text;
}

// The game sheet's level and world sheets, read from `json`.
void ReadGameSheet(Rook::Sheet::RSDAsset& asset, const std::string& json) {
    bench::ReadSheets(asset,
                      {bench::SheetDesc("Levels", "Game.SheetLevelData"),
                       bench::SheetDesc("Maps", "Game.SheetMapConfig")},
                      json);
}

void BM_SheetToLevelRepository(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const std::string json = SheetJson();
    const bool withMaps = state.range(0) != 0;
    for (auto _ : state) {
        Rook::Sheet::RSDAsset asset;
        ReadGameSheet(asset, json);
        Game::SheetLevelRepository levels(asset.GetSheet<Game::SheetLevelData>());
        if (levels.LevelNumber() != kLevels) {
            state.SkipWithError("wrong level count");
            break;
        }
        if (withMaps) {
            Game::MapRepository maps(levels.GetAll(), asset.GetSheet<Game::SheetMapConfig>());
            benchmark::DoNotOptimize(maps.MapNumber());
        }
        benchmark::DoNotOptimize(levels.First());
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
}
BENCHMARK(BM_SheetToLevelRepository)
    ->ArgName("withMaps")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The two halves of the sheet path: the sheet reader alone, and the catalogue from its rows.
void BM_SheetReadOnly(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const std::string json = SheetJson();
    for (auto _ : state) {
        Rook::Sheet::RSDAsset asset;
        ReadGameSheet(asset, json);
        benchmark::DoNotOptimize(asset.GetSheet<Game::SheetLevelData>().size());
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
}
BENCHMARK(BM_SheetReadOnly)->Unit(benchmark::kMicrosecond);

void BM_RowsToLevelRepository(benchmark::State& state) {
    std::vector<std::shared_ptr<Game::SheetLevelData>> rows;
    for (int k = 1; k <= kLevels; ++k) {
        auto row = std::make_shared<Game::SheetLevelData>();
        row->Id = std::to_string(k);
        row->TemplateAddress = "L" + row->Id;
        rows.push_back(row);
    }
    for (auto _ : state) {
        Game::SheetLevelRepository levels(rows);
        benchmark::DoNotOptimize(levels.First());
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
}
BENCHMARK(BM_RowsToLevelRepository)->Unit(benchmark::kMicrosecond);

void BM_TextToRemoteLevelRepository(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const std::string remote = RemoteText();
    for (auto _ : state) {
        std::string text = remote;
        for (auto& c : text) {
            if (c == ' ')
                c = '\n';
        }
        Game::RemoteLevelRepository levels(text);
        if (levels.LevelNumber() != kLevels) {
            state.SkipWithError("wrong level count");
            break;
        }
        benchmark::DoNotOptimize(levels.First());
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
}
BENCHMARK(BM_TextToRemoteLevelRepository)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
