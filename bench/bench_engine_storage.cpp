// Cost of saving and loading a save root of 2,000 level states (three integers each) through the
// save-game storage: the whole atomic save with its fsync, the same save with the fsync taken out
// (what the storage itself costs), the bare fsync of a file of the same size, and a load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/reflect/Describe.h"
#include "engine/storage/Storage.h"

namespace {

namespace st = engine::storage;

struct LevelState {
    int id = 0;
    int stars = 0;
    int bestTime = 0;
    TB_RECORD(LevelState, "Bench") {
        type.Field("id", &LevelState::id)
            .Field("stars", &LevelState::stars)
            .Field("bestTime", &LevelState::bestTime);
    }
};

struct SaveRoot {
    int version = 0;
    std::vector<LevelState> levels;
    TB_RECORD(SaveRoot, "Bench") {
        type.Field("version", &SaveRoot::version).Field("levels", &SaveRoot::levels);
    }
};

SaveRoot MakeRoot(int n) {
    SaveRoot root;
    root.levels.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        root.levels.push_back({i + 1, i % 4, 30 + (i * 37) % 500});
    return root;
}

void SetBytes(benchmark::State& state, const st::Settings& settings) {
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(st::Storage::PathOf("Save0", settings)));
}

void BM_StorageSaveLevels(benchmark::State& state) {
    bench::TempFolder folder;
    st::Settings settings;
    settings.folder = folder.path();
    const SaveRoot root = MakeRoot(static_cast<int>(state.range(0)));
    for (auto _ : state)
        st::Storage::Save("Save0", root, settings);
    SetBytes(state, settings);
}
BENCHMARK(BM_StorageSaveLevels)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StorageSaveLevelsWithoutFsync(benchmark::State& state) {
    bench::TempFolder folder;
    st::Settings settings;
    settings.folder = folder.path();
    st::ScopedFileLayer use(std::make_shared<bench::SyncCountingLayer>(false));
    const SaveRoot root = MakeRoot(static_cast<int>(state.range(0)));
    for (auto _ : state)
        st::Storage::Save("Save0", root, settings);
    SetBytes(state, settings);
}
BENCHMARK(BM_StorageSaveLevelsWithoutFsync)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The fsync alone: rewrite a file of the save's size in place and flush it.
void BM_FsyncOfASaveSizedFile(benchmark::State& state) {
    bench::TempFolder folder;
    const std::string path = folder.path() + "/f";
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the file");
        return;
    }
    for (auto _ : state) {
        if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_FsyncOfASaveSizedFile)->Arg(80000)->Unit(benchmark::kMicrosecond);

// The record's JSON text alone (no file).
void BM_RecordTextLevels(benchmark::State& state) {
    const SaveRoot root = MakeRoot(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = st::RecordText(root);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_RecordTextLevels)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StorageLoadLevels(benchmark::State& state) {
    bench::TempFolder folder;
    st::Settings settings;
    settings.folder = folder.path();
    st::Storage::Save("Save0", MakeRoot(static_cast<int>(state.range(0))), settings);
    for (auto _ : state) {
        SaveRoot root = st::Storage::Load<SaveRoot>("Save0", settings);
        benchmark::DoNotOptimize(root.levels.data());
    }
}
BENCHMARK(BM_StorageLoadLevels)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
