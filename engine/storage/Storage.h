#pragma once
// The save-game storage: named items in the save folder of the data directory.
//
//   struct Progress { int level = 0; std::vector<LevelState> levels;
//                     TB_RECORD(Progress, "Game") { type.Field("level", &Progress::level)
//                                                       .Field("levels", &Progress::levels); } };
//   storage::Storage::Save("Save0", progress);
//   Progress back = storage::Storage::Load<Progress>("Save0");
//
// Items. An item is one file, named by its identifier, in the folder of the settings (by default
// <persistentDataPath>/saves). Identifiers are plain names, never paths: empty names, names with
// '/', '\\', "..", a NUL, a leading '.', or longer than 255 bytes are refused with an
// ArgumentException before anything is touched.
//
// Content. Records (classes described with TB_RECORD / TB_REFLECT) are written as a JSON object
// by field name: every field, lists as arrays (an empty list as []), nested records as objects.
// Reading sets the fields that are there and ignores unknown members; a field that is absent or
// null keeps the value the record was constructed with (a null entry in a list of records is a
// default record), so a list or nested record never comes back "missing". A float that is not
// finite is written as null (JSON has no NaN) and so reads back as constructed. Text is encoded
// in the settings' encoding, then passed through the settings' encryption transform when there
// is one.
//
// Atomicity. Save, Copy and Move never leave a partial item: content goes to a new temporary
// file in the same folder ('.tmp-<pid>-<n>', hidden from List), is written, flushed to the device
// (fsync) and checked for its full length, and only then renamed over the item (Save); on any
// failure the temporary file is removed and the item is as it was. So an item's file is never
// changed once written, and Copy gives it a second name (a hard link: one step, no write, no
// fsync); where the folder cannot link, Copy writes a new file like a save and renames it onto
// the target. Move is one rename.
//
// Missing items: Delete, Copy and Move of an item that does not exist do nothing; Load of one
// throws IOException with result::kFileNotFound. Copy and Move never replace an existing target:
// they throw IOException with result::kFileExists and leave both items alone.
//
// Failures: IOException (code, errno, message, trace) for anything the file system refused, with
// ENOSPC and EDQUOT as result::kDiskFull and result::kHandleDiskFull; FormatException for content
// that does not read back; ArgumentException for bad identifiers and settings. See
// StorageErrors.h.
//
// Threads: every operation may be called from any thread; operations on one item from several
// threads at once are not ordered with respect to each other (the game uses the main thread).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Describe.h"
#include "engine/reflect/Json.h"
#include "engine/storage/FileLayer.h"
#include "engine/json/Json.h"
#include "engine/storage/RecordText.h"
#include "engine/storage/StorageErrors.h"

namespace engine::storage {

// How an item's text is stored. Text handed to and returned by the storage is UTF-8.
enum class TextEncoding : std::uint8_t {
    Utf8,     // as it is (not checked)
    Utf16LE,  // UTF-16, little-endian, no byte-order mark
    Utf16BE,  // UTF-16, big-endian, no byte-order mark
};
const char* ToString(TextEncoding encoding);

// Stored bytes in, stored bytes out.
using ByteTransform = std::function<std::string(std::string_view)>;

struct Settings {
    // Folder of the items; empty: Storage::DefaultFolder().
    std::string folder;
    TextEncoding encoding = TextEncoding::Utf8;
    // Encryption is the caller's: give both transforms or neither (there is no built-in key).
    // `encrypt` runs on the encoded text before it is written, `decrypt` on the stored bytes
    // before they are decoded.
    ByteTransform encrypt;
    ByteTransform decrypt;

    bool encrypted() const { return static_cast<bool>(encrypt) || static_cast<bool>(decrypt); }
};

// UTF-8 text to the bytes of `encoding`; ArgumentException when a UTF-16 encoding is asked for and
// the text is not valid UTF-8.
std::string EncodeText(std::string_view utf8, TextEncoding encoding);
// Stored bytes (decrypted) to UTF-8 text; a byte-order mark of the encoding is skipped.
// FormatException naming `source` when the bytes are not valid in the encoding.
std::string DecodeText(std::string_view bytes, TextEncoding encoding, std::string_view source);

// An item's stored bytes (as written: encoded, and encrypted when the settings say so), read in
// pieces. Move-only; closes itself.
class ReadStream {
  public:
    ReadStream(ReadStream&& other) noexcept;
    ReadStream& operator=(ReadStream&& other) noexcept;
    ReadStream(const ReadStream&) = delete;
    ReadStream& operator=(const ReadStream&) = delete;
    ~ReadStream();

    // Up to `size` bytes into `data`; 0 at the end (and after Close).
    std::size_t Read(char* data, std::size_t size);
    // Everything from here to the end.
    std::string ReadToEnd();
    void Close();
    bool isOpen() const { return handle_.valid(); }
    const std::string& identifier() const { return identifier_; }

  private:
    friend class Storage;
    ReadStream(std::shared_ptr<FileLayer> layer, FileHandle handle, std::string identifier,
               std::string path);

    std::shared_ptr<FileLayer> layer_;
    FileHandle handle_;
    std::string identifier_;
    std::string path_;
};

class Storage {
  public:
    // The folder name under the data directory.
    static constexpr std::string_view kFolderName = "saves";
    static constexpr std::size_t kMaxIdentifierBytes = 255;

    // <Application::persistentDataPath()>/saves.
    static std::string DefaultFolder();
    // The folder the settings name.
    static std::string FolderOf(const Settings& settings);
    // The file of an item (the identifier is checked).
    static std::string PathOf(std::string_view identifier, const Settings& settings = {});

    // Throws ArgumentException saying why `identifier` is not a plain name.
    static void CheckIdentifier(std::string_view identifier);
    static bool IsValidIdentifier(std::string_view identifier);

    // ---- Writing: atomic, replacing the item ----
    template <reflect::Described T>
    static void Save(std::string_view identifier, const T& record, const Settings& settings = {}) {
        SaveRecord(identifier, &record, reflect::TypeOf<T>(), settings);
    }
    static void SaveJson(std::string_view identifier, const JsonValue& value,
                         const Settings& settings = {});
    // `text` is stored as given (normally JSON text).
    static void SaveText(std::string_view identifier, std::string_view text,
                         const Settings& settings = {});

    // ---- Reading ----
    template <reflect::Described T>
    static T Load(std::string_view identifier, const Settings& settings = {}) {
        T record{};
        LoadInto(identifier, record, settings);
        return record;
    }
    // Sets the fields of `record` that the item holds; on a failure `record` is unchanged.
    template <reflect::Described T>
    static void LoadInto(std::string_view identifier, T& record, const Settings& settings = {}) {
        nlohmann::json j = LoadJsonDom(identifier, settings);
        TreatNullsAsMissing(j, reflect::TypeOf<T>());
        std::string error;
        if (!reflect::FromJson(j, record, &error))
            throw FormatException(std::string(identifier), error);
    }
    static JsonValue LoadJson(std::string_view identifier, const Settings& settings = {});
    // The item's text, decrypted and decoded.
    static std::string LoadText(std::string_view identifier, const Settings& settings = {});
    // The item's stored bytes; IOException (kFileNotFound) when it does not exist.
    static ReadStream OpenRead(std::string_view identifier, const Settings& settings = {});

    // ---- Items ----
    static bool Exists(std::string_view identifier, const Settings& settings = {});
    static void Delete(std::string_view identifier, const Settings& settings = {});
    static void Copy(std::string_view from, std::string_view to, const Settings& settings = {});
    static void Move(std::string_view from, std::string_view to, const Settings& settings = {});
    // Identifiers of the items in the folder, sorted; none when the folder does not exist.
    static std::vector<std::string> List(const Settings& settings = {});

    // ---- The file layer (tests put a FaultyFileLayer here) ----
    static std::shared_ptr<FileLayer> fileLayer();
    // Null puts the system layer back. Returns the layer that was in place.
    static std::shared_ptr<FileLayer> SetFileLayer(std::shared_ptr<FileLayer> layer);

    // Used by the templates above.
    static void SaveRecord(std::string_view identifier, const void* record,
                           const reflect::TypeInfo& type, const Settings& settings);
    static nlohmann::json LoadJsonDom(std::string_view identifier, const Settings& settings);
    // At every depth: drops null members of fields that are not references, and turns null
    // entries of lists of records (lists) into empty records (lists), so that reading leaves
    // those fields as constructed.
    static void TreatNullsAsMissing(nlohmann::json& j, const reflect::TypeInfo& type);
};

// Puts a file layer in place for a scope and the previous one back after it.
class ScopedFileLayer {
  public:
    explicit ScopedFileLayer(std::shared_ptr<FileLayer> layer)
        : previous_(Storage::SetFileLayer(std::move(layer))) {}
    ~ScopedFileLayer() { Storage::SetFileLayer(std::move(previous_)); }
    ScopedFileLayer(const ScopedFileLayer&) = delete;
    ScopedFileLayer& operator=(const ScopedFileLayer&) = delete;

  private:
    std::shared_ptr<FileLayer> previous_;
};

}  // namespace engine::storage
