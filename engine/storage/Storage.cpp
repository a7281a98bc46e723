/*
 * Stores named items as files in one folder, behind a replaceable FileLayer. The operations on
 * items share a pattern: check the identifier, take the current layer, sweep the folder once per
 * process, open an OperationScope and then do the file calls, turning error numbers into
 * IOException. A save encodes and encrypts the text first, writes it to a temporary file and
 * renames that over the item, so readers see the old content or the new. A load does the reverse:
 * read, decrypt, decode. The layer pointer and the list of swept folders are shared state, each
 * behind its own mutex.
 */
#include "engine/storage/Storage.h"

#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::storage {

namespace {

// Guards g_layer. It is held only while the pointer is copied or replaced, not during file work.
std::mutex g_layerMutex;
std::shared_ptr<FileLayer> g_layer;  // none: the system layer
// Numbers the temporary files of this process, so that two threads writing at once use different
// names.
std::atomic<std::uint64_t> g_tempCounter{0};

// Begins with a dot, which IdentifierProblem refuses for items. So no item can collide with a
// temporary file, and List leaves such files out.
constexpr std::string_view kTempPrefix = ".tmp-";
constexpr std::size_t kReadChunk = 64 * 1024;

std::shared_ptr<FileLayer> CurrentLayer() {
    std::lock_guard lock(g_layerMutex);
    // Returns an owning pointer: an operation keeps the layer it began with, even when
    // SetFileLayer replaces it meanwhile.
    return g_layer ? g_layer : SystemFileLayer();
}

// Identifiers and paths as they appear in messages: control and non-ASCII bytes escaped.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        // A newline in a name comes out as \x0A, so it cannot break a message into two lines.
        if (u < 0x20 || u == 0x7f) {
            out += fmt::format("\\x{:02X}", u);
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// Why `id` is not a plain name, or none.
const char* IdentifierProblem(std::string_view id) {
    // The empty case goes first because front() below needs at least one character. The texts
    // returned are literals and stay valid.
    if (id.empty())
        return "it is empty";
    if (id.size() > Storage::kMaxIdentifierBytes)
        return "it is longer than 255 bytes";
    if (id.find('\0') != std::string_view::npos)
        return "it contains a NUL";
    if (id.find('/') != std::string_view::npos || id.find('\\') != std::string_view::npos)
        return "it contains a path separator";
    // Refused anywhere in the name, so a..b is not allowed either.
    if (id.find("..") != std::string_view::npos)
        return "it contains \"..\"";
    if (id.front() == '.')
        return "it begins with '.' (such names belong to the storage's temporary files)";
    return nullptr;
}

std::string ErrorText(int errorNumber) {
    return std::system_category().message(errorNumber);
}

// Tells the layer which storage operation the file operations in this scope belong to.
class OperationScope {
  public:
    // The layer must outlive the scope. The operations declare their owning layer pointer before
    // the scope, so it is destroyed after it.
    OperationScope(FileLayer& layer, StorageOp op, std::string_view item,
                   std::string_view target = {})
        : layer_(layer), info_{op, item, target} {
        layer_.BeginOperation(info_);
    }
    // Runs on exceptions too, so each begin gets its end. Copying is deleted for the same reason:
    // a copy would end the operation twice.
    ~OperationScope() { layer_.EndOperation(); }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

    const OperationInfo& info() const { return info_; }

  private:
    FileLayer& layer_;
    OperationInfo info_;
};

// The first half of each error message; Throw adds the reason after a colon. It is also used for
// the warning of the sweep.
std::string WhatFailed(const OperationInfo& info) {
    switch (info.op) {
        case StorageOp::Save:
            return fmt::format("Cannot save item {}", Quoted(info.item));
        case StorageOp::Load:
            return fmt::format("Cannot load item {}", Quoted(info.item));
        case StorageOp::Exists:
            return fmt::format("Cannot tell whether item {} exists", Quoted(info.item));
        case StorageOp::Delete:
            return fmt::format("Cannot delete item {}", Quoted(info.item));
        case StorageOp::Copy:
            return fmt::format("Cannot copy item {} to {}", Quoted(info.item), Quoted(info.target));
        case StorageOp::Move:
            return fmt::format("Cannot move item {} to {}", Quoted(info.item), Quoted(info.target));
        case StorageOp::List:
            return "Cannot list the saved items";
        case StorageOp::OpenRead:
        case StorageOp::StreamRead:
            return fmt::format("Cannot read item {}", Quoted(info.item));
        case StorageOp::Sweep:
            return "Cannot remove the temporary files of an earlier process";
        case StorageOp::None:
            break;
    }
    return "Storage operation failed";
}

// Two lines, innermost first: the file operation with its path, then the storage call with its
// items. Empty names are left out, so a listing shows no arguments.
std::string Trace(FileOp fop, const std::string& path, const OperationInfo& info) {
    std::string call = fmt::format("at Storage.{}(", ToString(info.op));
    if (!info.item.empty())
        call += Quoted(info.item);
    if (!info.target.empty())
        call += ", " + Quoted(info.target);
    call += ')';
    return fmt::format("at {}({})\n{}", ToString(fop), Quoted(path), call);
}

// `reason` replaces the system's text for the error number when given.
[[noreturn]] void Throw(int errorNumber, FileOp fop, const std::string& path,
                        const OperationInfo& info, std::string_view reason = {}) {
    // Only the wording changes with a reason: the exception still gets the error number.
    std::string why = reason.empty() ? ErrorText(errorNumber) : std::string(reason);
    throw IOException::FromErrno(errorNumber, fmt::format("{}: {}", WhatFailed(info), why),
                                 Trace(fop, path, info));
}

bool IsMissing(int errorNumber) {
    // ENOTDIR counts as missing too: part of the path is no folder, so the item cannot be there.
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

// Errors of a link that say the folder or file cannot take another name (another device, a
// file system without hard links, too many links): a copy by writing still works there.
bool CannotLink(int errorNumber) {
    return errorNumber == EXDEV || errorNumber == EPERM || errorNumber == ENOTSUP ||
           errorNumber == EOPNOTSUPP || errorNumber == EMLINK || errorNumber == ENOSYS;
}

// The process that made a temporary file, from its name ('.tmp-<pid>-<n>'); 0 when the name
// does not say.
long TempOwner(std::string_view name) {
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix)
        return 0;
    name.remove_prefix(kTempPrefix.size());
    long pid = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // '.tmp-1234-7' gives 1234. The end is tested before *end is read. A pid of 0 or less must not
    // get through, since kill treats such numbers as process groups.
    if (ec != std::errc() || end == name.data() + name.size() || *end != '-' || pid <= 0)
        return 0;
    return pid;
}

bool ProcessAlive(long pid) {
    // Signal 0 delivers nothing and only checks the process. EPERM means that it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The first use of a folder in this process removes the temporary files that a process killed
// in the middle of a write left there (they would pile up, one per kill). Files of this process
// and of processes still running are left alone. A file that cannot be removed is logged and
// tried again at the next start.
void SweepOnce(FileLayer& layer, const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> swept;
    {
        std::lock_guard lock(mutex);
        // The folder is marked before the work is done, so a second thread goes on at once and
        // does not wait for the sweep. That does no harm: the sweep skips files with this
        // process's pid, such as the one the second thread may be writing.
        if (!swept.insert(folder).second)
            return;
    }
    OperationScope scope(layer, StorageOp::Sweep, {});
    std::vector<std::string> names;
    if (layer.List(folder, names) != 0)
        return;  // no folder yet, or one that cannot be listed: the operation itself will say
    const long self = static_cast<long>(::getpid());
    for (const auto& name : names) {
        if (name.substr(0, kTempPrefix.size()) != kTempPrefix)
            continue;
        // A name with the prefix but no readable owner gives 0 and is removed. A file of a running
        // process has to stay, as a save may be about to rename it.
        const long owner = TempOwner(name);
        if (owner == self || (owner != 0 && ProcessAlive(owner)))
            continue;
        const std::string path = folder + "/" + name;
        // Another process may sweep the same folder at the same time, so a file that is already
        // gone is no problem.
        if (int r = layer.Remove(path); r != 0 && !IsMissing(r)) {
            Log::Warning(fmt::format("{}: {}: {}", WhatFailed(scope.info()), Quoted(path),
                                     ErrorText(r)));
        }
    }
}

// For process 1234 the first name is '.tmp-1234-0' in the given folder. The file lies in the
// item's own folder so that the final rename stays within one file system. Relaxed order is
// enough, as only the number has to be unique.
std::string TempPath(const std::string& folder) {
    return fmt::format("{}/{}{}-{}", folder, kTempPrefix, static_cast<long>(::getpid()),
                       g_tempCounter.fetch_add(1, std::memory_order_relaxed));
}

// Writes `bytes` to a new temporary file in `folder`, flushes it to the device, checks its
// length and renames it to `path` (replacing an existing item or not). On failure the temporary
// file is removed and nothing else has changed.
void WriteItem(FileLayer& layer, const OperationInfo& info, const std::string& folder,
               const std::string& path, std::string_view bytes, bool replace) {
    FileHandle handle;
    std::string temp;
    // The folder is made at most once. If it is still missing after that, the error is thrown and
    // the loop ends.
    bool madeFolder = false;
    for (int attempt = 0;; ++attempt) {
        temp = TempPath(folder);
        int r = layer.OpenWrite(temp, handle);
        if (r == 0)
            break;
        if (IsMissing(r) && !madeFolder) {
            madeFolder = true;
            if (int m = layer.MakeFolder(folder); m != 0)
                Throw(m, FileOp::MakeFolder, folder, info);
            continue;
        }
        // Each round takes a new number. EEXIST on attempts 0 to 7 tries the next name; on attempt
        // 8 it is reported.
        if (r == EEXIST && attempt < 8)
            continue;  // a leftover of an earlier process with our pid
        Throw(r, FileOp::OpenWrite, temp, info);
    }

    // Closes the file if it is still open, removes it and throws. The results of both clean-up
    // calls are ignored, so the caller sees the first error. It does not return, and the code
    // after each call relies on that.
    auto fail = [&](int errorNumber, FileOp fop, const std::string& where,
                    std::string_view reason = {}) {
        if (handle.valid())
            layer.Close(handle);
        layer.Remove(temp);
        Throw(errorNumber, fop, where, info, reason);
    };

    std::size_t done = 0;
    // A write may take only part of the bytes: if 4 of 10 arrive, the next call starts at 4 with 6
    // left. Empty text skips the loop and still gives an empty item.
    while (done < bytes.size()) {
        std::size_t n = 0;
        int r = layer.Write(handle, bytes.data() + done, bytes.size() - done, n);
        if (r != 0)
            fail(r, FileOp::Write, temp);
        // Without this check a layer that keeps reporting success with 0 bytes would hold the loop
        // forever.
        if (n == 0)
            fail(EIO, FileOp::Write, temp, "the write made no progress");
        // Held to what was asked for, so that a larger count cannot push done past the end.
        done += std::min(n, bytes.size() - done);
    }
    // Has to come before the rename: otherwise a power cut could leave the item's name on a file
    // whose content had not reached the device.
    if (int r = layer.Sync(handle); r != 0)
        fail(r, FileOp::Sync, temp);
    std::uint64_t size = 0;
    if (int r = layer.Size(handle, size); r != 0)
        fail(r, FileOp::Stat, temp);
    // Compares the real file length with the text before the old item is given up.
    if (size != bytes.size()) {
        fail(EIO, FileOp::Stat, temp,
             fmt::format("the write was cut short ({} of {} bytes arrived)", size, bytes.size()));
    }
    int closed = layer.Close(handle);
    // Cleared before the result is looked at, so that fail does not close the same handle a second
    // time.
    handle = {};
    if (closed != 0)
        fail(closed, FileOp::Close, temp);
    // The step that makes the new content visible. Until here the old item is untouched.
    if (int r = layer.Rename(temp, path, replace); r != 0) {
        // Only Copy asks not to replace, and its operation info names the target that this message
        // shows.
        fail(r, FileOp::Rename, temp,
             r == EEXIST ? fmt::format("item {} already exists", Quoted(info.target))
                         : std::string());
    }
}

// The whole file; `missing` when there is none.
std::string ReadItem(FileLayer& layer, const OperationInfo& info, const std::string& path,
                     bool& missing) {
    missing = false;
    FileHandle handle;
    if (int r = layer.OpenRead(path, handle); r != 0) {
        // Left to the caller, because a missing item is an error for a load but not for a copy.
        if (IsMissing(r)) {
            missing = true;
            return {};
        }
        Throw(r, FileOp::OpenRead, path, info);
    }
    std::string out;
    for (;;) {
        // Each round grows the string by a chunk, reads into the new part and cuts it back to what
        // arrived. A file of 100000 bytes may take 65536, then 34464, then 0. A short read does
        // not end the loop; only 0 bytes do.
        std::size_t at = out.size();
        out.resize(at + kReadChunk);
        std::size_t got = 0;
        int r = layer.Read(handle, out.data() + at, kReadChunk, got);
        // Done before the error check, so the string never keeps bytes that were not read.
        out.resize(at + std::min(got, kReadChunk));
        if (r != 0) {
            layer.Close(handle);
            Throw(r, FileOp::Read, path, info);
        }
        if (got == 0)
            break;
    }
    layer.Close(handle);  // nothing was written: a failing close loses nothing
    return out;
}

// Called before anything is encoded or read. With one transform alone, an item could be written
// that cannot be read back, or the reverse.
void CheckCipher(const Settings& settings) {
    if (static_cast<bool>(settings.encrypt) != static_cast<bool>(settings.decrypt)) {
        throw ArgumentException(
            "Storage settings give only one of the encrypt and decrypt transforms: give both "
            "or neither");
    }
}

// The bytes to store for `text`: the text itself when it needs no encoding or encryption
// (`scratch` stays unused), else `scratch`, filled.
std::string_view StoredBytes(std::string_view identifier, std::string_view text,
                             const Settings& settings, std::string& scratch) {
    CheckCipher(settings);
    // The usual case makes no copy: the result views the caller's text. In the other cases it
    // views scratch, so both must live until the bytes are written.
    if (settings.encoding == TextEncoding::Utf8 && !settings.encrypted())
        return text;
    // Encoding comes before encryption; LoadText undoes them in the opposite order. Text that
    // cannot be encoded throws here, outside the try, and so is not reported as a failure of the
    // transform.
    scratch = EncodeText(text, settings.encoding);
    if (!settings.encrypted())
        return scratch;
    try {
        scratch = settings.encrypt(scratch);
        return scratch;
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception are reported under the item's name. Nothing has
        // been written yet, so the stored item is unchanged.
        throw FormatException(std::string(identifier),
                              fmt::format("the encrypt transform failed: {}", e.what()));
    }
}

// ---- Text encodings ----

void AppendUtf8(std::string& out, std::uint32_t cp) {
    // U+20AC lies below 0x10000 and takes three bytes: 0x20AC >> 12 is 2, giving E2, then 82 and
    // AC from the next two groups of six bits. The callers pass no surrogates.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point starting at `i` (advanced past it), or false for an ill-formed sequence.
bool NextUtf8(std::string_view s, std::size_t& i, std::uint32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    std::size_t len = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
    // so this overlong form is refused at the end.
    std::uint32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    // Guards the loop below, which reads len - 1 more bytes.
    if (s.size() - i < len)
        return false;
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // i moves only on success. After a failure it still points at the start of the bad sequence.
    i += len;
    return true;
}

// 0x20AC is written as AC 20 in little-endian order and as 20 AC in big-endian.
void AppendUnit(std::string& out, std::uint16_t unit, bool little) {
    auto lo = static_cast<char>(unit & 0xFF);
    auto hi = static_cast<char>(unit >> 8);
    if (little) {
        out += lo;
        out += hi;
    } else {
        out += hi;
        out += lo;
    }
}

}  // namespace

const char* ToString(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf16LE:
            return "UTF-16LE";
        case TextEncoding::Utf16BE:
            return "UTF-16BE";
    }
    return "?";
}

// UTF-8 is returned as it came, without a check. UTF-16 is made without a byte order mark.
std::string EncodeText(std::string_view utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return std::string(utf8);
    const bool little = encoding == TextEncoding::Utf16LE;
    std::string out;
    // Two bytes for each input byte are enough: ASCII grows from 1 to 2, sequences of two or three
    // bytes give 2, and those of four give 4.
    out.reserve(utf8.size() * 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t at = i;
        std::uint32_t cp = 0;
        if (!NextUtf8(utf8, i, cp)) {
            throw ArgumentException(
                fmt::format("Cannot store text as {}: it is not valid UTF-8 (byte {})",
                            ToString(encoding), at));
        }
        if (cp < 0x10000) {
            AppendUnit(out, static_cast<std::uint16_t>(cp), little);
        } else {
            // Splits the code point into a surrogate pair. U+1F600 leaves 0xF600; its upper ten
            // bits 0x3D give D83D and its lower ten 0x200 give DE00.
            cp -= 0x10000;
            AppendUnit(out, static_cast<std::uint16_t>(0xD800 | (cp >> 10)), little);
            AppendUnit(out, static_cast<std::uint16_t>(0xDC00 | (cp & 0x3FF)), little);
        }
    }
    return out;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding, std::string_view source) {
    if (encoding == TextEncoding::Utf8) {
        // Drops the UTF-8 byte order mark, which some editors put at the start. It would otherwise
        // become part of the text.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        return std::string(bytes);
    }
    const bool little = encoding == TextEncoding::Utf16LE;
    // Checked first, because unit() reads two bytes at a time and relies on an even length.
    if (bytes.size() % 2 != 0) {
        throw FormatException(std::string(source),
                              fmt::format("not {} text: an odd number of bytes ({})",
                                          ToString(encoding), bytes.size()));
    }
    // The unit at byte k in the chosen byte order. Callers pass even offsets below the size.
    auto unit = [&](std::size_t k) {
        auto a = static_cast<unsigned char>(bytes[k]);
        auto b = static_cast<unsigned char>(bytes[k + 1]);
        return static_cast<std::uint16_t>(little ? (a | (b << 8)) : ((a << 8) | b));
    };
    std::size_t i = 0;
    if (bytes.size() >= 2 && unit(0) == 0xFEFF)
        i = 2;
    std::string out;
    out.reserve(bytes.size() / 2);
    while (i < bytes.size()) {
        std::uint32_t u = unit(i);
        std::size_t at = i;
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            // At the end of the text low becomes 0, which fails the range test below, so a high
            // surrogate with nothing after it is reported like any other lone one.
            std::uint32_t low = i < bytes.size() ? unit(i) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                throw FormatException(std::string(source),
                                      fmt::format("not {} text: a lone surrogate at byte {}",
                                                  ToString(encoding), at));
            }
            i += 2;
            // The inverse of the split in EncodeText: D83D and DE00 give 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            throw FormatException(
                std::string(source),
                fmt::format("not {} text: a lone surrogate at byte {}", ToString(encoding), at));
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// ---- ReadStream ----

ReadStream::ReadStream(std::shared_ptr<FileLayer> layer, FileHandle handle, std::string identifier,
                       std::string path)
    : layer_(std::move(layer)),
      handle_(handle),
      identifier_(std::move(identifier)),
      path_(std::move(path)) {}

// Takes the handle out of the other stream, which then counts as closed, so the file is closed
// once.
ReadStream::ReadStream(ReadStream&& other) noexcept
    : layer_(std::move(other.layer_)),
      handle_(std::exchange(other.handle_, {})),
      identifier_(std::move(other.identifier_)),
      path_(std::move(other.path_)) {}

ReadStream& ReadStream::operator=(ReadStream&& other) noexcept {
    if (this != &other) {
        try {
            // Has to run before layer_ is replaced, since the open file belongs to the old layer.
            Close();
        } catch (...) {  // NOLINT(bugprone-empty-catch): a move lets nothing out
        }
        layer_ = std::move(other.layer_);
        handle_ = std::exchange(other.handle_, {});
        identifier_ = std::move(other.identifier_);
        path_ = std::move(other.path_);
    }
    return *this;
}

ReadStream::~ReadStream() {
    try {
        Close();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor lets nothing out
    }
}

// May return fewer bytes than asked for. 0 means the end of the item, a closed stream or a size of
// 0. The bytes are as stored: neither decrypted nor decoded.
std::size_t ReadStream::Read(char* data, std::size_t size) {
    if (!handle_.valid() || size == 0)
        return 0;
    OperationScope scope(*layer_, StorageOp::StreamRead, identifier_);
    std::size_t got = 0;
    if (int r = layer_->Read(handle_, data, size, got); r != 0)
        Throw(r, FileOp::Read, path_, scope.info());
    return std::min(got, size);
}

// Reads from the current position, not from the start. On a closed stream the result is empty.
std::string ReadStream::ReadToEnd() {
    std::string out;
    for (;;) {
        std::size_t at = out.size();
        out.resize(at + kReadChunk);
        std::size_t got = Read(out.data() + at, kReadChunk);
        out.resize(at + got);
        if (got == 0)
            return out;
    }
}

void ReadStream::Close() {
    // Makes a second call harmless, and keeps a moved-from stream from using the layer pointer it
    // gave away.
    if (!handle_.valid())
        return;
    OperationScope scope(*layer_, StorageOp::StreamRead, identifier_);
    // The handle is cleared before the layer is called, so the destructor cannot close it again.
    // The result is ignored, as nothing was written.
    layer_->Close(std::exchange(handle_, {}));
}

// ---- Storage ----

std::string Storage::DefaultFolder() {
    std::string base = Application::persistentDataPath();
    // Stops at one character, so that the root folder "/" is kept.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" + std::string(kFolderName);
}

// "/saves//" becomes "/saves". Besides avoiding double slashes, this gives both spellings one
// entry in the list of swept folders.
std::string Storage::FolderOf(const Settings& settings) {
    if (settings.folder.empty())
        return DefaultFolder();
    std::string folder = settings.folder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Refuses a bad identifier before it is joined to the folder, so the result names something
// directly inside it. The file need not exist.
std::string Storage::PathOf(std::string_view identifier, const Settings& settings) {
    CheckIdentifier(identifier);
    return FolderOf(settings) + "/" + std::string(identifier);
}

void Storage::CheckIdentifier(std::string_view id) {
    if (const char* why = IdentifierProblem(id)) {
        throw ArgumentException(fmt::format(
            "Invalid item identifier {}: {}; an identifier is a plain name, never a path",
            Quoted(id), why));
    }
}

bool Storage::IsValidIdentifier(std::string_view identifier) {
    return IdentifierProblem(identifier) == nullptr;
}

void Storage::SaveText(std::string_view identifier, std::string_view text,
                       const Settings& settings) {
    CheckIdentifier(identifier);
    std::string scratch;
    // All encoding and encryption happens before the folder is touched, so a failure there leaves
    // no trace. scratch is declared first because bytes may point into it.
    std::string_view bytes = StoredBytes(identifier, text, settings, scratch);
    auto layer = CurrentLayer();
    // The sweep opens a scope of its own and so has to finish before the scope of the save begins.
    SweepOnce(*layer, FolderOf(settings));
    OperationScope scope(*layer, StorageOp::Save, identifier);
    std::string folder = FolderOf(settings);
    WriteItem(*layer, scope.info(), folder, folder + "/" + std::string(identifier), bytes, true);
}

void Storage::SaveRecord(std::string_view identifier, const void* record,
                         const reflect::TypeInfo& type, const Settings& settings) {
    // Checked again in SaveText; doing it here first avoids writing out a whole record for a name
    // that will be refused.
    CheckIdentifier(identifier);
    // The text goes into a buffer kept per thread, so that a save of the same size as the last
    // one allocates nothing for it. It is taken out while in use, should a transform save too.
    thread_local std::string buffer;
    std::string text = std::move(buffer);
    text.clear();
    AppendRecordText(record, type, text);
    SaveText(identifier, text, settings);
    // Gives the memory back for the next save on this thread. When the save throws, this is
    // skipped and the next one starts with a new buffer.
    buffer = std::move(text);
}

void Storage::SaveJson(std::string_view identifier, const JsonValue& value,
                       const Settings& settings) {
    CheckIdentifier(identifier);
    // ToJsonText replaces invalid UTF-8 with U+FFFD, whereas SaveRecord refuses such text with an
    // exception.
    SaveText(identifier, ToJsonText(value), settings);
}

// Throws for a missing item, unlike Delete, Copy and Move. Callers that expect none can ask Exists
// first.
std::string Storage::LoadText(std::string_view identifier, const Settings& settings) {
    CheckIdentifier(identifier);
    CheckCipher(settings);
    std::string bytes;
    {
        auto layer = CurrentLayer();
        SweepOnce(*layer, FolderOf(settings));
        OperationScope scope(*layer, StorageOp::Load, identifier);
        std::string path = FolderOf(settings) + "/" + std::string(identifier);
        bool missing = false;
        bytes = ReadItem(*layer, scope.info(), path, missing);
        if (missing)
            Throw(ENOENT, FileOp::OpenRead, path, scope.info(), "there is no such item");
    }
    if (settings.encrypted()) {
        try {
            // Runs after the block above has ended the layer's operation, so work done by the
            // transform is not counted as part of the load.
            bytes = settings.decrypt(bytes);
        } catch (const std::exception& e) {
            throw FormatException(std::string(identifier),
                                  fmt::format("the decrypt transform failed: {}", e.what()));
        }
    }
    return DecodeText(bytes, settings.encoding, identifier);
}

JsonValue Storage::LoadJson(std::string_view identifier, const Settings& settings) {
    std::string text = LoadText(identifier, settings);
    try {
        return ParseJson(text, identifier);
    } catch (const JsonParseError& e) {
        // Gives callers one exception type for content that cannot be used. The message keeps line
        // and column, with the identifier as the source.
        throw FormatException(std::string(identifier), e.what());
    }
}

// Like LoadJson, but gives nlohmann's document, the form that TreatNullsAsMissing works on.
nlohmann::json Storage::LoadJsonDom(std::string_view identifier, const Settings& settings) {
    std::string text = LoadText(identifier, settings);
    try {
        return ParseJsonDom(text, identifier);
    } catch (const JsonParseError& e) {
        throw FormatException(std::string(identifier), e.what());
    }
}

namespace {

// Declared ahead because the two functions call each other: one walks an object's members, the
// other descends into a single value.
void NullsAsMissingIn(nlohmann::json& object, const reflect::TypeInfo& type, std::size_t depth);

// For these kinds a null is kept in the object; for the others it is taken out.
bool IsReference(reflect::Kind kind) {
    return kind == reflect::Kind::ObjectRef || kind == reflect::Kind::AssetRef ||
           kind == reflect::Kind::Event;
}

// Follows the value and its description together and stops where they disagree, so a value of the
// wrong shape is left for the reader to judge.
void NullsAsMissingOf(nlohmann::json& j, const reflect::TypeDesc& desc, std::size_t depth) {
    if (depth > reflect::kMaxJsonDepth)
        return;  // the reader refuses this depth anyway
    if (desc.kind == reflect::Kind::Record && j.is_object()) {
        if (const reflect::TypeInfo* type = desc.target != nullptr ? desc.target() : nullptr)
            NullsAsMissingIn(j, *type, depth + 1);
    } else if (desc.kind == reflect::Kind::List && j.is_array() && desc.element != nullptr) {
        for (auto& e : j) {
            // A null element cannot be erased without shifting the ones after it, so it becomes an
            // empty record or list. In a list of records, [null, {"hp":null}] becomes [{}, {}].
            // Null elements of other kinds stay null.
            if (e.is_null() && desc.element->kind == reflect::Kind::Record) {
                e = nlohmann::json::object();
            } else if (e.is_null() && desc.element->kind == reflect::Kind::List) {
                e = nlohmann::json::array();
            } else {
                NullsAsMissingOf(e, *desc.element, depth + 1);
            }
        }
    }
}

void NullsAsMissingIn(nlohmann::json& object, const reflect::TypeInfo& type, std::size_t depth) {
    for (auto it = object.begin(); it != object.end();) {
        const reflect::FieldInfo* field = type.FindField(it.key());
        // Keys that the type does not know stay as they are, nulls included. With the fields hp
        // and name, {"hp":null,"name":"a","x":null} becomes {"name":"a","x":null}.
        if (field != nullptr) {
            if (it->is_null() && !IsReference(field->type().kind)) {
                // erase returns the next member, so the increment at the end of the loop has to be
                // skipped or one member would go unchecked.
                it = object.erase(it);
                continue;
            }
            NullsAsMissingOf(*it, field->type(), depth);
        }
        ++it;
    }
}

}  // namespace

// Changes j in place. Anything but an object at the top is left alone.
void Storage::TreatNullsAsMissing(nlohmann::json& j, const reflect::TypeInfo& type) {
    if (j.is_object())
        NullsAsMissingIn(j, type, 0);
}

// The settings only supply the folder here: no transform or decoding is applied to the stream.
ReadStream Storage::OpenRead(std::string_view identifier, const Settings& settings) {
    CheckIdentifier(identifier);
    auto layer = CurrentLayer();
    SweepOnce(*layer, FolderOf(settings));
    OperationScope scope(*layer, StorageOp::OpenRead, identifier);
    std::string path = FolderOf(settings) + "/" + std::string(identifier);
    FileHandle handle;
    if (int r = layer->OpenRead(path, handle); r != 0) {
        Throw(r, FileOp::OpenRead, path, scope.info(), IsMissing(r) ? "there is no such item" : "");
    }
    // The stream shares ownership of the layer, so it can go on reading after SetFileLayer has put
    // in another.
    return ReadStream(layer, handle, std::string(identifier), path);
}

bool Storage::Exists(std::string_view identifier, const Settings& settings) {
    CheckIdentifier(identifier);
    auto layer = CurrentLayer();
    SweepOnce(*layer, FolderOf(settings));
    OperationScope scope(*layer, StorageOp::Exists, identifier);
    std::string path = FolderOf(settings) + "/" + std::string(identifier);
    bool isFile = false;
    int r = layer->Stat(path, isFile);
    // A folder that does not exist yet also ends up here, so before the first save the answer is
    // false and not an error.
    if (IsMissing(r))
        return false;
    if (r != 0)
        Throw(r, FileOp::Stat, path, scope.info());
    // A subfolder with that name is not an item.
    return isFile;
}

void Storage::Delete(std::string_view identifier, const Settings& settings) {
    CheckIdentifier(identifier);
    auto layer = CurrentLayer();
    SweepOnce(*layer, FolderOf(settings));
    OperationScope scope(*layer, StorageOp::Delete, identifier);
    std::string path = FolderOf(settings) + "/" + std::string(identifier);
    int r = layer->Remove(path);
    // Deleting an item that is not there counts as done, so the call can be repeated.
    if (r != 0 && !IsMissing(r))
        Throw(r, FileOp::Remove, path, scope.info());
}

void Storage::Copy(std::string_view from, std::string_view to, const Settings& settings) {
    CheckIdentifier(from);
    CheckIdentifier(to);
    auto layer = CurrentLayer();
    SweepOnce(*layer, FolderOf(settings));
    OperationScope scope(*layer, StorageOp::Copy, from, to);
    std::string folder = FolderOf(settings);
    std::string fromPath = folder + "/" + std::string(from);
    std::string toPath = folder + "/" + std::string(to);
    // No item is ever changed in place (every write is a new file renamed over the item), so a
    // second name for the item's file is a copy that stays as it was taken. The link is one step
    // that refuses an existing target and needs no data written and no flush: the content was
    // flushed when it was written, and after a power cut the new name is either there, naming
    // that content, or not there at all.
    int linked = layer->Link(fromPath, toPath);
    // A missing source copies nothing and is not an error. Callers that need to know have to ask
    // Exists.
    if (linked == 0 || IsMissing(linked))
        return;
    if (linked == EEXIST)
        Throw(EEXIST, FileOp::Link, fromPath, scope.info(),
              fmt::format("item {} already exists", Quoted(to)));
    if (!CannotLink(linked))
        Throw(linked, FileOp::Link, fromPath, scope.info());

    // The folder cannot link: copy the bytes into a new file, written like a save.
    bool missing = false;
    std::string bytes = ReadItem(*layer, scope.info(), fromPath, missing);
    if (missing)
        return;
    bool isFile = false;
    // Looks before writing, to save the work when the target is there. It does not settle the
    // matter: a target that appears later is caught by the rename below, which is told not to
    // replace.
    int r = layer->Stat(toPath, isFile);
    if (r == 0)
        Throw(EEXIST, FileOp::Stat, toPath, scope.info(),
              fmt::format("item {} already exists", Quoted(to)));
    if (!IsMissing(r))
        Throw(r, FileOp::Stat, toPath, scope.info());
    WriteItem(*layer, scope.info(), folder, toPath, bytes, false);
}

void Storage::Move(std::string_view from, std::string_view to, const Settings& settings) {
    CheckIdentifier(from);
    CheckIdentifier(to);
    auto layer = CurrentLayer();
    SweepOnce(*layer, FolderOf(settings));
    OperationScope scope(*layer, StorageOp::Move, from, to);
    std::string folder = FolderOf(settings);
    std::string fromPath = folder + "/" + std::string(from);
    std::string toPath = folder + "/" + std::string(to);
    bool isFile = false;
    int r = layer->Stat(fromPath, isFile);
    if (IsMissing(r))
        return;
    if (r != 0)
        Throw(r, FileOp::Stat, fromPath, scope.info());
    // Something that is not a file is treated like a missing item. Moving an item to its own name
    // does nothing; without the test the rename would meet the item itself as an existing target.
    if (!isFile || from == to)
        return;
    // The layer is told not to replace, so an existing target is refused in the rename itself and
    // not by an earlier check that another process could outrun.
    r = layer->Rename(fromPath, toPath, false);
    if (r == 0 || r == ENOENT)
        return;  // ENOENT: the item went away meanwhile, which is a missing item
    Throw(r, FileOp::Rename, fromPath, scope.info(),
          r == EEXIST ? fmt::format("item {} already exists", Quoted(to)) : std::string());
}

std::vector<std::string> Storage::List(const Settings& settings) {
    auto layer = CurrentLayer();
    SweepOnce(*layer, FolderOf(settings));
    OperationScope scope(*layer, StorageOp::List, {});
    std::string folder = FolderOf(settings);
    std::vector<std::string> names;
    int r = layer->List(folder, names);
    // Before the first save there is no folder, which simply means no items.
    if (IsMissing(r))
        return {};
    if (r != 0)
        Throw(r, FileOp::List, folder, scope.info());
    // Removes the temporary files of running saves, and other files whose names could not be
    // passed to the calls above.
    std::erase_if(names, [](const std::string& n) { return !IsValidIdentifier(n); });
    // Sorts by byte value, so B comes before a. The layer's own order is not relied on.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<FileLayer> Storage::fileLayer() {
    return CurrentLayer();
}

std::shared_ptr<FileLayer> Storage::SetFileLayer(std::shared_ptr<FileLayer> layer) {
    std::lock_guard lock(g_layerMutex);
    // Repeats the choice made in CurrentLayer instead of calling it, because g_layerMutex is
    // already held and cannot be locked twice. A null layer brings the system layer back, and the
    // returned one lets a caller restore what was there.
    std::shared_ptr<FileLayer> previous = g_layer ? g_layer : SystemFileLayer();
    g_layer = std::move(layer);
    return previous;
}

}  // namespace engine::storage
