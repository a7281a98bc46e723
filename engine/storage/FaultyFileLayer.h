#pragma once
// A file layer for tests that fails chosen operations and records every call.
//
//   auto faults = std::make_shared<FaultyFileLayer>();
//   storage::ScopedFileLayer use(faults);
//   faults->Add({.op = FileOp::Link, .during = StorageOp::Copy, .error = ENOSPC});
//   storage::Storage::Copy("Save0", "Save0-Recovery");   // throws: disk full, nothing left behind
//
// A copy first links the item to its new name; a link fault with EXDEV (or another error that
// says the folder cannot link) sends it down the copy-by-writing path, whose reads and writes
// can then be failed in turn.
//
// A fault matches calls of its file operation, optionally only within one kind of storage
// operation and only for given identifiers. Counting starts when the fault is added: the nth
// matching call fails, and so do the `times` - 1 matching calls after it (times = 0: every
// matching call from the nth on, a disk that stays full). A failing call does nothing and
// returns `error`.
//
// A write fault with `truncateAt` lets the first `truncateAt` bytes of the matching write through
// instead, and the rest of that file never arrives: the write reports the short count and later
// writes to the same file fail with `error` (a disk filling up), or, when `silent`, the write
// reports success and later writes are dropped unseen (a lying device).
#include <cerrno>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/FileLayer.h"

namespace engine::storage {

class FaultyFileLayer final : public FileLayer {
  public:
    struct Fault {
        FileOp op = FileOp::Write;
        StorageOp during = StorageOp::None;  // None: within any storage operation
        std::string item;                    // empty: any item
        std::string target;                  // empty: any target (copy and move only have one)
        int nth = 1;
        int times = 1;
        int error = EIO;
        std::optional<std::size_t> truncateAt;  // Write only
        bool silent = false;
    };

    // One call as the storage made it.
    struct Call {
        FileOp op;
        StorageOp during;
        std::string item;
        std::string target;
        std::string path;  // the file or folder (rename, link: the source; read, write: the file)
        int result;        // 0 or the error number returned
    };

    explicit FaultyFileLayer(std::shared_ptr<FileLayer> inner = SystemFileLayer());

    FaultyFileLayer& Add(Fault fault);
    // Removes every fault; the record of calls stays.
    void ClearFaults();
    void ClearCalls();

    std::vector<Call> calls() const;
    // Calls of `op` (within `during`, or any storage operation when None).
    std::size_t Count(FileOp op, StorageOp during = StorageOp::None) const;
    // How many calls failed or were cut short by a fault.
    std::size_t injected() const;

    void BeginOperation(const OperationInfo& info) override;
    void EndOperation() override;
    int MakeFolder(const std::string& path) override;
    int Stat(const std::string& path, bool& isFile) override;
    int Size(FileHandle handle, std::uint64_t& size) override;
    int OpenWrite(const std::string& path, FileHandle& handle) override;
    int Write(FileHandle handle, const char* data, std::size_t size, std::size_t& written) override;
    int Sync(FileHandle handle) override;
    int Close(FileHandle handle) override;
    int Rename(const std::string& from, const std::string& to, bool replace) override;
    int Link(const std::string& from, const std::string& to) override;
    int OpenRead(const std::string& path, FileHandle& handle) override;
    int Read(FileHandle handle, char* data, std::size_t size, std::size_t& got) override;
    int Remove(const std::string& path) override;
    int List(const std::string& folder, std::vector<std::string>& names) override;

  private:
    struct Armed {
        Fault fault;
        int seen = 0;
    };
    // What happens to a handle's writes after a truncation.
    enum class Cut : std::uint8_t { Fail, Drop };
    struct CutState {
        Cut mode;
        int error;
    };

    // The fault that fires for this call, if any (counts the call for every matching fault).
    const Fault* Match(FileOp op);
    int Record(FileOp op, const std::string& path, int result);
    std::string PathOf(FileHandle handle) const;
    int Opened(int result, FileHandle handle, const std::string& path);

    std::shared_ptr<FileLayer> inner_;
    mutable std::mutex mutex_;
    std::vector<Armed> faults_;
    std::vector<Call> calls_;
    std::map<int, CutState> cut_;       // by descriptor
    std::map<int, std::string> paths_;  // by descriptor
    OperationInfo current_;
    std::string currentItem_;
    std::string currentTarget_;
    std::size_t injected_ = 0;
};

}  // namespace engine::storage
