/*
 * Wraps another file layer: a file call goes through to it, fails with an injected error or is cut
 * short, and the outcome is logged. Most operations share one macro that takes the lock, asks
 * Match for a fault and records the result. Write and Close are spelled out, because a cut
 * outlives the write that caused it and a close must reach the inner layer regardless. The one
 * mutex stays held during the inner call, and the private helpers rely on their caller holding it.
 */
#include "engine/storage/FaultyFileLayer.h"

#include <algorithm>

namespace engine::storage {

FaultyFileLayer::FaultyFileLayer(std::shared_ptr<FileLayer> inner) : inner_(std::move(inner)) {}

FaultyFileLayer& FaultyFileLayer::Add(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back({std::move(fault), 0});
    return *this;
}

void FaultyFileLayer::ClearFaults() {
    std::lock_guard lock(mutex_);
    // Only future matching stops: cut_ is untouched, so a file already cut short stays cut until
    // its handle is closed.
    faults_.clear();
}

void FaultyFileLayer::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::vector<FaultyFileLayer::Call> FaultyFileLayer::calls() const {
    // The copy is made under the lock, so the caller can walk it while other threads go on
    // recording.
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t FaultyFileLayer::Count(FileOp op, StorageOp during) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.op == op && (during == StorageOp::None || c.during == during);
    }));
}

std::size_t FaultyFileLayer::injected() const {
    std::lock_guard lock(mutex_);
    return injected_;
}

void FaultyFileLayer::BeginOperation(const OperationInfo& info) {
    std::lock_guard lock(mutex_);
    // current_ holds views, so the strings are stored first and the views then taken from them,
    // not from the caller's text, which need not outlive this call.
    currentItem_ = std::string(info.item);
    currentTarget_ = std::string(info.target);
    current_ = {info.op, currentItem_, currentTarget_};
}

void FaultyFileLayer::EndOperation() {
    std::lock_guard lock(mutex_);
    // The views go first, so current_ never refers to cleared strings.
    current_ = {};
    currentItem_.clear();
    currentTarget_.clear();
}

// The returned pointer aims into faults_ and is good only while the caller keeps the lock.
const FaultyFileLayer::Fault* FaultyFileLayer::Match(FileOp op) {
    const Fault* firing = nullptr;
    for (auto& armed : faults_) {
        const Fault& f = armed.fault;
        if (f.op != op || (f.during != StorageOp::None && f.during != current_.op) ||
            (!f.item.empty() && f.item != current_.item) ||
            (!f.target.empty() && f.target != current_.target))
            continue;
        // Counted even when an earlier fault already fires, so one fault's count does not depend
        // on another's.
        ++armed.seen;
        // With nth = 2 and times = 2, matching calls 2 and 3 fire (3 < 2 + 2) and call 4 passes.
        bool fires = armed.seen >= f.nth && (f.times == 0 || armed.seen < f.nth + f.times);
        // When several faults would fire, the one added first wins.
        if (fires && firing == nullptr)
            firing = &f;
    }
    return firing;
}

std::string FaultyFileLayer::PathOf(FileHandle handle) const {
    auto it = paths_.find(handle.fd);
    return it == paths_.end() ? std::string() : it->second;
}

int FaultyFileLayer::Opened(int result, FileHandle handle, const std::string& path) {
    if (result == 0)
        paths_[handle.fd] = path;
    return result;
}

int FaultyFileLayer::Record(FileOp op, const std::string& path, int result) {
    calls_.push_back({op, current_.op, currentItem_, currentTarget_, path, result});
    return result;
}

// Each operation: under the lock, find the fault; fail, or pass the call on.
#define TB_FAULTY_CALL(OP, PATH, CALL)     \
    std::lock_guard lock(mutex_);          \
    if (const Fault* f = Match(OP)) {      \
        ++injected_;                       \
        return Record(OP, PATH, f->error); \
    }                                      \
    return Record(OP, PATH, CALL)

int FaultyFileLayer::MakeFolder(const std::string& path) {
    TB_FAULTY_CALL(FileOp::MakeFolder, path, inner_->MakeFolder(path));
}

int FaultyFileLayer::Stat(const std::string& path, bool& isFile) {
    TB_FAULTY_CALL(FileOp::Stat, path, inner_->Stat(path, isFile));
}

int FaultyFileLayer::Size(FileHandle handle, std::uint64_t& size) {
    // Counted as Stat, so a fault aimed at Stat hits size queries as well as path checks.
    TB_FAULTY_CALL(FileOp::Stat, PathOf(handle), inner_->Size(handle, size));
}

int FaultyFileLayer::OpenWrite(const std::string& path, FileHandle& handle) {
    TB_FAULTY_CALL(FileOp::OpenWrite, path, Opened(inner_->OpenWrite(path, handle), handle, path));
}

int FaultyFileLayer::Write(FileHandle handle, const char* data, std::size_t size,
                           std::size_t& written) {
    std::lock_guard lock(mutex_);
    written = 0;
    auto cut = cut_.find(handle.fd);
    // Writes to a file already cut are answered before Match, so they neither advance a fault's
    // count nor raise injected_.
    if (cut != cut_.end()) {
        if (cut->second.mode == Cut::Drop) {
            written = size;
            return Record(FileOp::Write, PathOf(handle), 0);
        }
        return Record(FileOp::Write, PathOf(handle), cut->second.error);
    }
    const Fault* f = Match(FileOp::Write);
    if (f == nullptr)
        return Record(FileOp::Write, PathOf(handle), inner_->Write(handle, data, size, written));
    ++injected_;
    if (!f->truncateAt)
        return Record(FileOp::Write, PathOf(handle), f->error);
    // Let the first bytes through, then nothing more of this file.
    std::size_t pass = std::min(*f->truncateAt, size);
    cut_[handle.fd] = {f->silent ? Cut::Drop : Cut::Fail, f->error};
    if (pass == 0 && !f->silent)
        return Record(FileOp::Write, PathOf(handle), f->error);  // not a byte fits
    std::size_t done = 0;
    while (done < pass) {
        std::size_t n = 0;
        int r = inner_->Write(handle, data + done, pass - done, n);
        if (r != 0)
            return Record(FileOp::Write, PathOf(handle), r);
        done += n;
    }
    // For a 10-byte write with truncateAt = 4, silent reports 10 although 4 went through;
    // otherwise 4 is reported and the error comes with the next write.
    written = f->silent ? size : done;
    return Record(FileOp::Write, PathOf(handle), 0);
}

int FaultyFileLayer::Sync(FileHandle handle) {
    TB_FAULTY_CALL(FileOp::Sync, PathOf(handle), inner_->Sync(handle));
}

int FaultyFileLayer::Close(FileHandle handle) {
    std::lock_guard lock(mutex_);
    // Descriptor numbers are reused, so a cut left here would hit the next file opened under the
    // same number.
    cut_.erase(handle.fd);
    // Looked up before the erase, since the record below needs it.
    std::string path = PathOf(handle);
    paths_.erase(handle.fd);
    // The descriptor is let go even when the close "fails", as a real close does.
    int result = inner_->Close(handle);
    if (const Fault* f = Match(FileOp::Close)) {
        ++injected_;
        result = f->error;
    }
    return Record(FileOp::Close, path, result);
}

int FaultyFileLayer::Rename(const std::string& from, const std::string& to, bool replace) {
    TB_FAULTY_CALL(FileOp::Rename, from, inner_->Rename(from, to, replace));
}

int FaultyFileLayer::Link(const std::string& from, const std::string& to) {
    TB_FAULTY_CALL(FileOp::Link, from, inner_->Link(from, to));
}

int FaultyFileLayer::OpenRead(const std::string& path, FileHandle& handle) {
    TB_FAULTY_CALL(FileOp::OpenRead, path, Opened(inner_->OpenRead(path, handle), handle, path));
}

int FaultyFileLayer::Read(FileHandle handle, char* data, std::size_t size, std::size_t& got) {
    // Cleared ahead of the macro, so an injected failure reports no bytes read.
    got = 0;
    TB_FAULTY_CALL(FileOp::Read, PathOf(handle), inner_->Read(handle, data, size, got));
}

int FaultyFileLayer::Remove(const std::string& path) {
    TB_FAULTY_CALL(FileOp::Remove, path, inner_->Remove(path));
}

int FaultyFileLayer::List(const std::string& folder, std::vector<std::string>& names) {
    TB_FAULTY_CALL(FileOp::List, folder, inner_->List(folder, names));
}

#undef TB_FAULTY_CALL

}  // namespace engine::storage
