// Cost of saving and loading a save root of 2,000 level states (three integers each) through the
// save-game storage: the whole atomic save with its fsync, the same save with the fsync taken out
// (what the storage itself costs), the bare fsync of a file of the same size, and a load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// The system layer with fsync left out.
class NoSyncLayer final : public st::FileLayer {
  public:
    NoSyncLayer() : inner_(st::SystemFileLayer()) {}
    int MakeFolder(const std::string& p) override { return inner_->MakeFolder(p); }
    int Stat(const std::string& p, bool& f) override { return inner_->Stat(p, f); }
    int Size(st::FileHandle h, std::uint64_t& s) override { return inner_->Size(h, s); }
    int OpenWrite(const std::string& p, st::FileHandle& h) override {
        return inner_->OpenWrite(p, h);
    }
    int Write(st::FileHandle h, const char* d, std::size_t n, std::size_t& w) override {
        return inner_->Write(h, d, n, w);
    }
    int Sync(st::FileHandle) override { return 0; }
    int Close(st::FileHandle h) override { return inner_->Close(h); }
    int Rename(const std::string& a, const std::string& b, bool r) override {
        return inner_->Rename(a, b, r);
    }
    int OpenRead(const std::string& p, st::FileHandle& h) override {
        return inner_->OpenRead(p, h);
    }
    int Read(st::FileHandle h, char* d, std::size_t n, std::size_t& g) override {
        return inner_->Read(h, d, n, g);
    }
    int Remove(const std::string& p) override { return inner_->Remove(p); }
    int List(const std::string& f, std::vector<std::string>& n) override {
        return inner_->List(f, n);
    }

  private:
    std::shared_ptr<st::FileLayer> inner_;
};

// A fresh folder on the same disk as the system's temporary directory, removed afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trickbox-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~BenchFolder() {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

void SetBytes(benchmark::State& state, const st::Settings& settings) {
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(st::Storage::PathOf("Save0", settings)));
}

void BM_StorageSaveLevels(benchmark::State& state) {
    BenchFolder folder;
    st::Settings settings;
    settings.folder = folder.path();
    const SaveRoot root = MakeRoot(static_cast<int>(state.range(0)));
    for (auto _ : state)
        st::Storage::Save("Save0", root, settings);
    SetBytes(state, settings);
}
BENCHMARK(BM_StorageSaveLevels)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StorageSaveLevelsWithoutFsync(benchmark::State& state) {
    BenchFolder folder;
    st::Settings settings;
    settings.folder = folder.path();
    st::ScopedFileLayer use(std::make_shared<NoSyncLayer>());
    const SaveRoot root = MakeRoot(static_cast<int>(state.range(0)));
    for (auto _ : state)
        st::Storage::Save("Save0", root, settings);
    SetBytes(state, settings);
}
BENCHMARK(BM_StorageSaveLevelsWithoutFsync)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The fsync alone: rewrite a file of the save's size in place and flush it.
void BM_FsyncOfASaveSizedFile(benchmark::State& state) {
    BenchFolder folder;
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
    BenchFolder folder;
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
