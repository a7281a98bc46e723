// Save files under fault injection: the recovery copy, the backup during a write, adoption of a
// replacement, version conversion and the full-disk messages. Nothing the player had is lost.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/save/SaveFiles.h"
#include "engine/async/Routine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/FaultyFileLayer.h"
#include "tests/support/EngineFixture.h"

namespace savetest {

// Root of the saved data in these tests. Coins and levels are its two registered fields, so they
// are the keys that the planted JSON carries; fixes is left out of the record and just counts
// calls in memory. The version stays 0 even when a Saver<1> writes the root, because the item
// version comes from the saver and loader, not from here.
struct Root : Rook::SaveGame::ISaveRoot {
    int coins = 0;
    std::vector<int> levels;
    int SaveRootVersion() const override { return 0; }
    void FixNullSaveContainers() override { ++fixes; }
    int fixes = 0;
    // The name "coins" is repeated as plain text in Coins() and StoredCoins(). Renaming the field
    // without changing both makes planted items lose their value and StoredCoins() answer -2.
    TB_RECORD(Root, "Tests.Save") {
        type.Field("coins", &Root::coins).Field("levels", &Root::levels);
    }
};

// The live state that the strategies copy from and to. Savers and loaders hold its address, so a
// test may assign a fresh Game{} between a save and a load and the strategies still see the same
// object.
struct Game {
    int coins = 0;
    std::vector<int> levels;
    // An entry is true when the root was newly created because no item existed, and false when it
    // came from a stored item. An empty vector shows that a load stopped before it reached the
    // strategies.
    std::vector<bool> firstLoads;  // one per load strategy call
};

}  // namespace savetest

namespace {

namespace fs = std::filesystem;
namespace st = engine::storage;
using engine::LogType;
using Rook::SaveGame::BaseGameLoader;
using Rook::SaveGame::BaseGameSaver;
using Rook::SaveGame::ConvertibleSaveManager;
using savetest::Game;
using savetest::Root;
using st::FileOp;
using st::Storage;
using st::StorageOp;
using Fault = st::FaultyFileLayer::Fault;

struct CoinsOut : Rook::SaveGame::ISaveStrategy<Root, Game*> {
    void Save(int, Root& root, Game*& game) override {
        root.coins = game->coins;
        root.levels = game->levels;
    }
};
// Copies the root into the game and records the flag in the same call, so a test can tell "loaded
// zero coins" from "did not load at all".
struct CoinsIn : Rook::SaveGame::ILoadStrategy<Root, Game*> {
    void Load(int, Root& root, Game*& game, bool firstLoad) override {
        game->coins = root.coins;
        game->levels = root.levels;
        game->firstLoads.push_back(firstLoad);
    }
};

// The version is a template argument, so one strategy pair can serve several item versions:
// Saver<0> goes with the item Save0 and Saver<1> with Save1. The constructor already adds one
// CoinsOut, which StrategiesAreAddedOnce counts on.
template <int V>
struct Saver : BaseGameSaver<Root, Game*> {
    explicit Saver(Game* g) : BaseGameSaver(g) { AddSaveStrategy(std::make_shared<CoinsOut>()); }
    int SaveFileVersion() const override { return V; }
    st::Settings SaveGameSettings() const override { return {}; }
};
// Reading counterpart of Saver for the same V; both are handed to the manager as a pair.
// LoadFromRaw reports failure and leaves its root argument alone.
template <int V>
struct Loader : BaseGameLoader<Root, Game*> {
    explicit Loader(Game* g) : BaseGameLoader(g) { AddLoadStrategy(std::make_shared<CoinsIn>()); }
    int SaveFileVersion() const override { return V; }
    bool LoadFromRaw(std::string_view, std::shared_ptr<Rook::SaveGame::ISaveRoot>&, bool) override {
        return false;
    }
};

// Builds a fault from the file operation, the storage operation it happens in, and the names
// involved. An empty item or target puts no limit on that name. The repeat count keeps its default
// here, so a test that needs a lasting fault sets f.times = 0 on the result before adding it.
Fault F(FileOp op, StorageOp during, std::string item, std::string target, int error,
        std::optional<std::size_t> truncateAt = std::nullopt) {
    Fault f;
    f.op = op;
    f.during = during;
    f.item = std::move(item);
    f.target = std::move(target);
    f.error = error;
    f.truncateAt = truncateAt;
    return f;
}

// Exact JSON text of a root without levels: Coins(3) gives {"coins":3,"levels":[]}. Some tests
// compare whole items with it byte for byte, so spacing and key order matter.
std::string Coins(int n) {
    return "{\"coins\":" + std::to_string(n) + ",\"levels\":[]}";
}

// Gives each test its own temporary save folder and a file layer that fails on request. Tests
// plant items with Put(), run the manager through the faulty layer, then inspect the folder with
// Files() and StoredCoins(), which use the standard library directly and so are not hit by the
// planted faults.
class SaveFilesTest : public trickbox::testing::EngineTest {
  protected:
    // The order matters: the persistent path is set before the default folder is asked for, and
    // the folder exists before the fault layer is put in use. The List() call at the end spends
    // the first-use sweep while the folder is still empty, so that the sweep does not meet items
    // planted by a test.
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "trickbox-save-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why it gets the string's own buffer
        // and why root_ is taken from pattern afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::Application::SetPersistentDataPath(root_);
        folder_ = Storage::DefaultFolder();
        fs::create_directories(folder_);
        faults_ = std::make_shared<st::FaultyFileLayer>();
        use_ = std::make_unique<st::ScopedFileLayer>(faults_);
        (void)Storage::List();  // the first use of the folder sweeps it
    }
    // Ends the scope of the fault layer first, then deletes the folder, and resets the application
    // before the base class tears the engine down.
    void TearDown() override {
        use_.reset();
        fs::remove_all(root_);
        engine::Application::Reset();
        EngineTest::TearDown();
    }
    // Plants an item as a new file, as the storage writes them: an item that a copy shares with
    // another name (a hard link) is replaced, never changed in place.
    void Put(const std::string& name, const std::string& bytes) const {
        // Removing the name first matters when Save0 and Save0-Recovery are links to one file:
        // opening the existing file for writing would truncate the bytes that both names share.
        fs::remove(folder_ + "/" + name);
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
    }
    // Every item with its bytes (temporary files included).
    std::map<std::string, std::string> Files() const {
        // Returns a snapshot keyed by file name. Callers can therefore delete files while looping
        // over the result, and a result taken earlier does not follow later changes on disk.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder_)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            out[e.path().filename().string()] = s.str();
        }
        return out;
    }
    // Returns the stored number, -1 when the item is absent, or -2 when it has no coins key. The
    // offset 8 is the length of "coins": with its quotes and colon; in {"coins":40,"levels":[]}
    // the key starts at 1, so atoi reads from position 9 and stops at the comma with 40.
    int StoredCoins(const std::string& name) const {
        auto files = Files();
        auto it = files.find(name);
        if (it == files.end())
            return -1;
        auto pos = it->second.find("\"coins\":");
        return pos == std::string::npos ? -2 : std::atoi(it->second.c_str() + pos + 8);
    }
    // Registers version 0, and version 1 on request, with the shared manager_. Call it once in a
    // test, because each call adds new pairs to the same manager. Table tests build a local
    // manager per row instead, so that no state passes from one row to the next.
    ConvertibleSaveManager& Manager(bool twoVersions = false) {
        manager_.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                     std::make_shared<Loader<0>>(&game_));
        if (twoVersions)
            manager_.AddSaveLoadStrategy(std::make_shared<Saver<1>>(&game_),
                                         std::make_shared<Loader<1>>(&game_));
        return manager_;
    }

    std::string root_, folder_;
    std::shared_ptr<st::FaultyFileLayer> faults_;
    std::unique_ptr<st::ScopedFileLayer> use_;
    // Declared before manager_, so it is destroyed after it: the strategies held by the manager
    // point at this object.
    Game game_;
    ConvertibleSaveManager manager_{nullptr};
};

// Save under faults: (what fails, code) -> what is left on disk and what is logged.
TEST_F(SaveFilesTest, SaveUnderFaultsKeepsTheLastGoodContent) {
    // A copy is a link; "by writing" rows refuse the link first (EXDEV, a folder that cannot
    // link), so that the copy is written like a save and its write fails instead.
    const auto crossDevice = [](const char* target) {
        // Refuses the link with EXDEV so that the copy falls back to writing bytes. The rows using
        // it add a second fault on Write or Sync, which is then reached; without the refusal the
        // link would succeed and that second fault would not fire.
        return F(FileOp::Link, StorageOp::Copy, "", target, EXDEV);
    };
    // The rows form two groups. When the recovery copy fails, the save goes on without it: Save0
    // ends at 9 and no recovery item remains. When the backup, the write or the rename fails, the
    // recovery copy has already been made: Save0 still holds 3, and Save0-Recovery stays with 3 as
    // well.
    const struct {
        const char* name;
        std::vector<Fault> faults;
        int mainAfter;      // coins in Save0 after the save
        bool recoveryLeft;  // Save0-Recovery still there
        const char* logged;
    } cases[] = {
        {"recovery copy, disk full",
         {F(FileOp::Link, StorageOp::Copy, "", "Save0-Recovery", ENOSPC)},
         9,
         false,
         "Cannot create recovery data because of full disk. Please clean up storage!"},
        {"recovery copy, quota",
         {F(FileOp::Link, StorageOp::Copy, "", "Save0-Recovery", EDQUOT)},
         9,
         false,
         "Cannot create recovery data because of full disk. Please clean up storage!"},
        {"recovery copy, other",
         {F(FileOp::Link, StorageOp::Copy, "", "Save0-Recovery", EIO)},
         9,
         false,
         "Cannot create recovery data. Please contact us for support!"},
        {"recovery copy by writing, disk full",
         {crossDevice("Save0-Recovery"),
          F(FileOp::Write, StorageOp::Copy, "", "Save0-Recovery", ENOSPC)},
         9,
         false,
         "Cannot create recovery data because of full disk. Please clean up storage!"},
        {"recovery copy by writing, quota",
         {crossDevice("Save0-Recovery"),
          F(FileOp::Write, StorageOp::Copy, "", "Save0-Recovery", EDQUOT)},
         9,
         false,
         "Cannot create recovery data because of full disk. Please clean up storage!"},
        {"recovery copy by writing, other",
         {crossDevice("Save0-Recovery"),
          F(FileOp::Sync, StorageOp::Copy, "", "Save0-Recovery", EIO)},
         9,
         false,
         "Cannot create recovery data. Please contact us for support!"},
        {"backup copy before the write",
         {F(FileOp::Link, StorageOp::Copy, "", "Save0-backup", ENOSPC)},
         3,
         true,
         "Failed to save game version 0"},
        {"backup copy by writing before the write",
         {crossDevice("Save0-backup"),
          F(FileOp::Write, StorageOp::Copy, "", "Save0-backup", ENOSPC)},
         3,
         true,
         "Failed to save game version 0"},
        {"the write, disk full",
         {F(FileOp::Write, StorageOp::Save, "Save0", "", ENOSPC)},
         3,
         true,
         "Failed to save game version 0"},
        {"the write, cut short",
         {F(FileOp::Write, StorageOp::Save, "Save0", "", ENOSPC, 4)},
         3,
         true,
         "Failed to save game version 0"},
        {"the rename into place",
         {F(FileOp::Rename, StorageOp::Save, "Save0", "", EIO)},
         3,
         true,
         "Failed to save game version 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, since a leftover recovery item would change what the
        // next load reads.
        for (const auto& [name, _] : Files())
            fs::remove(folder_ + "/" + name);
        log_->Clear();
        Put("Save0", Coins(3));
        // A new manager for the row, registered with the same game_ object, so the outcome depends
        // on this row's files and faults alone.
        ConvertibleSaveManager manager(nullptr);
        manager.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                    std::make_shared<Loader<0>>(&game_));
        // Differs from the planted 3, so the number found in Save0 tells whether the new or the
        // old content survived.
        game_.coins = 9;
        faults_->ClearFaults();
        for (const auto& f : c.faults)
            faults_->Add(f);
        manager.Save();
        // Faults go before the checks and before the load below; one that had not fired yet could
        // otherwise hit the load and be taken for damage done by the save.
        faults_->ClearFaults();
        EXPECT_EQ(StoredCoins("Save0"), c.mainAfter);
        auto files = Files();
        EXPECT_EQ(files.count("Save0-Recovery"), c.recoveryLeft ? 1u : 0u);
        if (c.recoveryLeft) {
            EXPECT_EQ(StoredCoins("Save0-Recovery"), 3);
        }
        // The backup has to be gone in both groups of rows, whether the write succeeded or was
        // rolled back.
        EXPECT_EQ(files.count("Save0-backup"), 0u);
        for (const auto& [name, _] : files)
            EXPECT_NE(name[0], '.') << "temporary file left: " << name;
        // The table does not record the level of the message, so the text is accepted as an error
        // or as information.
        EXPECT_TRUE(log_->Contains(LogType::Error, c.logged) ||
                    log_->Contains(LogType::Info, c.logged))
            << log_->Dump();
        // The next load starts from the last good content, and the recovery item then goes.
        game_ = Game{};
        // The game was reset to 0 coins just before, so the expected 9 or 3 can come only from
        // disk. In the rows with a recovery item, this load also uses it up.
        EXPECT_TRUE(manager.Load());
        EXPECT_EQ(game_.coins, c.mainAfter);
        EXPECT_EQ(Files().count("Save0-Recovery"), 0u);
    }
}

TEST_F(SaveFilesTest, SuccessfulSaveLeavesOnlyTheMainItem) {
    auto& m = Manager();
    Put("Save0", Coins(1));
    game_.coins = 5;
    m.Save();
    EXPECT_EQ(StoredCoins("Save0"), 5);
    // A count of one covers the recovery item, the backup and temporary files together, whatever
    // their names.
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_TRUE(log_->Contains(LogType::Info, "Succeed in saving game successfully version 0"));
    EXPECT_FALSE(m.NeedRecoverFromCorruptedSave());
}

// With nothing on disk, Load() succeeds: the strategies run on a new root with firstLoad true. The
// folder stays empty, so the first item appears only when something saves.
TEST_F(SaveFilesTest, NoItemCreatesAFreshRootAndWritesNothing) {
    auto& m = Manager();
    EXPECT_TRUE(m.Load());
    EXPECT_EQ(game_.firstLoads, std::vector<bool>{true});
    EXPECT_TRUE(log_->Contains(LogType::Info, "Create save game version 0"));
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(m.GetRawFileContent(), "");
}

TEST_F(SaveFilesTest, RecoveryItemReplacesTheMainItemBeforeReading) {
    auto& m = Manager();
    Put("Save0", Coins(1));
    Put("Save0-Recovery", Coins(7));
    // Asked before Load(), because the load moves the recovery content into Save0 and removes the
    // recovery item, after which the answer turns false.
    EXPECT_TRUE(m.NeedRecoverFromCorruptedSave());
    EXPECT_TRUE(m.Load());
    EXPECT_EQ(game_.coins, 7);
    // A recovered root counts as stored data, so firstLoad is false here just as for a normal
    // item.
    EXPECT_EQ(game_.firstLoads, std::vector<bool>{false});
    EXPECT_EQ(StoredCoins("Save0"), 7);
    EXPECT_EQ(Files().count("Save0-Recovery"), 0u);
}

// Load() answers false instead of starting with a fresh root, so the strategies do not run and the
// game is not filled with empty data. The bad bytes stay in Save0, and a copy goes to
// Save0-unreadable.
TEST_F(SaveFilesTest, UnreadableMainItemIsKeptAndCopiedAside) {
    auto& m = Manager();
    Put("Save0", "{not json");
    EXPECT_FALSE(m.Load());
    EXPECT_TRUE(log_->Contains(LogType::Error, "Load Save Game Failed Save0"));
    EXPECT_TRUE(log_->Contains(LogType::Error, "Cannot load data. Please contact us for support!"));
    EXPECT_TRUE(log_->Contains(LogType::Error, "Failed to load from save version 0"));
    EXPECT_TRUE(game_.firstLoads.empty());  // no strategy ran
    auto files = Files();
    EXPECT_EQ(files["Save0"], "{not json");
    EXPECT_EQ(files["Save0-unreadable"], "{not json");
    // A later unreadable item replaces the kept copy.
    Put("Save0", "[]");
    // An empty array is valid JSON but cannot be a root, so it takes the same failure path as
    // broken text.
    EXPECT_FALSE(m.Load());
    EXPECT_EQ(Files()["Save0-unreadable"], "[]");
}

// The reader's reason comes on a line of its own after the failure lines.
TEST_F(SaveFilesTest, UnreadableItemLogsTheReadersReason) {
    auto& m = Manager();
    // Well-formed JSON with text where a number belongs. The reader gets as far as the field, so
    // its reason can name the path $.coins, which a syntax error would not show.
    Put("Save0", "{\"coins\":\"many\"}");
    EXPECT_FALSE(m.Load());
    // Keeps the errors in the order they were logged, since the positions are part of the check.
    // The assertion on the size stops the test before the indexes below could run past the end.
    std::vector<std::string> errors;
    for (const auto& e : log_->entries()) {
        if (e.type == LogType::Error)
            errors.push_back(e.message);
    }
    ASSERT_GE(errors.size(), 3u) << log_->Dump();
    EXPECT_EQ(errors[0], "Load Save Game Failed Save0");
    EXPECT_EQ(errors[1], "Cannot load data. Please contact us for support!");
    EXPECT_NE(errors[2].find("Save0"), std::string::npos) << errors[2];
    EXPECT_NE(errors[2].find("$.coins"), std::string::npos) << errors[2];
    EXPECT_NE(errors[2].find("expected"), std::string::npos) << errors[2];
}

// An existence test that fails (access refused, an I/O error, a full disk; once for the main
// item or for every item) makes the save fail and leaves every item as it was.
TEST_F(SaveFilesTest, FailedExistenceTestLeavesEveryItem) {
    // One failed test of Save0 makes the save fail, yet Save0-Recovery then holds 3, the main
    // content, even where 2 was planted. When the failure persists for every item, the recovery
    // item is not refreshed: a planted 2 stays 2, and without a planted one the result is -1.
    // Save0 keeps 3 in all rows, and the 9 in the game does not reach it.
    const struct {
        const char* name;
        std::string item;  // empty: every item
        int times;         // 0: every test from then on
        int error;
        bool plantedRecovery;
        int recoveryAfter;  // coins in Save0-Recovery afterwards, -1: absent
    } cases[] = {
        {"main item, access refused", "Save0", 1, EACCES, false, 3},
        {"main item, I/O error", "Save0", 1, EIO, true, 3},
        {"every item, I/O error that persists", "", 0, EIO, true, 2},
        {"every item, full disk that persists", "", 0, ENOSPC, true, 2},
        {"every item, no recovery item", "", 0, EACCES, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, _] : Files())
            fs::remove(folder_ + "/" + name);
        log_->Clear();
        Put("Save0", Coins(3));
        if (c.plantedRecovery)
            Put("Save0-Recovery", Coins(2));
        ConvertibleSaveManager manager(nullptr);
        manager.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                    std::make_shared<Loader<0>>(&game_));
        game_.coins = 9;
        // F() leaves the repeat count at its default, so it is set on the next line: 1 lets later
        // tests of the item succeed, while 0 keeps failing until ClearFaults().
        Fault f = F(FileOp::Stat, StorageOp::Exists, c.item, "", c.error);
        f.times = c.times;
        faults_->Add(f);
        manager.Save();
        faults_->ClearFaults();
        EXPECT_EQ(StoredCoins("Save0"), 3);
        EXPECT_EQ(StoredCoins("Save0-Recovery"), c.recoveryAfter);
        EXPECT_TRUE(log_->Contains(LogType::Info, "Failed to save game version 0"))
            << log_->Dump();
        // Besides the two known names nothing may be left, so a stray backup or temporary file
        // shows up here with its name.
        for (const auto& [name, _] : Files())
            EXPECT_TRUE(name == "Save0" || name == "Save0-Recovery") << name;
    }
}

// A recovery item that does not read never replaces a good main item: it is set aside, the main
// item loads, and later starts load it too.
TEST_F(SaveFilesTest, UnreadableRecoveryIsSetAsideAndTheMainItemLoads) {
    auto& m = Manager();
    Put("Save0", Coins(5));
    Put("Save0-Recovery", "{broken");
    // The first start meets the broken recovery item and sets it aside. The second finds the
    // folder as the first left it and must give the same result, which shows that
    // Save0-unreadable-recovery is not taken for a recovery item again.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        game_ = Game{};
        EXPECT_TRUE(m.Load()) << log_->Dump();
        EXPECT_EQ(game_.coins, 5);
        auto files = Files();
        // Compared as whole text and not by number, so even a rewrite of the good item with other
        // bytes would be noticed.
        EXPECT_EQ(files["Save0"], Coins(5));
        EXPECT_EQ(files.count("Save0-Recovery"), 0u);
        EXPECT_EQ(files["Save0-unreadable-recovery"], "{broken");
        EXPECT_FALSE(m.NeedRecoverFromCorruptedSave());
    }
    EXPECT_TRUE(log_->Contains(LogType::Warning, "kept as Save0-unreadable-recovery"));
}

// With a recovery item present and a folder that refuses every change, the load passes the I/O
// failure on, and both items come through it untouched.
TEST_F(SaveFilesTest, RecoveryInAFolderThatRefusesChangesReachesTheCaller) {
    for (int error : {EROFS, EACCES}) {
        SCOPED_TRACE(error);
        for (const auto& [name, _] : Files())
            fs::remove(folder_ + "/" + name);
        Put("Save0", Coins(1));
        Put("Save0-Recovery", Coins(7));
        ConvertibleSaveManager manager(nullptr);
        manager.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                    std::make_shared<Loader<0>>(&game_));
        // These are the operations that change a folder; reading and existence tests still work,
        // so the load does find the recovery item and then fails while trying to put it in place.
        // StorageOp::None with empty names ties the faults to no single storage operation or item.
        for (FileOp op : {FileOp::Remove, FileOp::Link, FileOp::Rename, FileOp::OpenWrite,
                          FileOp::MakeFolder}) {
            Fault f = F(op, StorageOp::None, "", "", error);
            f.times = 0;
            faults_->Add(f);
        }
        // The exception leaves Load() here. That differs from an unreadable item, where Load()
        // returns false, so callers need to handle both.
        EXPECT_THROW((void)manager.Load(), st::IOException);
        faults_->ClearFaults();
        const auto files = Files();
        // Exactly the two planted items: no backup, no copy set aside and no temporary file was
        // added.
        EXPECT_EQ(files.size(), 2u);
        EXPECT_EQ(StoredCoins("Save0"), 1);
        EXPECT_EQ(StoredCoins("Save0-Recovery"), 7);
    }
}

// A read error with the full-disk code takes the false return and the clean-up message instead of
// the support message, and the item itself is left alone.
TEST_F(SaveFilesTest, LoadOnAFullDiskSaysSo) {
    auto& m = Manager();
    Put("Save0", Coins(2));
    faults_->Add(F(FileOp::Read, StorageOp::Load, "", "", ENOSPC));
    EXPECT_FALSE(m.Load());
    EXPECT_TRUE(log_->Contains(LogType::Error,
                               "Cannot load data because of full disk. Please clean up storage!"));
    faults_->ClearFaults();
    EXPECT_EQ(StoredCoins("Save0"), 2);
}

// Adoption of "Save0-new": the replacement becomes Save0; if anything fails, the old Save0 is
// back in place afterwards.
TEST_F(SaveFilesTest, AdoptingAReplacement) {
    // Each row starts with 4 in Save0. An adopted replacement gives 40. If the replacement cannot
    // be read, Save0 is put back to 4, but this call returns false and the game stays at 0. If one
    // of the two moves fails, the old item is in place and is loaded in the same call, so Load()
    // returns true with 4.
    const struct {
        const char* name;
        std::string replacement;
        std::optional<Fault> fault;
        bool loaded;
        int mainAfter;
        // Coins in the game after the call. It differs from mainAfter in the unreadable row: the
        // old item is back on disk, but the strategies did not run.
        int coinsSeen;
    } cases[] = {
        {"adopted", Coins(40), std::nullopt, true, 40, 40},
        {"replacement unreadable", "{oops", std::nullopt, false, 4, 0},
        {"move of the replacement fails", Coins(40),
         F(FileOp::Rename, StorageOp::Move, "Save0-new", "", EIO), true, 4, 4},
        {"move to the backup fails", Coins(40),
         F(FileOp::Rename, StorageOp::Move, "Save0", "", ENOSPC), true, 4,
         4},  // nothing moved: the old item loads, the replacement waits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, _] : Files())
            fs::remove(folder_ + "/" + name);
        log_->Clear();
        game_ = Game{};
        Put("Save0", Coins(4));
        Put("Save0-new", c.replacement);
        ConvertibleSaveManager manager(nullptr);
        manager.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                    std::make_shared<Loader<0>>(&game_));
        faults_->ClearFaults();
        if (c.fault)
            faults_->Add(*c.fault);
        EXPECT_EQ(manager.Load(), c.loaded);
        faults_->ClearFaults();
        // Expected in all rows, since Save0-new exists in each and is noticed before a move is
        // tried.
        EXPECT_TRUE(log_->Contains(
            LogType::Info, "server SaveGame: Save0-new detected. try use loader version 0"));
        EXPECT_EQ(StoredCoins("Save0"), c.mainAfter);
        EXPECT_EQ(game_.coins, c.coinsSeen);
        // The backup made for the move is gone in each row: dropped after a success or moved back
        // after a failure.
        EXPECT_EQ(Files().count("Save0-backup"), 0u);
        if (c.fault) {
            EXPECT_TRUE(log_->Contains(LogType::Error, "Cannot load data"));
        }
    }
}

// Both versions are present with different numbers, and the older one wins: its 11 replaces the 1
// in Save1, and Save0 is removed, so the next load will not convert again.
TEST_F(SaveFilesTest, ConvertsOlderVersionsUpwards) {
    auto& m = Manager(true);
    Put("Save0", Coins(11));
    Put("Save1", Coins(1));
    EXPECT_TRUE(m.Load());
    EXPECT_TRUE(log_->Contains(LogType::Info, "Convert save from 0 to 1"));
    auto files = Files();
    EXPECT_EQ(files.count("Save0"), 0u);
    EXPECT_EQ(StoredCoins("Save1"), 11);
    EXPECT_EQ(files.count("Save1-backup"), 0u);
    EXPECT_EQ(game_.coins, 11);
    // The load strategies run twice within this one Load(), both times on stored data.
    EXPECT_EQ(game_.firstLoads, (std::vector<bool>{false, false}));
}

// Save0 must not be removed until Save1 has been written. As that write fails here, Save0 keeps
// 11, Save1 keeps its earlier 1, and the backup is cleared away.
TEST_F(SaveFilesTest, FailedConversionKeepsBothItems) {
    auto& m = Manager(true);
    Put("Save0", Coins(11));
    Put("Save1", Coins(1));
    faults_->Add(F(FileOp::Write, StorageOp::Save, "Save1", "", ENOSPC));
    EXPECT_FALSE(m.Load());
    faults_->ClearFaults();
    EXPECT_TRUE(log_->Contains(LogType::Error, "Failed to update save from save version 0 to 1"));
    EXPECT_EQ(StoredCoins("Save0"), 11);
    EXPECT_EQ(StoredCoins("Save1"), 1);
    EXPECT_EQ(Files().count("Save1-backup"), 0u);
}

// The refusals come first because they need a manager without strategies; Manager() then fills the
// same manager_ for the lookups. A version that is not registered, such as 1 or -1, gives null.
TEST_F(SaveFilesTest, ManagerLookupsAndRefusals) {
    EXPECT_FALSE(manager_.Load());
    EXPECT_TRUE(log_->Contains(
        LogType::Error, "Game cannot be loaded. There is no game loader. Require at least one"));
    manager_.Save();
    EXPECT_TRUE(log_->Contains(
        LogType::Error, "Game cannot be saved. There is no game saver. Require at least one"));
    auto& m = Manager();
    EXPECT_NE(m.GetSaver(0), nullptr);
    EXPECT_EQ(m.GetSaver(1), nullptr);
    EXPECT_EQ(m.GetLoader(-1), nullptr);
    Root root;
    root.coins = 77;
    // Writes to Save0-new and not to Save0: the name that a later Load() detects and adopts as a
    // replacement.
    m.ParseRootToSaveFile(root, 0);
    EXPECT_EQ(StoredCoins("Save0-new"), 77);
    // No pair is registered for version 3, so the request ends with an error in the log and no
    // exception.
    m.ParseRootToSaveFile(root, 3);
    EXPECT_TRUE(log_->Contains(LogType::Error,
                               "gameLoader 3 not exist. Cannot parse raw string into save file"));
    Put("Save0", Coins(5));
    EXPECT_EQ(m.GetRawFileContent(), Coins(5));
}

TEST_F(SaveFilesTest, StrategiesAreAddedOnce) {
    // Derives from the saver to reach its strategy list. The second add of the same pointer is
    // refused, while the constructor's own CoinsOut counts as a separate entry although it has the
    // same type: 1 + 1 = 2.
    struct Twice : Saver<0> {
        explicit Twice(Game* g) : Saver<0>(g) {
            auto s = std::make_shared<CoinsOut>();
            AddSaveStrategy(s);
            AddSaveStrategy(s);
        }
        std::size_t count() const { return saveStrategies.size(); }
    } saver(&game_);
    EXPECT_EQ(saver.count(), 2u);  // the constructor's own and one of the two
    EXPECT_TRUE(log_->Contains(LogType::Error, "Save strategy has already been added "));
}

// A loader whose load throws a failure that wraps an inner one.
struct ThrowingLoader : Rook::SaveGame::IGameLoader {
    int SaveFileVersion() const override { return 0; }
    bool Load(std::string_view) override {
        // throw_with_nested attaches the exception being handled at that moment, so it has to be
        // called inside the catch block. It does not return, which is why the function needs no
        // return statement.
        try {
            throw std::runtime_error("inner: the disk went away");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer: load aborted"));
        }
    }
    bool LoadFromRaw(std::string_view, std::shared_ptr<Rook::SaveGame::ISaveRoot>&, bool) override {
        return false;
    }
    std::string GetRawFileText(std::string_view) override { return {}; }
    st::Settings SaveGameSettings() const override { return {}; }
};

struct Holder : engine::Behaviour {};

// The load routine on a holder component calls back whether the load succeeds, reports false, or
// throws; a thrown failure is logged (inner failure first) instead of ending the routine.
TEST_F(SaveFilesTest, LoadRoutineOnAHolderAlwaysCallsBack) {
    // The second row lets the copy of the recovery item onto Save0 fail; the game stays at 0 and
    // an exception is logged, with an empty text because just its type matters. In the third row
    // the loader itself throws, and two entries are expected.
    const struct {
        const char* name;
        bool throwingLoader;
        std::optional<Fault> fault;
        int coinsSeen;
        std::vector<std::pair<LogType, const char*>> logged;
    } cases[] = {
        {"loads", false, std::nullopt, 7, {}},
        {"the recovery copy fails on a full disk",
         false,
         F(FileOp::Link, StorageOp::Copy, "", "Save0", ENOSPC),
         0,
         {{LogType::Exception, ""}}},
        {"a failure with an inner failure",
         true,
         std::nullopt,
         0,
         {{LogType::Error, "inner: the disk went away"},
          {LogType::Exception, "outer: load aborted"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, _] : Files())
            fs::remove(folder_ + "/" + name);
        log_->Clear();
        game_ = Game{};
        auto go = engine::GameObject::Create("save holder");
        auto holder = go->AddComponent<Holder>();
        ConvertibleSaveManager manager(holder.get());
        if (c.throwingLoader) {
            manager.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                        std::make_shared<ThrowingLoader>());
        } else {
            manager.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                        std::make_shared<Loader<0>>(&game_));
        }
        if (c.fault) {
            // Main and recovery items hold different numbers, so the later load can show that it
            // used the recovery item (5) and not the main one (3).
            Put("Save0", Coins(3));
            Put("Save0-Recovery", Coins(5));
            faults_->Add(*c.fault);
        } else if (!c.throwingLoader) {
            // The row with the throwing loader plants nothing, since that loader fails without
            // looking at an item.
            Put("Save0", Coins(7));
        }
        int calls = 0;
        // The routine runs to its end inside StartCoroutine, with the fault still active. That is
        // why the faults can be cleared directly afterwards, and why the returned handle is no
        // longer valid.
        auto routine = holder->StartCoroutine(manager.LoadRoutine([&] { ++calls; }));
        faults_->ClearFaults();
        EXPECT_FALSE(routine.IsValid());  // done when the start returns
        // One more frame gives a second callback the chance to show up; the count must still be
        // exactly 1.
        Step();
        EXPECT_EQ(calls, 1) << log_->Dump();
        EXPECT_EQ(game_.coins, c.coinsSeen);
        for (const auto& [type, text] : c.logged)
            EXPECT_TRUE(log_->Contains(type, text)) << text << "\n" << log_->Dump();
        if (c.logged.size() == 2) {  // inner failure before the failure itself
            const auto& e = log_->entries();
            auto inner = std::find_if(e.begin(), e.end(), [](const auto& x) {
                return x.message.find("inner:") != std::string::npos;
            });
            auto outer = std::find_if(e.begin(), e.end(), [](const auto& x) {
                return x.message.find("outer:") != std::string::npos;
            });
            // If the inner message were missing, its iterator would be the end of the log and this
            // comparison would fail. A missing outer message is caught by the Contains checks
            // above.
            EXPECT_LT(inner, outer);
        }
        if (c.fault) {
            // Nothing is lost: the recovery item is still there for the next load.
            EXPECT_EQ(StoredCoins("Save0-Recovery"), 5);
            game_ = Game{};
            EXPECT_TRUE(manager.Load());
            EXPECT_EQ(game_.coins, 5);
        }
        engine::Object::DestroyImmediate(go.get());
    }
}

TEST_F(SaveFilesTest, SaveRoutineSavesThenCallsBack) {
    auto go = engine::GameObject::Create("save holder");
    auto holder = go->AddComponent<Holder>();
    ConvertibleSaveManager manager(holder.get());
    manager.AddSaveLoadStrategy(std::make_shared<Saver<0>>(&game_),
                                std::make_shared<Loader<0>>(&game_));
    game_.coins = 12;
    // The callback reads the disk itself, so the value tells what was stored at that moment. It
    // stays -1 if the callback does not run before the start returns.
    int seenOnCallback = -1;
    holder->StartCoroutine(manager.SaveRoutine([&] { seenOnCallback = StoredCoins("Save0"); }));
    EXPECT_EQ(seenOnCallback, 12);  // written before the callback ran
    EXPECT_TRUE(log_->Contains(LogType::Info, "Succeed in saving game successfully version 0"));
}

// SaveAsync writes before it returns, while LoadAsync leaves the game at 0 and logs a warning. The
// three frames give a delayed callback time to arrive, so a count of 0 means that neither form
// calls back.
TEST_F(SaveFilesTest, AsyncFormsSaveAtOnceAndNeverCallBack) {
    auto& m = Manager();
    game_.coins = 8;
    int calls = 0;
    m.SaveAsync([&] { ++calls; });
    EXPECT_EQ(StoredCoins("Save0"), 8);
    game_ = Game{};
    m.LoadAsync([&] { ++calls; });
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(game_.coins, 0);  // LoadAsync did not load
    EXPECT_TRUE(log_->Contains(LogType::Warning, "LoadAsync does not load"));
}

// The whole code decides. 0x80070005 shares its upper half with the two codes that count as a full
// disk and is still refused, so a check of the prefix alone would not pass.
TEST(DiskUtilTest, FullDiskCodes) {
    const struct {
        std::uint32_t code;
        bool full;
    } cases[] = {{0x80070070u, true}, {0x80070027u, true}, {0x80070005u, false}, {0u, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Rook::Utils::DiskUtil::IsDiskFull(st::IOException(c.code, 0, "m", "t")), c.full)
            << std::hex << c.code;
    // An exception of another type carries no such code and counts as "not full" instead of
    // causing an error.
    EXPECT_FALSE(Rook::Utils::DiskUtil::IsDiskFull(std::runtime_error("x")));
}

}  // namespace
