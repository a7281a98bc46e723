// The save-game storage: items by identifier, copy/move/delete rules, identifiers that are not
// plain names, text encodings, caller-supplied encryption, read streams, and records by field
// name. Every test works in its own temporary folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Json.h"
#include "engine/storage/Storage.h"

namespace {

namespace fs = std::filesystem;
namespace st = engine::storage;
using st::Storage;

// Stored by its name rather than its number: Gold is written as "Gold", and a name that is not in
// the TB_ENUM list, such as "Platinum", makes the load fail.
enum class Medal { None, Bronze, Gold };
TB_ENUM(Medal, None, Bronze, Gold);

// Stays an aggregate, so the tests can write {1, 3, 40} for id, stars and bestTime. Reordering the
// members would silently change what those lists mean.
struct LevelState {
    int id = 0;
    int stars = 0;
    int bestTime = 0;
    // Member-wise equality lets a test compare a whole loaded record, nested ones included, in one
    // step. A new field joins the comparison by itself, but is stored only once it is also named
    // in TB_RECORD.
    bool operator==(const LevelState&) const = default;

    TB_RECORD(LevelState, "StorageTest") {
        type.Field("id", &LevelState::id)
            .Field("stars", &LevelState::stars)
            .Field("bestTime", &LevelState::bestTime);
    }
};

struct Wallet {
    int brains = 100;  // not zero, so that "kept as constructed" shows
    std::string currency = "Brain";
    bool operator==(const Wallet&) const = default;

    TB_RECORD(Wallet, "StorageTest") {
        type.Field("brains", &Wallet::brains).Field("currency", &Wallet::currency);
    }
};

// The main record of the tests: plain values, an enum, a nested record, a list of records and a
// list of numbers.
struct SaveRoot {
    int version = 0;
    std::string player;
    Medal medal = Medal::None;
    Wallet wallet;
    std::vector<LevelState> levels;
    std::vector<int> unlocked;
    bool operator==(const SaveRoot&) const = default;

    // The strings are the keys of the stored text, and the order of the Field calls is the order
    // in which they are written. RecordsAreWrittenByFieldNameAndReadBack checks both exactly.
    TB_RECORD(SaveRoot, "StorageTest") {
        type.Field("version", &SaveRoot::version)
            .Field("player", &SaveRoot::player)
            .Field("medal", &SaveRoot::medal)
            .Field("wallet", &SaveRoot::wallet)
            .Field("levels", &SaveRoot::levels)
            .Field("unlocked", &SaveRoot::unlocked);
    }
};

// Every kind of field a save record may hold, with awkward values.
struct AllKinds {
    bool flag = true;
    // The lowest value an int8 holds. It has to be written as a number, not as a character, as
    // int8_t is normally a char type.
    std::int8_t tiny = -128;
    std::int64_t wide = std::numeric_limits<std::int64_t>::min();
    // 18446744073709551615 does not fit in a signed 64-bit integer, and a double would round it up
    // to 2^64, so it survives only if it is written and read as an unsigned integer.
    std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    // Has to appear as 0.1. Widened to double first, the same float would print as
    // 0.10000000149011612.
    float ratio = 0.1f;
    // Has to appear as 3.0, so that a float with no fraction still looks like a float in the text.
    float whole = 3.f;
    float notANumber = 2.5f;  // set to NaN by the test
    double precise = 1.0 / 3.0;
    double big = 1e300;
    // Mixes characters that JSON must escape (quote, backslash, tab, newline, control character 1)
    // with UTF-8 sequences of two and four bytes.
    std::string text = "quote\" back\\ tab\t nl\n ctl\x01 \xC3\xA9\xF0\x9F\x98\x80";
    Medal medal = Medal::Bronze;
    engine::Vec2 point{1.5f, -2.f};
    engine::Vec3 place{0.f, 0.25f, 9.f};
    engine::Color tint{1.f, 0.5f, 0.f, 1.f};
    engine::Rect area{0.f, 1.f, 2.f, 3.f};
    Wallet wallet;
    // The empty list in the middle must keep its place; dropping it would move {3} from index 2 to
    // index 1.
    std::vector<std::vector<int>> grid{{1, 2}, {}, {3}};
    std::vector<LevelState> levels{{1, 2, 3}};
    std::vector<std::string> names{"a", ""};

    TB_RECORD(AllKinds, "StorageTest") {
        type.Field("flag", &AllKinds::flag)
            .Field("tiny", &AllKinds::tiny)
            .Field("wide", &AllKinds::wide)
            .Field("huge", &AllKinds::huge)
            .Field("ratio", &AllKinds::ratio)
            .Field("whole", &AllKinds::whole)
            .Field("notANumber", &AllKinds::notANumber)
            .Field("precise", &AllKinds::precise)
            .Field("big", &AllKinds::big)
            .Field("text", &AllKinds::text)
            .Field("medal", &AllKinds::medal)
            .Field("point", &AllKinds::point)
            .Field("place", &AllKinds::place)
            .Field("tint", &AllKinds::tint)
            .Field("area", &AllKinds::area)
            .Field("wallet", &AllKinds::wallet)
            .Field("grid", &AllKinds::grid)
            .Field("levels", &AllKinds::levels)
            .Field("names", &AllKinds::names);
    }
};

std::string MakeTempDir() {
    // mkdtemp overwrites the six X characters in this very buffer, so the string must be writable
    // and holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "trickbox-storage-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (made == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Gives each test its own root folder and settings. Raw and PutRaw go to the files directly, not
// through Storage, so a test can check the stored bytes or plant contents that Storage itself
// would not write.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = MakeTempDir();
        // Only names the folder and does not create it. A test therefore starts with no save
        // folder at all, until a save or PutRaw makes one.
        settings_.folder = root_ + "/saves";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Folder() const { return settings_.folder; }
    // Reads in binary, so the bytes come back exactly. A file that does not exist gives an empty
    // string, the same as an empty file; use Exists or Everything to tell them apart.
    std::string Raw(const std::string& name) const {
        std::ifstream in(Folder() + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void PutRaw(const std::string& name, const std::string& bytes) const {
        fs::create_directories(Folder());
        // The stream is a temporary that is closed at the end of this statement, so the bytes are
        // in the file before the next Storage call. An existing file is replaced.
        std::ofstream(Folder() + "/" + name, std::ios::binary) << bytes;
    }
    // Every entry under the temporary root, hidden ones included, as paths relative to it.
    std::vector<std::string> Everything() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            out.push_back(fs::relative(e.path(), root_).string());
        // Directory iteration has no fixed order; sorting lets tests compare against a literal
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string root_;
    // Tests change the encoding and the transforms here freely; gtest builds a new fixture for
    // each test, so nothing carries over.
    st::Settings settings_;
};

// ---- Items ----

TEST_F(StorageTest, SaveExistsLoadReplaceListDelete) {
    // Asking about an item when even the folder does not exist is answered with false, not with an
    // error.
    EXPECT_FALSE(Storage::Exists("Save0", settings_));
    Storage::SaveText("Save0", "{\"v\":1}", settings_);
    EXPECT_TRUE(Storage::Exists("Save0", settings_));
    EXPECT_EQ(Storage::LoadText("Save0", settings_), "{\"v\":1}");
    // Saving over an existing item replaces it, unlike Copy and Move, which refuse an existing
    // target.
    Storage::SaveText("Save0", "{\"v\":2}", settings_);
    EXPECT_EQ(Storage::LoadText("Save0", settings_), "{\"v\":2}");
    Storage::SaveText("Save0-backup", "b", settings_);
    EXPECT_EQ(Storage::List(settings_), (std::vector<std::string>{"Save0", "Save0-backup"}));
    Storage::Delete("Save0", settings_);
    EXPECT_FALSE(Storage::Exists("Save0", settings_));
    EXPECT_EQ(Storage::List(settings_), (std::vector<std::string>{"Save0-backup"}));
    // No temporary file is left behind by any of it.
    EXPECT_EQ(Everything(), (std::vector<std::string>{"saves", "saves/Save0-backup"}));
}

// A process killed in the middle of a write leaves its temporary file behind; the first use of
// the folder in a later process removes such files, and leaves those of live processes alone.
TEST_F(StorageTest, StaleTemporaryFilesAreSweptWhenTheFolderIsFirstUsed) {
    // Forks only to obtain a process id that is certain to have existed and ended. The child
    // leaves with _exit, so it runs none of the parent's exit handlers and does not flush its
    // copied output buffers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // Waiting also reaps the child. Until then it would remain as a zombie, whose id still counts
    // as an existing process.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // a process that is gone
    const std::string dead = ".tmp-" + std::to_string(child) + "-0";
    // The number after ".tmp-" is the id of the writing process. This one carries the id of the
    // test process itself and must survive the sweep.
    const std::string own = ".tmp-" + std::to_string(::getpid()) + "-7";
    // The parent process is still running, so its file stands for a write in progress elsewhere
    // and must stay.
    const std::string live = ".tmp-" + std::to_string(::getppid()) + "-1";
    PutRaw(dead, "partial");
    PutRaw(own, "mine");
    PutRaw(live, "theirs");
    // Has no process id in its name, so no live process can claim it; it is swept along with the
    // dead one's file.
    PutRaw(".tmp-odd", "partial");
    PutRaw("Save0", "{}");
    // Even a plain query counts as the first use of the folder and triggers the sweep.
    EXPECT_TRUE(Storage::Exists("Save0", settings_));
    std::vector<std::string> expected{"saves", "saves/" + live, "saves/" + own, "saves/Save0"};
    // The process ids differ from run to run, so the order of the two surviving temporary files is
    // not known in advance.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Everything(), expected);
    // Only the first use sweeps: a file left later stays until the next process.
    PutRaw(dead, "partial");
    EXPECT_TRUE(Storage::Exists("Save0", settings_));
    EXPECT_TRUE(fs::exists(Folder() + "/" + dead));
}

TEST_F(StorageTest, MissingItemsDeleteCopyAndMoveDoNothing) {
    // The pass without a folder has to come first, because PutRaw creates the folder in the second
    // one and it then stays.
    for (bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "folder exists" : "no folder");
        if (folderExists)
            PutRaw("Other", "o");
        // Empty in the first pass, so the comparison at the end also shows that none of the calls
        // created the save folder.
        auto before = Everything();
        EXPECT_NO_THROW(Storage::Delete("Save0", settings_));
        // A source that does not exist is accepted silently by Copy and Move, whereas the loading
        // calls report it as an error.
        EXPECT_NO_THROW(Storage::Copy("Save0", "Save0-Recovery", settings_));
        EXPECT_NO_THROW(Storage::Move("Save0", "Save0-backup", settings_));
        EXPECT_FALSE(Storage::Exists("Save0", settings_));
        EXPECT_EQ(Everything(), before);
    }
}

TEST_F(StorageTest, LoadingAMissingItemIsFileNotFound) {
    // Each way of reading an item is run against the same absent name, and all four must report
    // the same error code, errno value and quoted identifier.
    std::vector<std::pair<const char*, std::function<void()>>> loads = {
        {"LoadText", [&] { Storage::LoadText("Save0", settings_); }},
        {"LoadJson", [&] { Storage::LoadJson("Save0", settings_); }},
        {"Load<T>", [&] { Storage::Load<SaveRoot>("Save0", settings_); }},
        {"OpenRead", [&] { Storage::OpenRead("Save0", settings_); }},
    };
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        try {
            load();
            ADD_FAILURE() << "no exception";
        } catch (const st::IOException& e) {
            EXPECT_EQ(e.code(), st::result::kFileNotFound);
            EXPECT_EQ(e.errorNumber(), ENOENT);
            EXPECT_FALSE(e.diskFull());
            EXPECT_NE(e.message().find("\"Save0\""), std::string::npos) << e.message();
        }
    }
}

TEST_F(StorageTest, CopyDuplicatesTheStoredBytesAndMoveRenames) {
    // The explicit length of 10 is needed because the bytes start with NUL, where a plain C string
    // would end. The byte 0xFF never occurs in UTF-8, so a copy that decoded the text would fail
    // here.
    const std::string bytes("\x00\xFF{\"a\":1}\n", 10);
    PutRaw("Save0", bytes);
    Storage::Copy("Save0", "Save0-Recovery", settings_);
    EXPECT_EQ(Raw("Save0"), bytes);
    EXPECT_EQ(Raw("Save0-Recovery"), bytes);

    Storage::Move("Save0-Recovery", "Save0-backup", settings_);
    EXPECT_FALSE(Storage::Exists("Save0-Recovery", settings_));
    EXPECT_EQ(Raw("Save0-backup"), bytes);

    // Onto itself: a move is nothing, a copy would overwrite and is refused.
    Storage::Move("Save0", "Save0", settings_);
    EXPECT_EQ(Raw("Save0"), bytes);
    EXPECT_THROW(Storage::Copy("Save0", "Save0", settings_), st::IOException);
    EXPECT_EQ(Everything(),
              (std::vector<std::string>{"saves", "saves/Save0", "saves/Save0-backup"}));
}

TEST_F(StorageTest, CopyAndMoveNeverReplaceAnExistingTarget) {
    using Op = void (*)(std::string_view, std::string_view, const st::Settings&);
    // A function pointer carries no default arguments, so the settings are passed explicitly. Both
    // files are written anew in each round, and the name doubles as the method name expected in
    // the trace.
    for (auto [name, op] : {std::pair<const char*, Op>{"Copy", &Storage::Copy},
                            std::pair<const char*, Op>{"Move", &Storage::Move}}) {
        SCOPED_TRACE(name);
        PutRaw("Save0", "new");
        PutRaw("Save0-backup", "old");
        try {
            op("Save0", "Save0-backup", settings_);
            ADD_FAILURE() << "no exception";
        } catch (const st::IOException& e) {
            EXPECT_EQ(e.code(), st::result::kFileExists);
            EXPECT_NE(e.message().find("\"Save0-backup\" already exists"), std::string::npos)
                << e.message();
            EXPECT_NE(
                e.trace().find(std::string("at Storage.") + name + "(\"Save0\", \"Save0-backup\")"),
                std::string::npos)
                << e.trace();
        }
        // The refusal must leave both sides as they were: the source is still there and the target
        // keeps its old contents.
        EXPECT_EQ(Raw("Save0"), "new");
        EXPECT_EQ(Raw("Save0-backup"), "old");
        EXPECT_EQ(Storage::List(settings_), (std::vector<std::string>{"Save0", "Save0-backup"}));
    }
}

TEST_F(StorageTest, ListShowsOnlyItems) {
    EXPECT_TRUE(Storage::List(settings_).empty());  // no folder yet
    PutRaw("b", "1");
    PutRaw("a", "2");
    PutRaw(".tmp-1-1", "left by a crash");
    fs::create_directories(Folder() + "/Folder");
    EXPECT_EQ(Storage::List(settings_), (std::vector<std::string>{"a", "b"}));
    // A directory inside the save folder is not an item, neither for List nor for Exists.
    EXPECT_FALSE(Storage::Exists("Folder", settings_));
}

TEST_F(StorageTest, TheDefaultFolderIsSavesUnderTheDataDirectory) {
    const std::string previous = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(root_ + "/data/");
    // The data path is shared by the whole process. The destructor puts it back even if the test
    // ends early through an exception, so later tests see the former path.
    struct Restore {
        std::string path;
        ~Restore() { engine::Application::SetPersistentDataPath(path); }
    } restore{previous};

    // The path was set with a trailing slash, and the result must not contain a doubled one.
    EXPECT_EQ(Storage::DefaultFolder(), root_ + "/data/saves");
    EXPECT_EQ(Storage::PathOf("Save0"), root_ + "/data/saves/Save0");
    Storage::SaveText("Save0", "x");
    EXPECT_TRUE(fs::is_regular_file(root_ + "/data/saves/Save0"));
    EXPECT_EQ(Storage::List(), (std::vector<std::string>{"Save0"}));
}

// ---- Identifiers ----

TEST_F(StorageTest, IdentifiersThatAreNotPlainNamesAreRefusedBeforeAnythingIsTouched) {
    struct Bad {
        std::string id;
        const char* why;
    };
    // Some entries break several rules, and the reason expected shows which check wins: "../Save0"
    // is reported for its separator, and ".." for the two dots rather than the leading one. The
    // NUL entry is split in two literals so that "\0" and "0" are not read as one octal escape;
    // its length is 6.
    const std::vector<Bad> bad = {
        {"", "empty"},
        {"a/b", "path separator"},
        {"/etc/passwd", "path separator"},
        {"a\\b", "path separator"},
        {"..", "\"..\""},
        {"../Save0", "path separator"},
        {"Save..0", "\"..\""},
        {std::string("Save\0"
                     "0",
                     6),
         "NUL"},
        {".", "begins with '.'"},
        {".tmp-1-1", "begins with '.'"},
        {std::string(256, 'x'), "longer than 255"},
    };
    // Gives the copies and moves with a bad target a real source, so that only the identifier can
    // be the reason for refusal.
    PutRaw("Save0", "kept");
    const auto before = Everything();
    for (const auto& b : bad) {
        SCOPED_TRACE(b.why);
        // Covers both argument positions of Copy and Move, as the target has to be checked as well
        // as the source.
        std::vector<std::function<void()>> ops = {
            [&] { Storage::SaveText(b.id, "x", settings_); },
            [&] { Storage::Save(b.id, SaveRoot{}, settings_); },
            [&] { Storage::LoadText(b.id, settings_); },
            [&] { Storage::Load<SaveRoot>(b.id, settings_); },
            [&] { Storage::OpenRead(b.id, settings_); },
            [&] { Storage::Exists(b.id, settings_); },
            [&] { Storage::Delete(b.id, settings_); },
            [&] { Storage::Copy("Save0", b.id, settings_); },
            [&] { Storage::Copy(b.id, "Save1", settings_); },
            [&] { Storage::Move("Save0", b.id, settings_); },
            [&] { Storage::Move(b.id, "Save1", settings_); },
        };
        for (std::size_t i = 0; i < ops.size(); ++i) {
            try {
                ops[i]();
                ADD_FAILURE() << "operation " << i << " accepted the identifier";
            } catch (const st::ArgumentException& e) {
                EXPECT_NE(std::string(e.what()).find(b.why), std::string::npos) << e.what();
                // The identifier is shown printable, NUL included.
                EXPECT_EQ(std::string(e.what()).find('\0'), std::string::npos);
            }
        }
        // The query must agree with what the operations enforce.
        EXPECT_FALSE(Storage::IsValidIdentifier(b.id));
    }
    EXPECT_EQ(Everything(), before);
}

TEST_F(StorageTest, PlainNamesOfAnyKindWork) {
    // The 255-character name is the longest accepted; 256 is refused in the test above. The name
    // with a two-byte character is split because "b" and "e" are hex digits and would be taken
    // into the escape before them.
    const std::vector<std::string> ids = {"Save0-Recovery", "Save 0", "save.json",
                                          "\xC3\xBC"
                                          "ber",
                                          std::string(255, 'n')};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        Storage::SaveText(id, id, settings_);
        EXPECT_TRUE(Storage::Exists(id, settings_));
        EXPECT_EQ(Storage::LoadText(id, settings_), id);
    }
    EXPECT_EQ(Storage::List(settings_).size(), 5u);
}

// ---- Encodings and encryption ----

TEST_F(StorageTest, TextIsStoredInTheChosenEncodingAndReadBack) {
    // A, e acute, euro sign, and a character outside the basic plane (a surrogate pair).
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    struct Case {
        st::TextEncoding encoding;
        std::string stored;
    };
    // Worked example for the last character, U+1F600: less 0x10000 it is 0xF600, which gives the
    // surrogates D83D and DE00, stored as 3D D8 00 DE in little-endian order. Both UTF-16 strings
    // contain zero bytes, hence the explicit length of 10.
    const std::vector<Case> cases = {
        {st::TextEncoding::Utf8, text},
        {st::TextEncoding::Utf16LE, std::string("A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10)},
        {st::TextEncoding::Utf16BE, std::string("\0A\0\xE9\x20\xAC\xD8\x3D\xDE\x00", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(st::ToString(c.encoding));
        settings_.encoding = c.encoding;
        Storage::SaveText("Save0", text, settings_);
        // An exact match, so it also shows that saving adds no byte-order mark of its own.
        EXPECT_EQ(Raw("Save0"), c.stored);
        EXPECT_EQ(Storage::LoadText("Save0", settings_), text);
        // A byte-order mark written by another program is skipped.
        std::string bom = c.encoding == st::TextEncoding::Utf8      ? "\xEF\xBB\xBF"
                          : c.encoding == st::TextEncoding::Utf16LE ? "\xFF\xFE"
                                                                    : "\xFE\xFF";
        PutRaw("Save0", bom + c.stored);
        EXPECT_EQ(Storage::LoadText("Save0", settings_), text);
    }
}

TEST_F(StorageTest, BytesThatAreNotTextOfTheEncodingDoNotLoad) {
    struct Case {
        const char* name;
        st::TextEncoding encoding;
        std::string stored;
    };
    // UTF-16 needs an even number of bytes, and a high surrogate must be followed directly by a
    // low one. Each entry breaks one of these rules.
    const std::vector<Case> cases = {
        {"odd length", st::TextEncoding::Utf16LE, std::string("A\0B", 3)},
        {"lone high surrogate", st::TextEncoding::Utf16LE,
         std::string("\x3D\xD8"
                     "A\0",
                     4)},
        {"lone low surrogate", st::TextEncoding::Utf16BE, std::string("\xDE\x00", 2)},
        {"high surrogate at the end", st::TextEncoding::Utf16BE, std::string("\xD8\x3D", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.encoding = c.encoding;
        PutRaw("Save0", c.stored);
        try {
            Storage::LoadText("Save0", settings_);
            ADD_FAILURE() << "loaded";
        } catch (const st::FormatException& e) {
            EXPECT_EQ(e.source(), "Save0");
            EXPECT_NE(e.detail().find(st::ToString(c.encoding)), std::string::npos) << e.what();
        }
    }
    settings_.encoding = st::TextEncoding::Utf16LE;
    // Here the caller's text is at fault, so the error is an ArgumentException rather than the
    // FormatException used for stored bytes.
    EXPECT_THROW(Storage::SaveText("Save1", "bad \xFF text", settings_), st::ArgumentException);
    // These three bytes are the UTF-8 pattern for U+D800, a surrogate on its own, which is not a
    // valid character.
    EXPECT_THROW(Storage::SaveText("Save1", "\xED\xA0\x80", settings_), st::ArgumentException);
    EXPECT_FALSE(Storage::Exists("Save1", settings_));
}

// A stand-in cipher: the storage only passes bytes through the caller's transforms.
std::string Xor(std::string_view in) {
    // Applying the function twice gives the input back, since c ^ 0x5A ^ 0x5A is c. That is why
    // tests can use it both to encrypt and to decrypt.
    std::string out(in);
    for (char& c : out)
        c = static_cast<char>(c ^ 0x5A);
    return out;
}

TEST_F(StorageTest, EncryptionRunsTheCallersTransformsOverTheEncodedText) {
    settings_.encoding = st::TextEncoding::Utf16LE;
    // The "K1" prefix makes this transform differ from its inverse, so swapping the two would be
    // noticed, and it lets decrypt recognise foreign bytes.
    settings_.encrypt = [](std::string_view b) { return "K1" + Xor(b); };
    settings_.decrypt = [](std::string_view b) {
        if (b.substr(0, 2) != "K1")
            throw std::runtime_error("wrong key");
        return Xor(b.substr(2));
    };
    Storage::SaveText("Save0", "{\"a\":1}", settings_);
    const std::string stored = Raw("Save0");
    // Fixes the order of the steps: the text is encoded first and the encoded bytes are then
    // encrypted. Loading has to decrypt before it decodes.
    EXPECT_EQ(stored, "K1" + Xor(st::EncodeText("{\"a\":1}", st::TextEncoding::Utf16LE)));
    EXPECT_EQ(Storage::LoadText("Save0", settings_), "{\"a\":1}");
    EXPECT_EQ(Storage::LoadJson("Save0", settings_).Find("a")->AsInteger() != nullptr, true);
    // The stream and copies carry the stored bytes untouched.
    EXPECT_EQ(Storage::OpenRead("Save0", settings_).ReadToEnd(), stored);
    Storage::Copy("Save0", "Save0-Recovery", settings_);
    EXPECT_EQ(Raw("Save0-Recovery"), stored);

    // Without the transform the bytes are not text; with a failing one the error says so.
    st::Settings plain;
    // Shares only the folder, so the encrypted item is found but read without its transform.
    plain.folder = settings_.folder;
    EXPECT_THROW(Storage::LoadJson("Save0", plain), st::FormatException);
    // Lacks the "K1" prefix, so decrypt throws. The storage must turn that foreign exception into
    // its own FormatException and keep its message.
    PutRaw("Save1", "not ours");
    try {
        Storage::LoadText("Save1", settings_);
        FAIL();
    } catch (const st::FormatException& e) {
        EXPECT_NE(e.detail().find("decrypt transform failed: wrong key"), std::string::npos);
    }
}

// The transforms must be set both or not at all. Each half is tried with the operation that would
// use it, and the refused save must leave no item.
TEST_F(StorageTest, OneSidedEncryptionSettingsAreRefused) {
    PutRaw("Save0", "x");
    st::Settings onlyEncrypt = settings_;
    onlyEncrypt.encrypt = Xor;
    st::Settings onlyDecrypt = settings_;
    onlyDecrypt.decrypt = Xor;
    EXPECT_THROW(Storage::SaveText("Save1", "x", onlyEncrypt), st::ArgumentException);
    EXPECT_THROW(Storage::LoadText("Save0", onlyDecrypt), st::ArgumentException);
    EXPECT_FALSE(Storage::Exists("Save1", settings_));
}

// ---- Read streams ----

TEST_F(StorageTest, AReadStreamGivesTheStoredBytesInPieces) {
    // Multiplying by 7, an odd number, runs through all 256 byte values before repeating, so the
    // data holds NUL bytes and bytes above 127, and a shifted or lost block would show.
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    PutRaw("Save0", big);
    st::ReadStream s = Storage::OpenRead("Save0", settings_);
    EXPECT_EQ(s.identifier(), "Save0");
    char head[5];
    ASSERT_EQ(s.Read(head, sizeof head), sizeof head);
    EXPECT_EQ(std::string(head, 5), big.substr(0, 5));
    // The move hands over the read position too: 5 bytes were taken already, so the new stream
    // continues at byte 5.
    st::ReadStream moved = std::move(s);
    EXPECT_FALSE(s.isOpen());  // NOLINT: a moved-from stream is closed
    EXPECT_EQ(moved.ReadToEnd(), big.substr(5));
    // At the end of the data a read returns 0, and so does a read on a closed stream below;
    // neither is an error.
    EXPECT_EQ(moved.Read(head, sizeof head), 0u);
    moved.Close();
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(moved.Read(head, sizeof head), 0u);
}

// ---- Records by field name ----

SaveRoot SampleRoot() {
    // Apart from the currency, the values differ from those of a new SaveRoot, so a field lost on
    // the way shows up in a comparison. Other tests depend on them, for example on 95 as the best
    // time of the second level.
    SaveRoot r;
    r.version = 3;
    r.player = "P\xC3\xBC";
    r.medal = Medal::Gold;
    r.wallet = {250, "Brain"};
    r.levels = {{1, 3, 40}, {2, 1, 95}};
    r.unlocked = {1, 2, 3};
    return r;
}

TEST_F(StorageTest, RecordsAreWrittenByFieldNameAndReadBack) {
    const SaveRoot root = SampleRoot();
    Storage::Save("Save0", root, settings_);
    EXPECT_EQ(Storage::Load<SaveRoot>("Save0", settings_), root);

    engine::JsonValue json = Storage::LoadJson("Save0", settings_);
    // AsObject gives null when the value is not an object, so the pointer is checked before it is
    // followed.
    const engine::JsonObject* o = json.AsObject();
    ASSERT_NE(o, nullptr);
    std::vector<std::string> keys;
    for (const auto& [k, v] : *o)
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "player", "medal", "wallet", "levels",
                                              "unlocked"}));
    EXPECT_EQ(*o->Find("medal")->AsString(), "Gold");
    EXPECT_EQ(*o->Find("levels")->AsArray()->at(1).Find("bestTime")->AsInteger(), 95);

    // Empty containers are written, not left out.
    Storage::Save("Save1", SaveRoot{}, settings_);
    // Compares the full text: no spaces, fields in declared order, the enum by name, and the
    // wallet with its constructed 100.
    EXPECT_EQ(
        Storage::LoadText("Save1", settings_),
        R"({"version":0,"player":"","medal":"None","wallet":{"brains":100,"currency":"Brain"},"levels":[],"unlocked":[]})");

    // Other encodings and encryption apply to records the same way.
    settings_.encoding = st::TextEncoding::Utf16BE;
    settings_.encrypt = Xor;
    settings_.decrypt = Xor;
    Storage::Save("Save2", root, settings_);
    EXPECT_EQ(Storage::Load<SaveRoot>("Save2", settings_), root);
}

TEST_F(StorageTest, MissingOrNullMembersComeBackAsConstructed) {
    struct Case {
        const char* name;
        const char* text;
        SaveRoot expected;
    };
    SaveRoot fresh;
    SaveRoot withLevel;
    // Only the id comes from the text; stars and bestTime keep their initial 0.
    withLevel.levels = {{7, 0, 0}};
    SaveRoot nullEntry;
    // A null in a list still takes up its place as a newly constructed record, so the list has two
    // entries and id 2 stays at index 1.
    nullEntry.levels = {{}, {2, 0, 0}};
    const std::vector<Case> cases = {
        {"everything missing", "{}", fresh},
        {"null members", R"({"wallet":null,"levels":null,"unlocked":null,"version":null})", fresh},
        {"missing fields of a nested record", R"({"levels":[{"id":7}]})", withLevel},
        {"null record in a list", R"({"levels":[null,{"id":2}]})", nullEntry},
        {"unknown members are ignored", R"({"removedField":[1,2],"wallet":{"old":1}})", fresh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Storage::SaveText("Save0", c.text, settings_);
        EXPECT_EQ(Storage::Load<SaveRoot>("Save0", settings_), c.expected);
    }
}

TEST_F(StorageTest, ContentThatDoesNotFitIsAFormatErrorAndLeavesTheRecordAlone) {
    struct Case {
        const char* name;
        const char* text;
        const char* detail;  // part of the error's detail
    };
    const std::vector<Case> cases = {
        {"wrong type", R"({"version":"three"})", "$.version: expected an integer"},
        {"deep wrong type", R"({"levels":[{"id":1},{"stars":true}]})",
         "$.levels[1].stars: expected an integer"},
        {"unknown enum name", R"({"medal":"Platinum"})", "$.medal: expected a Medal name"},
        {"not an object", "[1,2]", "expected the fields of SaveRoot"},
        {"malformed", "{\"version\":3,\n\"player\":}", "Save0:2:10: unexpected '}'"},
        {"empty", "", "Save0:1:1: unexpected end of input"},
        {"integer overflow", R"({"version":4294967296})", "$.version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Storage::SaveText("Save0", c.text, settings_);
        // Filled beforehand so that a partial load would show. In the deep case the first level is
        // well formed and the fault comes only in the second, yet nothing of it may reach the
        // record.
        SaveRoot into = SampleRoot();
        try {
            Storage::LoadInto("Save0", into, settings_);
            ADD_FAILURE() << "loaded";
        } catch (const st::FormatException& e) {
            EXPECT_EQ(e.source(), "Save0");
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
        }
        EXPECT_EQ(into, SampleRoot());
    }
}

TEST_F(StorageTest, RecordTextSaysWhatTheReflectionCodecSaysInDeclarationOrder) {
    AllKinds record;
    record.notANumber = std::numeric_limits<float>::quiet_NaN();
    const std::string text = st::RecordText(record);
    // Same content as the codec, member for member (nlohmann's object compares by key).
    EXPECT_EQ(nlohmann::json::parse(text),
              nlohmann::json::parse(engine::reflect::ToJson(record).dump()))
        << text;
    // The 22 characters end in the middle of -128, which is enough to show that flag and tiny come
    // first, in declared order.
    EXPECT_EQ(text.substr(0, 22), R"({"flag":true,"tiny":-1)");
    EXPECT_NE(text.find(R"("ratio":0.1,"whole":3.0,"notANumber":null)"), std::string::npos) << text;
    // It reads back into an equal record; JSON has no NaN, so that field comes back as
    // constructed.
    Storage::Save("Save0", record, settings_);
    AllKinds back = Storage::Load<AllKinds>("Save0", settings_);
    AllKinds expected = record;
    // NaN is written as null, and a null member keeps its constructed value, here 2.5.
    expected.notANumber = 2.5f;
    // AllKinds has no equality operator, so the two records are compared through their JSON form.
    EXPECT_EQ(engine::reflect::ToJson(back), engine::reflect::ToJson(expected));
    EXPECT_EQ(back.text, record.text);
}

TEST_F(StorageTest, ARecordWhoseTextIsNotUtf8IsRefusedUnwritten) {
    SaveRoot r;
    // 0xFF cannot occur in UTF-8, so the record has no valid text form. The check must come before
    // any file is created, as the absent item below shows.
    r.player = "bad \xFF";
    EXPECT_THROW(Storage::Save("Save0", r, settings_), st::ArgumentException);
    EXPECT_FALSE(Storage::Exists("Save0", settings_));
}

}  // namespace
