// Cost of the data layer at start-up and on every save:
// - reading a localization sheet of 2,000 rows: spreadsheet JSON text -> RSDAsset records ->
//   LocalizationService tables (and the two halves on their own);
// - saving and loading, through ConvertibleSaveManager, a save root holding 2,000 level states
//   and a small player record: with every fsync on a real folder, with the fsyncs taken out (the
//   storage layer's own cost), and the load. The counter "fsyncs" is the number of flushes one
//   save performs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/BenchSupport.h"
#include "data/localization/LocalizationService.h"
#include "data/save/SaveFiles.h"
#include "data/sheet/RSDAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/reflect/Describe.h"
#include "engine/json/Json.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/Storage.h"

namespace benchdata {

struct LevelRecord {
    std::string id;
    int state = 0;
    TB_RECORD(LevelRecord, "BenchData") {
        type.Field("id", &LevelRecord::id).Field("state", &LevelRecord::state);
    }
};

struct PlayerRecord {
    int brains = 0;
    int currentLevel = 1;
    int lastCompletedLevel = 1;
    bool sound = true;
    bool music = true;
    bool vibration = true;
    bool rated = false;
    TB_RECORD(PlayerRecord, "BenchData") {
        type.Field("brains", &PlayerRecord::brains)
            .Field("currentLevel", &PlayerRecord::currentLevel)
            .Field("lastCompletedLevel", &PlayerRecord::lastCompletedLevel)
            .Field("sound", &PlayerRecord::sound)
            .Field("music", &PlayerRecord::music)
            .Field("vibration", &PlayerRecord::vibration)
            .Field("rated", &PlayerRecord::rated);
    }
};

struct BenchRoot : Rook::SaveGame::ISaveRoot {
    PlayerRecord player;
    std::vector<LevelRecord> levels;
    int SaveRootVersion() const override { return 0; }
    void FixNullSaveContainers() override {}
    TB_RECORD(BenchRoot, "BenchData") {
        type.Field("player", &BenchRoot::player).Field("levels", &BenchRoot::levels);
    }
};

}  // namespace benchdata

namespace {

namespace st = engine::storage;
using benchdata::BenchRoot;
using benchdata::LevelRecord;
using benchdata::PlayerRecord;
using Rook::SaveGame::BaseGameLoader;
using Rook::SaveGame::BaseGameSaver;
using Rook::SaveGame::ConvertibleSaveManager;

// ---- Localization sheet ----

std::string SheetJson(int rows) {
    std::string json = "{\"Texts\":[";
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            json += ',';
        json += fmt::format(
            "{{\"Id\":\"Text_{0}\",\"English\":\"Find the hidden thing number {0}, then tap "
            "it\",\"Vietnamese\":\"\",\"Spanish\":\"Encuentra la cosa {0}\"}}",
            i);
    }
    json += "]}";
    return json;
}

// The one sheet of the localization table.
std::vector<Rook::Sheet::RSDSheetDesc> TextsSheet() {
    return {bench::SheetDesc("Texts", "Rook.Localization.LocalizationData")};
}

// The whole reading: JSON text to the service's tables.
void BM_LocalizationSheetRead(benchmark::State& state) {
    const std::string json = SheetJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Rook::Sheet::RSDAsset asset;
        if (!bench::ReadSheets(asset, TextsSheet(), json)) {
            state.SkipWithError("the sheet did not read");
            break;
        }
        Rook::Localization::LocalizationService service(asset);
        benchmark::DoNotOptimize(&service);
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_LocalizationSheetRead)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first half: JSON text to the asset's records.
void BM_LocalizationSheetRecords(benchmark::State& state) {
    const std::string json = SheetJson(static_cast<int>(state.range(0)));
    Rook::Sheet::RSDAsset asset;
    if (!bench::ReadSheets(asset, TextsSheet(), json)) {
        state.SkipWithError("the sheet did not read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(asset.DeserializeData(json));
}
BENCHMARK(BM_LocalizationSheetRecords)->Arg(2000)->Unit(benchmark::kMillisecond);

// The second half: the service's tables from records already read.
void BM_LocalizationServiceTables(benchmark::State& state) {
    Rook::Sheet::RSDAsset asset;
    if (!bench::ReadSheets(asset, TextsSheet(), SheetJson(static_cast<int>(state.range(0))))) {
        state.SkipWithError("the sheet did not read");
        return;
    }
    for (auto _ : state) {
        Rook::Localization::LocalizationService service(asset);
        benchmark::DoNotOptimize(&service);
    }
}
BENCHMARK(BM_LocalizationServiceTables)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor for the whole reading: one pass over the same text by hand, copying out every
// string literal (escapes kept as they stand) into a list, which is the least any reader of the
// sheet must do.
void BM_LocalizationSheetHandScan(benchmark::State& state) {
    const std::string json = SheetJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> texts;
        const char* p = json.data();
        const char* end = p + json.size();
        while (p != end) {
            if (*p++ != '"')
                continue;
            const char* start = p;
            while (p != end && *p != '"') {
                if (*p == '\\' && p + 1 != end)
                    ++p;
                ++p;
            }
            texts.emplace_back(start, p);
            if (p != end)
                ++p;
        }
        benchmark::DoNotOptimize(texts.data());
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_LocalizationSheetHandScan)->Arg(2000)->Unit(benchmark::kMillisecond);

// The JSON reading alone: the sheet's text to a value tree (as the sheet reader read it before it
// read in place).
void BM_LocalizationSheetJsonOnly(benchmark::State& state) {
    const std::string json = SheetJson(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ParseJson(json, "sheet"));
}
BENCHMARK(BM_LocalizationSheetJsonOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

// The JSON reading the sheet reader does: the SIMD parser's document, looked at in place.
void BM_LocalizationSheetJsonInPlace(benchmark::State& state) {
    const std::string json = SheetJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const engine::JsonDocument document(json, "sheet");
        benchmark::DoNotOptimize(document.root().size());
    }
}
BENCHMARK(BM_LocalizationSheetJsonInPlace)->Arg(2000)->Unit(benchmark::kMillisecond);

// ---- Save manager ----

struct Game {
    PlayerRecord player;
    std::vector<LevelRecord> levels;
};

Game MakeGame(int n) {
    Game g;
    g.player.brains = 1234;
    g.player.currentLevel = n / 2;
    g.levels.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        g.levels.push_back({fmt::format("L{}", i + 1), 1 + i % 3});
    return g;
}

struct PlayerOut : Rook::SaveGame::ISaveStrategy<BenchRoot, Game*> {
    void Save(int, BenchRoot& root, Game*& game) override { root.player = game->player; }
};
struct LevelsOut : Rook::SaveGame::ISaveStrategy<BenchRoot, Game*> {
    void Save(int, BenchRoot& root, Game*& game) override { root.levels = game->levels; }
};
struct PlayerIn : Rook::SaveGame::ILoadStrategy<BenchRoot, Game*> {
    void Load(int, BenchRoot& root, Game*& game, bool) override { game->player = root.player; }
};
struct LevelsIn : Rook::SaveGame::ILoadStrategy<BenchRoot, Game*> {
    void Load(int, BenchRoot& root, Game*& game, bool) override {
        game->levels = std::move(root.levels);
    }
};

struct Saver : BaseGameSaver<BenchRoot, Game*> {
    explicit Saver(Game* g) : BaseGameSaver(g) {
        AddSaveStrategy(std::make_shared<PlayerOut>());
        AddSaveStrategy(std::make_shared<LevelsOut>());
    }
    int SaveFileVersion() const override { return 0; }
    st::Settings SaveGameSettings() const override { return {}; }
};
struct Loader : BaseGameLoader<BenchRoot, Game*> {
    explicit Loader(Game* g) : BaseGameLoader(g) {
        AddLoadStrategy(std::make_shared<PlayerIn>());
        AddLoadStrategy(std::make_shared<LevelsIn>());
    }
    int SaveFileVersion() const override { return 0; }
    bool LoadFromRaw(std::string_view, std::shared_ptr<Rook::SaveGame::ISaveRoot>&, bool) override {
        return false;
    }
};

// A fresh data folder on the disk of the system's temporary directory, made the persistent data
// path for the manager's items, with the log off as the game has it; all undone afterwards.
class SaveBench {
  public:
    explicit SaveBench(int levels) : game(MakeGame(levels)) {
        engine::Application::SetPersistentDataPath(folder_.path());
        engine::Log::SetEnabled(false);
        manager.AddSaveLoadStrategy(std::make_shared<Saver>(&game),
                                    std::make_shared<Loader>(&game));
    }
    ~SaveBench() {
        engine::Log::SetEnabled(true);
        engine::Application::Reset();
    }
    bool ok() const { return !folder_.path().empty(); }
    double Bytes() const {
        return static_cast<double>(std::filesystem::file_size(st::Storage::PathOf("Save0", {})));
    }

    Game game;
    ConvertibleSaveManager manager{nullptr};

  private:
    bench::TempFolder folder_;
};

// One save as the game does it: recovery copy, backup copy, atomic write, clean-up. `sync`
// false leaves every fsync out.
void RunSave(benchmark::State& state, bool sync) {
    SaveBench bench(static_cast<int>(state.range(0)));
    if (!bench.ok()) {
        state.SkipWithError("cannot make the data folder");
        return;
    }
    auto layer = std::make_shared<bench::SyncCountingLayer>(sync);
    st::ScopedFileLayer use(layer);
    bench.manager.Save();  // Save0 exists from here on, as after the first save of a game
    layer->syncs = 0;
    for (auto _ : state)
        bench.manager.Save();
    state.counters["fsyncs"] =
        static_cast<double>(layer->syncs) / static_cast<double>(state.iterations());
    state.counters["bytes"] = bench.Bytes();
}

void BM_SaveManagerSaveLevels(benchmark::State& state) {
    RunSave(state, true);
}
BENCHMARK(BM_SaveManagerSaveLevels)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SaveManagerSaveLevelsWithoutFsync(benchmark::State& state) {
    RunSave(state, false);
}
BENCHMARK(BM_SaveManagerSaveLevelsWithoutFsync)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The start-up load of an existing save into a fresh play state.
void BM_SaveManagerLoadLevels(benchmark::State& state) {
    SaveBench bench(static_cast<int>(state.range(0)));
    if (!bench.ok()) {
        state.SkipWithError("cannot make the data folder");
        return;
    }
    bench.manager.Save();
    for (auto _ : state) {
        bench.game = Game{};
        if (!bench.manager.Load()) {
            state.SkipWithError("the save did not load");
            break;
        }
        benchmark::DoNotOptimize(bench.game.levels.data());
    }
    state.counters["bytes"] = bench.Bytes();
}
BENCHMARK(BM_SaveManagerLoadLevels)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
