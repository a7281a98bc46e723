#pragma once
// The file operations under the save-game storage, behind one interface so that tests can put a
// fault-injecting layer in between (FaultyFileLayer.h).
//
// Every operation returns 0 or a system error number (errno); none throws. Paths are full paths
// built by the storage. The storage tells the layer which of its own operations the following
// calls belong to (BeginOperation / EndOperation), so that faults can be aimed at, say, "the
// write of a copy".
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage {

// The kinds of file operation.
enum class FileOp : std::uint8_t {
    MakeFolder,  // create the folder (and its parents)
    Stat,        // is there a regular file; the size of an open file
    OpenWrite,   // create a new file for writing (never an existing one)
    Write,
    Sync,  // flush to the device (fsync)
    Close,
    Rename,  // within one folder, replacing the target or not
    Link,    // a second name for a file in the same folder, never onto an existing one
    OpenRead,
    Read,
    Remove,
    List,  // names of the regular files in a folder
};
const char* ToString(FileOp op);

// The storage operations that file operations run on behalf of.
enum class StorageOp : std::uint8_t {
    None,  // outside any storage operation; as a fault's filter: any
    Save,
    Load,
    Exists,
    Delete,
    Copy,
    Move,
    List,
    OpenRead,
    StreamRead,  // a read through an open ReadStream
    Sweep,       // removal of temporary files left by an earlier process (first use of a folder)
};
const char* ToString(StorageOp op);

// What the storage is doing: the operation and its identifiers (a copy or move has two).
struct OperationInfo {
    StorageOp op = StorageOp::None;
    std::string_view item;    // the item saved, loaded, deleted, or copied or moved from
    std::string_view target;  // the item copied or moved to
};

struct FileHandle {
    int fd = -1;
    bool valid() const { return fd >= 0; }
};

class FileLayer {
  public:
    virtual ~FileLayer() = default;

    virtual void BeginOperation(const OperationInfo&) {}
    virtual void EndOperation() {}

    // Creates the folder and its missing parents (mode 0700); an existing folder is fine.
    virtual int MakeFolder(const std::string& path) = 0;
    // Whether `path` is a regular file: 0 and `isFile`; ENOENT when nothing is there.
    virtual int Stat(const std::string& path, bool& isFile) = 0;
    // The size of an open file.
    virtual int Size(FileHandle handle, std::uint64_t& size) = 0;
    // A new file, mode 0600; EEXIST when something is there already.
    virtual int OpenWrite(const std::string& path, FileHandle& handle) = 0;
    // Writes up to `size` bytes; `written` says how many went (fewer is not an error).
    virtual int Write(FileHandle handle, const char* data, std::size_t size,
                      std::size_t& written) = 0;
    virtual int Sync(FileHandle handle) = 0;
    // Closes the handle whatever the result.
    virtual int Close(FileHandle handle) = 0;
    // Renames `from` to `to` in one step. With `replace` an existing `to` is replaced; without
    // it EEXIST is returned and nothing changes.
    virtual int Rename(const std::string& from, const std::string& to, bool replace) = 0;
    // Gives the file `from` the second name `to` in the same folder in one step (a hard link):
    // both names then stand for the same file. EEXIST when `to` exists; nothing changes on any
    // failure. A layer or file system that cannot do it returns ENOTSUP (or EXDEV, EPERM,
    // EMLINK, ENOSYS), and the storage copies the bytes instead; this default says just that,
    // so a layer written before links existed still works, at the cost of a full copy.
    virtual int Link(const std::string& from, const std::string& to) {
        (void)from;
        (void)to;
        return ENOTSUP;
    }
    virtual int OpenRead(const std::string& path, FileHandle& handle) = 0;
    // Reads up to `size` bytes; `got` is 0 at the end of the file.
    virtual int Read(FileHandle handle, char* data, std::size_t size, std::size_t& got) = 0;
    virtual int Remove(const std::string& path) = 0;
    // The names of the regular files directly in `folder`, in no particular order.
    virtual int List(const std::string& folder, std::vector<std::string>& names) = 0;
};

// The real file system (POSIX calls). Stateless and safe to share between threads.
std::shared_ptr<FileLayer> SystemFileLayer();

}  // namespace engine::storage
