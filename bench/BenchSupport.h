#pragma once
// Pieces the benchmarks share: a throw-away data folder, a file layer that counts (and may leave
// out) the fsyncs of the save-game storage, and spreadsheet-data assets read from JSON text.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/FileLayer.h"
#include "tests/support/SheetAsset.h"

namespace bench {

// A fresh folder on the disk of the system's temporary directory, removed afterwards. path() is
// empty when it could not be made.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trickbox-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The system layer, counting fsyncs; with `sync` false every fsync is left out (what the storage
// itself costs).
class SyncCountingLayer final : public engine::storage::FileLayer {
  public:
    explicit SyncCountingLayer(bool sync)
        : inner_(engine::storage::SystemFileLayer()), sync_(sync) {}

    using FileHandle = engine::storage::FileHandle;
    int MakeFolder(const std::string& p) override { return inner_->MakeFolder(p); }
    int Stat(const std::string& p, bool& f) override { return inner_->Stat(p, f); }
    int Size(FileHandle h, std::uint64_t& s) override { return inner_->Size(h, s); }
    int OpenWrite(const std::string& p, FileHandle& h) override { return inner_->OpenWrite(p, h); }
    int Write(FileHandle h, const char* d, std::size_t n, std::size_t& w) override {
        return inner_->Write(h, d, n, w);
    }
    int Sync(FileHandle h) override {
        ++syncs;
        return sync_ ? inner_->Sync(h) : 0;
    }
    int Close(FileHandle h) override { return inner_->Close(h); }
    int Rename(const std::string& a, const std::string& b, bool r) override {
        return inner_->Rename(a, b, r);
    }
    int Link(const std::string& a, const std::string& b) override { return inner_->Link(a, b); }
    int OpenRead(const std::string& p, FileHandle& h) override { return inner_->OpenRead(p, h); }
    int Read(FileHandle h, char* d, std::size_t n, std::size_t& g) override {
        return inner_->Read(h, d, n, g);
    }
    int Remove(const std::string& p) override { return inner_->Remove(p); }
    int List(const std::string& f, std::vector<std::string>& n) override {
        return inner_->List(f, n);
    }

    std::int64_t syncs = 0;

  private:
    std::shared_ptr<engine::storage::FileLayer> inner_;
    bool sync_;
};

// The spreadsheet-data helpers are the tests' own, so both read sheets the same way.
using trickbox::testing::ReadSheets;
using trickbox::testing::SheetDesc;

}  // namespace bench
