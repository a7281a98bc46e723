/*
 * Carries out the storage's file operations with POSIX calls and gives the operation kinds
 * printable names. The layer keeps no state between calls: an open hands back a bare descriptor,
 * which the caller passes to later calls and finally to Close. Interrupted opens, reads, writes
 * and syncs are repeated here, while short reads and writes are passed up for the caller to
 * continue.
 */
#include "engine/storage/FileLayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine::storage {

// There is no default label, so a compiler can warn about an enumerator without a name; values
// outside the enum end at "?".
const char* ToString(FileOp op) {
    switch (op) {
        case FileOp::MakeFolder:
            return "make-folder";
        case FileOp::Stat:
            return "stat";
        case FileOp::OpenWrite:
            return "open-write";
        case FileOp::Write:
            return "write";
        case FileOp::Sync:
            return "sync";
        case FileOp::Close:
            return "close";
        case FileOp::Rename:
            return "rename";
        case FileOp::Link:
            return "link";
        case FileOp::OpenRead:
            return "open-read";
        case FileOp::Read:
            return "read";
        case FileOp::Remove:
            return "remove";
        case FileOp::List:
            return "list";
    }
    return "?";
}

const char* ToString(StorageOp op) {
    switch (op) {
        case StorageOp::None:
            return "None";
        case StorageOp::Save:
            return "Save";
        case StorageOp::Load:
            return "Load";
        case StorageOp::Exists:
            return "Exists";
        case StorageOp::Delete:
            return "Delete";
        case StorageOp::Copy:
            return "Copy";
        case StorageOp::Move:
            return "Move";
        case StorageOp::List:
            return "List";
        case StorageOp::OpenRead:
            return "OpenRead";
        case StorageOp::StreamRead:
            return "StreamRead";
        case StorageOp::Sweep:
            return "Sweep";
    }
    return "?";
}

namespace {

// Keeps a failure from being returned as 0, which means success. Call it before anything else can
// change errno.
int Errno() {
    return errno != 0 ? errno : EIO;
}

class PosixFileLayer final : public FileLayer {
  public:
    int MakeFolder(const std::string& path) override {
        if (path.empty())
            return ENOENT;
        // Each prefix that ends at a separator, then the whole path.
        for (std::size_t i = 1; i <= path.size(); ++i) {
            // For "/a/b" the prefixes are "/a" at i = 2 and "/a/b" at i = 4; starting at 1 skips
            // the empty one before a leading slash.
            if (i != path.size() && path[i] != '/')
                continue;
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0) {
                int e = errno;
                // EEXIST is normal for a folder already there, but a plain file gives it too, so
                // the stat after the loop checks the kind.
                if (e != EEXIST)
                    return e;
            }
        }
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return Errno();
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }

    int Stat(const std::string& path, bool& isFile) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return Errno();
        isFile = S_ISREG(st.st_mode);
        return 0;
    }

    int Size(FileHandle handle, std::uint64_t& size) override {
        struct stat st {};
        if (::fstat(handle.fd, &st) != 0)
            return Errno();
        size = static_cast<std::uint64_t>(st.st_size);
        return 0;
    }

    int OpenWrite(const std::string& path, FileHandle& handle) override {
        int fd = -1;
        do {
            // O_EXCL joins the check and the creation in one step; O_CLOEXEC keeps the descriptor
            // out of programs started by exec.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return Errno();
        handle.fd = fd;
        return 0;
    }

    int Write(FileHandle handle, const char* data, std::size_t size,
              std::size_t& written) override {
        written = 0;
        ssize_t n = -1;
        do {
            // EINTR means nothing was written, so repeating cannot duplicate bytes; a partial
            // write returns its count instead.
            n = ::write(handle.fd, data, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return Errno();
        written = static_cast<std::size_t>(n);
        return 0;
    }

    int Sync(FileHandle handle) override {
        int r = -1;
        do {
            r = ::fsync(handle.fd);
        } while (r != 0 && errno == EINTR);
        return r == 0 ? 0 : Errno();
    }

    int Close(FileHandle handle) override {
        // Not retried on EINTR: on Linux the descriptor is gone either way.
        return ::close(handle.fd) == 0 ? 0 : Errno();
    }

    int Rename(const std::string& from, const std::string& to, bool replace) override {
        if (replace)
            return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : Errno();
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        int e = errno;
        // Errors such as EEXIST are final; only those that can mean the flag is unsupported go on
        // to the fallback.
        if (e != EINVAL && e != ENOSYS && e != ENOTSUP)
            return e;
        // A file system without the no-replace flag: a hard link refuses an existing target
        // just the same, and the source is let go only once the target is in place.
        if (::link(from.c_str(), to.c_str()) != 0)
            return Errno();
        if (::unlink(from.c_str()) != 0) {
            // Saved first, because taking the new name back may overwrite errno.
            int u = Errno();
            ::unlink(to.c_str());
            return u;
        }
        return 0;
    }

    int Link(const std::string& from, const std::string& to) override {
        // A symbolic link at `from` is followed, as reading the item would.
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        return Errno();
    }

    int OpenRead(const std::string& path, FileHandle& handle) override {
        int fd = -1;
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return Errno();
        // A folder can be opened read-only, so the kind is checked, and on the descriptor, since
        // the path could meanwhile name another file.
        struct stat st {};
        int e = 0;
        if (::fstat(fd, &st) != 0) {
            e = Errno();
        } else if (!S_ISREG(st.st_mode)) {
            e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        }
        if (e != 0) {
            ::close(fd);
            return e;
        }
        handle.fd = fd;
        return 0;
    }

    int Read(FileHandle handle, char* data, std::size_t size, std::size_t& got) override {
        got = 0;
        ssize_t n = -1;
        do {
            n = ::read(handle.fd, data, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return Errno();
        got = static_cast<std::size_t>(n);
        return 0;
    }

    int Remove(const std::string& path) override {
        // Takes away one name; a file with another hard link keeps its data.
        return ::unlink(path.c_str()) == 0 ? 0 : Errno();
    }

    // Appends to `names` without clearing it; after a read error the names found so far remain.
    int List(const std::string& folder, std::vector<std::string>& names) override {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr)
            return Errno();
        int result = 0;
        for (;;) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart, so it is reset before each call.
            errno = 0;
            dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                result = errno;
                break;
            }
            bool regular = entry->d_type == DT_REG;
            // Some file systems do not report the type here; an entry that then cannot be examined
            // is left out.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                regular =
                    ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
            }
            if (regular)
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
        return result;
    }
};

}  // namespace

std::shared_ptr<FileLayer> SystemFileLayer() {
    // Built on first use, and only once even when threads race here; callers share the one object.
    static const std::shared_ptr<FileLayer> layer = std::make_shared<PosixFileLayer>();
    return layer;
}

}  // namespace engine::storage
