// The save-game storage under injected file faults: whatever step fails, a save, copy or move
// leaves the items exactly as they were and no temporary file behind, and the failure arrives as
// an IOException with the right code (full disk included). A copy is a hard link; where the
// folder cannot link it is written like a save, and both paths are failed step by step.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/FaultyFileLayer.h"
#include "engine/storage/Storage.h"

namespace {

namespace fs = std::filesystem;
namespace st = engine::storage;
using st::FileOp;
using st::Storage;
using st::StorageOp;
using Fault = st::FaultyFileLayer::Fault;

// mkdtemp replaces the six X characters in place, so it needs a writable string of our own, and
// the changed string is the path returned. A failure throws, so that no test goes on with a folder
// that does not exist.
std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "trickbox-faults-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Each test gets its own folder and its own FaultyFileLayer, through which Storage makes its file
// calls. PutRaw and Files use the standard streams directly, so setting up and checking a test is
// neither recorded nor hit by a fault.
class StorageFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = MakeTempDir();
        settings_.folder = root_ + "/saves";
        fs::create_directories(settings_.folder);
        // Shared between the fixture and the scope that installs it: the tests add faults and read
        // calls through this pointer while Storage is using the same layer.
        faults_ = std::make_shared<st::FaultyFileLayer>();
        use_ = std::make_unique<st::ScopedFileLayer>(faults_);
        // The first use of a folder sweeps it; the tests count the calls that come after.
        (void)Storage::List(settings_);
        faults_->ClearCalls();
    }
    void TearDown() override {
        // Ending the scope first takes the layer out of use before the folder it worked on is
        // deleted.
        use_.reset();
        fs::remove_all(root_);
    }

    // The folder must exist already, as a stream does not create one. Binary mode keeps the bytes
    // exactly as given, so they compare equal later.
    void PutRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(settings_.folder + "/" + name, std::ios::binary) << bytes;
    }
    // Every file in the folder (hidden ones too) with its content.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        if (!fs::exists(settings_.folder))
            return out;
        for (const auto& e : fs::directory_iterator(settings_.folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            out[e.path().filename().string()] = ss.str();
        }
        return out;
    }

    std::string root_;
    st::Settings settings_;
    std::shared_ptr<st::FaultyFileLayer> faults_;
    std::unique_ptr<st::ScopedFileLayer> use_;
};

// 25 bytes long, so a copy cut after 3 bytes is really cut.
const std::string kGood = "{\"level\":12,\"brains\":450}";
// Over 300 bytes, longer than the furthest cut used on a save, 100 bytes. If the text were shorter
// than the cut, nothing would be lost and the case would prove nothing.
const std::string kNew =
    "{\"level\":13,\"brains\":525,\"padding\":\"" + std::string(300, 'x') + "\"}";

// One failure to provoke and how it must be reported: the storage's own result code, the errno
// behind it, and the file step named in the trace. For instance EDQUOT on a write gives
// kHandleDiskFull, EDQUOT and "write".
struct WriteCase {
    const char* name;
    StorageOp op;  // Save over Save0, Save of a new item, Copy Save0 -> Save0-Recovery, Move
    Fault fault;
    std::uint32_t code;
    int errorNumber;
    const char* step;  // the file operation named in the trace
    // A copy only: the link is refused first (EXDEV), so the copy is written like a save.
    bool copyByWriting = false;
};

class StorageWriteFaults : public StorageFaults, public ::testing::WithParamInterface<WriteCase> {};

// Takes a snapshot of the folder, runs one operation with a fault in its way, and compares the
// folder with the snapshot. Then it clears the fault and runs the operation again, which shows
// that the failure left nothing behind that blocks a later try.
TEST_P(StorageWriteFaults, LeaveTheItemsAsTheyWereAndReportTheCode) {
    const WriteCase& c = GetParam();
    PutRaw("Save0", kGood);
    // A move needs a source of its own, and its target, Save1, must not exist.
    if (c.op == StorageOp::Move)
        PutRaw("Save0-new", kNew);
    const auto before = Files();
    if (c.copyByWriting) {
        // Added before the fault of the case. The refused link sends Copy over to reading and
        // writing, where the second fault is waiting.
        Fault crossDevice;
        crossDevice.op = FileOp::Link;
        crossDevice.during = StorageOp::Copy;
        crossDevice.error = EXDEV;
        faults_->Add(crossDevice);
    }
    faults_->Add(c.fault);

    // The exception is copied out so that the checks run after the try block. A run without a
    // failure is then caught by the assertion below, before the empty optional is used.
    std::optional<st::IOException> caught;
    try {
        switch (c.op) {
            case StorageOp::Save:
                Storage::SaveText("Save0", kNew, settings_);
                break;
            case StorageOp::Copy:
                Storage::Copy("Save0", "Save0-Recovery", settings_);
                break;
            case StorageOp::Move:
                Storage::Move("Save0-new", "Save1", settings_);
                break;
            default:
                Storage::SaveText("Save1", kNew, settings_);
                break;  // a new item
        }
    } catch (const st::IOException& e) {
        caught = e;
    }
    ASSERT_TRUE(caught.has_value()) << "no failure; calls: " << faults_->calls().size();
    // Each fault fires once. In a case such as CopyWriteFullDisk the count is two: the refused
    // link and then the failed write.
    EXPECT_EQ(faults_->injected(), c.copyByWriting ? 2u : 1u);
    EXPECT_EQ(caught->code(), c.code) << caught->message();
    EXPECT_EQ(caught->errorNumber(), c.errorNumber);
    // Both ways of running out of room count as a full disk, the device's (ENOSPC) and the user's
    // quota (EDQUOT).
    EXPECT_EQ(caught->diskFull(),
              c.code == st::result::kDiskFull || c.code == st::result::kHandleDiskFull);
    // The "at " before the name and the bracket after it make this match a whole step: "write" is
    // not found in "at open-write(".
    EXPECT_NE(caught->trace().find(std::string("at ") + c.step + "("), std::string::npos)
        << caught->trace();
    EXPECT_NE(caught->trace().find("at Storage."), std::string::npos) << caught->trace();
    // Nothing changed: the good item is intact, nothing new appeared, no temporary file.
    EXPECT_EQ(Files(), before);

    // The same operation goes through once the fault is gone.
    faults_->ClearFaults();
    // Only the failed operation's own targets are used again, so this also relies on the first try
    // not having created Save0-Recovery or Save1.
    switch (c.op) {
        case StorageOp::Save:
            Storage::SaveText("Save0", kNew, settings_);
            EXPECT_EQ(Storage::LoadText("Save0", settings_), kNew);
            break;
        case StorageOp::Copy:
            // The refusal of the link was cleared along with the other fault, so here a
            // copyByWriting case may be copied by a link.
            Storage::Copy("Save0", "Save0-Recovery", settings_);
            EXPECT_EQ(Storage::LoadText("Save0-Recovery", settings_), kGood);
            break;
        case StorageOp::Move:
            Storage::Move("Save0-new", "Save1", settings_);
            EXPECT_EQ(Storage::LoadText("Save1", settings_), kNew);
            break;
        default:
            Storage::SaveText("Save1", kNew, settings_);
            EXPECT_EQ(Storage::LoadText("Save1", settings_), kNew);
            break;
    }
}

// Sets only the file step and its errno. The other fields keep their defaults, so the fault is not
// tied to one storage operation or item and hits the first matching call, once.
Fault At(FileOp op, int error) {
    Fault f;
    f.op = op;
    f.error = error;
    return f;
}
// Lets a write store only the first bytes, up to the given count. When not silent, the write then
// fails with the given error. When silent, it claims success and the size check finds the loss, so
// the case expects EIO from "stat" and the error given here does not show.
Fault Truncated(std::size_t at, bool silent, int error = ENOSPC) {
    Fault f = At(FileOp::Write, error);
    f.truncateAt = at;
    f.silent = silent;
    return f;
}

using R = std::uint32_t;
namespace r = st::result;

// The name of each row becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores. An errno without a closer match gets the general code, as EXDEV on a
// rename gives kIOError.
INSTANTIATE_TEST_SUITE_P(
    Storage, StorageWriteFaults,
    ::testing::Values(
        // Saving over an existing item.
        WriteCase{"SaveOpenFullDisk", StorageOp::Save, At(FileOp::OpenWrite, ENOSPC), r::kDiskFull,
                  ENOSPC, "open-write"},
        WriteCase{"SaveWriteFullDisk", StorageOp::Save, At(FileOp::Write, ENOSPC), r::kDiskFull,
                  ENOSPC, "write"},
        WriteCase{"SaveWriteQuota", StorageOp::Save, At(FileOp::Write, EDQUOT), r::kHandleDiskFull,
                  EDQUOT, "write"},
        WriteCase{"SaveWriteDeviceError", StorageOp::Save, At(FileOp::Write, EIO), r::kDeviceError,
                  EIO, "write"},
        WriteCase{"SaveSyncFails", StorageOp::Save, At(FileOp::Sync, EIO), r::kDeviceError, EIO,
                  "sync"},
        WriteCase{"SaveSyncFullDisk", StorageOp::Save, At(FileOp::Sync, ENOSPC), r::kDiskFull,
                  ENOSPC, "sync"},
        WriteCase{"SaveSizeCheckFails", StorageOp::Save, At(FileOp::Stat, EIO), r::kDeviceError,
                  EIO, "stat"},
        WriteCase{"SaveCloseFails", StorageOp::Save, At(FileOp::Close, EDQUOT), r::kHandleDiskFull,
                  EDQUOT, "close"},
        WriteCase{"SaveRenameRefused", StorageOp::Save, At(FileOp::Rename, EACCES),
                  r::kAccessDenied, EACCES, "rename"},
        WriteCase{"SaveReadOnlyDisk", StorageOp::Save, At(FileOp::OpenWrite, EROFS),
                  r::kWriteProtected, EROFS, "open-write"},
        // A write cut short: the disk fills up part-way, or a device says all went when not.
        WriteCase{"SaveTruncatedAt0", StorageOp::Save, Truncated(0, false), r::kDiskFull, ENOSPC,
                  "write"},
        WriteCase{"SaveTruncatedAt10", StorageOp::Save, Truncated(10, false), r::kDiskFull, ENOSPC,
                  "write"},
        WriteCase{"SaveTruncatedQuota", StorageOp::Save, Truncated(100, false, EDQUOT),
                  r::kHandleDiskFull, EDQUOT, "write"},
        WriteCase{"SaveSilentlyTruncated", StorageOp::Save, Truncated(10, true), r::kDeviceError,
                  EIO, "stat"},
        // A new item: nothing may appear.
        WriteCase{"NewItemWriteFullDisk", StorageOp::None, At(FileOp::Write, ENOSPC), r::kDiskFull,
                  ENOSPC, "write"},
        WriteCase{"NewItemTruncated", StorageOp::None, Truncated(5, false), r::kDiskFull, ENOSPC,
                  "write"},
        WriteCase{"NewItemRenameFails", StorageOp::None, At(FileOp::Rename, EIO), r::kDeviceError,
                  EIO, "rename"},
        // Copying by a link: the new name is there or not there at all, and an error that is
        // not about linking as such (a full disk) is reported, not worked around by writing.
        WriteCase{"CopyLinkFullDisk", StorageOp::Copy, At(FileOp::Link, ENOSPC), r::kDiskFull,
                  ENOSPC, "link"},
        WriteCase{"CopyLinkQuota", StorageOp::Copy, At(FileOp::Link, EDQUOT), r::kHandleDiskFull,
                  EDQUOT, "link"},
        WriteCase{"CopyLinkRefused", StorageOp::Copy, At(FileOp::Link, EACCES), r::kAccessDenied,
                  EACCES, "link"},
        WriteCase{"CopyLinkDeviceError", StorageOp::Copy, At(FileOp::Link, EIO), r::kDeviceError,
                  EIO, "link"},
        // Copying by writing, where the folder cannot link: the copy is all there or not at all.
        WriteCase{"CopyReadFails", StorageOp::Copy, At(FileOp::Read, EIO), r::kDeviceError, EIO,
                  "read", true},
        WriteCase{"CopyOpenSourceRefused", StorageOp::Copy, At(FileOp::OpenRead, EACCES),
                  r::kAccessDenied, EACCES, "open-read", true},
        WriteCase{"CopyTargetCheckFails", StorageOp::Copy, At(FileOp::Stat, EACCES),
                  r::kAccessDenied, EACCES, "stat", true},
        WriteCase{"CopyWriteFullDisk", StorageOp::Copy, At(FileOp::Write, ENOSPC), r::kDiskFull,
                  ENOSPC, "write", true},
        WriteCase{"CopyWriteQuota", StorageOp::Copy, At(FileOp::Write, EDQUOT), r::kHandleDiskFull,
                  EDQUOT, "write", true},
        WriteCase{"CopyTruncated", StorageOp::Copy, Truncated(3, false), r::kDiskFull, ENOSPC,
                  "write", true},
        WriteCase{"CopySilentlyTruncated", StorageOp::Copy, Truncated(3, true), r::kDeviceError,
                  EIO, "stat", true},
        WriteCase{"CopySyncFails", StorageOp::Copy, At(FileOp::Sync, EIO), r::kDeviceError, EIO,
                  "sync", true},
        WriteCase{"CopyRenameFails", StorageOp::Copy, At(FileOp::Rename, ENOSPC), r::kDiskFull,
                  ENOSPC, "rename", true},
        // Moving: one rename, which either happens or does not.
        WriteCase{"MoveSourceCheckFails", StorageOp::Move, At(FileOp::Stat, EIO), r::kDeviceError,
                  EIO, "stat"},
        WriteCase{"MoveRenameFails", StorageOp::Move, At(FileOp::Rename, EBUSY), r::kBusy, EBUSY,
                  "rename"},
        WriteCase{"MoveRenameOddError", StorageOp::Move, At(FileOp::Rename, EXDEV), r::kIOError,
                  EXDEV, "rename"}),
    [](const auto& info) { return std::string(info.param.name); });

// The order is what protects the item: the data is flushed and its size checked while the old item
// is still in place, and only the last step, the rename, puts the new content under the item's
// name.
TEST_F(StorageFaults, ASaveWritesOnlyTheTemporaryFileAndSyncsItBeforeTheRename) {
    PutRaw("Save0", kGood);
    Storage::SaveText("Save0", kNew, settings_);
    std::vector<FileOp> ops;
    std::string temp;
    for (const auto& call : faults_->calls()) {
        EXPECT_EQ(call.during, StorageOp::Save);
        // Calls are recorded under the item being saved, even where the path is that of the
        // temporary file.
        EXPECT_EQ(call.item, "Save0");
        EXPECT_EQ(call.result, 0);
        ops.push_back(call.op);
        // The open comes first, so the path is known by the time the checks below compare against
        // it. For a rename the recorded path is the source.
        if (call.op == FileOp::OpenWrite)
            temp = call.path;
        if (call.op == FileOp::Write || call.op == FileOp::Sync || call.op == FileOp::Rename) {
            EXPECT_EQ(call.path, temp) << "only the temporary file is written";
        }
    }
    EXPECT_EQ(ops, (std::vector<FileOp>{FileOp::OpenWrite, FileOp::Write, FileOp::Sync,
                                        FileOp::Stat, FileOp::Close, FileOp::Rename}));
    // A rename works only within one file system, so the temporary file has to lie in the same
    // folder as the item.
    EXPECT_EQ(fs::path(temp).parent_path(), fs::path(settings_.folder));
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(fs::path(temp).filename().string().rfind(".tmp-", 0), 0u);
    EXPECT_EQ(Storage::LoadText("Save0", settings_), kNew);
}

TEST_F(StorageFaults, ACopyIsASecondNameThatStaysAsItWasTaken) {
    PutRaw("Save0", kGood);
    const std::string item = settings_.folder + "/Save0";
    const std::string copy = settings_.folder + "/Save0-Recovery";
    Storage::Copy("Save0", "Save0-Recovery", settings_);
    // One link: no data written, nothing flushed.
    ASSERT_EQ(faults_->calls().size(), 1u);
    const auto call = faults_->calls().front();
    EXPECT_EQ(call.op, FileOp::Link);
    EXPECT_EQ(call.path, item);
    EXPECT_EQ(call.result, 0);
    // True when both names lead to the same file on disk, which is how a link is told from a copy
    // of the bytes.
    EXPECT_TRUE(fs::equivalent(item, copy));
    EXPECT_EQ(Storage::LoadText("Save0-Recovery", settings_), kGood);

    // Saving over the item gives it a new file; the copy keeps the old content.
    Storage::SaveText("Save0", kNew, settings_);
    // The save renames a new file over "Save0", so that name now leads elsewhere while the copy
    // still holds the old file. Writing into the item in place would change both names at once.
    EXPECT_FALSE(fs::equivalent(item, copy));
    EXPECT_EQ(Storage::LoadText("Save0", settings_), kNew);
    EXPECT_EQ(Storage::LoadText("Save0-Recovery", settings_), kGood);

    // Deleting either name leaves the other whole.
    Storage::Copy("Save0-Recovery", "Save0-backup", settings_);
    // Deleting takes away one name. The content stays on disk as long as another link to it
    // exists, here "Save0-backup".
    Storage::Delete("Save0-Recovery", settings_);
    EXPECT_EQ(Storage::LoadText("Save0-backup", settings_), kGood);
    Storage::Copy("Save0", "Save1", settings_);
    Storage::Delete("Save1", settings_);
    EXPECT_EQ(Storage::LoadText("Save0", settings_), kNew);
    EXPECT_EQ(Storage::List(settings_), (std::vector<std::string>{"Save0", "Save0-backup"}));
}

TEST_F(StorageFaults, WhereTheFolderCannotLinkACopyIsWrittenLikeASave) {
    PutRaw("Save0", kGood);
    PutRaw("Save0-backup", kNew);
    const std::string item = settings_.folder + "/Save0";
    // With these errors Copy falls back to writing. Others, such as ENOSPC or EACCES, are reported
    // as they are and start no second way.
    for (int error : {EXDEV, EPERM, ENOTSUP, EMLINK, ENOSYS}) {
        SCOPED_TRACE(error);
        // Removes the copy made in the pass before, as a copy never goes onto an existing item. In
        // the first pass there is none, so Delete has to accept a missing item.
        Storage::Delete("Save0-Recovery", settings_);
        faults_->ClearFaults();
        faults_->ClearCalls();
        Fault refused = At(FileOp::Link, error);
        // Zero means every matching call and not just one. This pass copies more than once, and
        // each of those links has to be refused.
        refused.times = 0;
        faults_->Add(refused);

        Storage::Copy("Save0", "Save0-Recovery", settings_);
        EXPECT_EQ(Storage::LoadText("Save0-Recovery", settings_), kGood);
        // Two separate files with the same content: the bytes were written and not linked.
        EXPECT_FALSE(fs::equivalent(item, settings_.folder + "/Save0-Recovery"));
        // Counted before the further copies below, so the one flush and the one rename belong to
        // this copy.
        EXPECT_EQ(faults_->Count(FileOp::Sync, StorageOp::Copy), 1u);
        EXPECT_EQ(faults_->Count(FileOp::Rename, StorageOp::Copy), 1u);

        // The written copy keeps the rules of a copy: never onto an item, nothing of a missing one.
        try {
            Storage::Copy("Save0", "Save0-backup", settings_);
            ADD_FAILURE() << "no failure";
        } catch (const st::IOException& e) {
            EXPECT_EQ(e.code(), st::result::kFileExists);
        }
        // A missing source is not an error, and the list below shows that no "Save8" came of it.
        EXPECT_NO_THROW(Storage::Copy("Save7", "Save8", settings_));
        EXPECT_EQ(Storage::LoadText("Save0-backup", settings_), kNew);
        EXPECT_EQ(Storage::List(settings_),
                  (std::vector<std::string>{"Save0", "Save0-Recovery", "Save0-backup"}));
        // Looks at the real folder instead of the item list, because Files also returns names that
        // start with a dot.
        for (const auto& [name, _] : Files())
            EXPECT_NE(name[0], '.') << "temporary file left: " << name;
    }
}

TEST_F(StorageFaults, TheFolderIsMadeOnTheFirstWriteAndAFailureThereLeavesNothing) {
    // Neither level of this path exists yet, so the first save has to create both.
    settings_.folder = root_ + "/fresh/saves";
    faults_->Add(At(FileOp::MakeFolder, EACCES));
    try {
        Storage::SaveText("Save0", kNew, settings_);
        FAIL();
    } catch (const st::IOException& e) {
        EXPECT_EQ(e.code(), st::result::kAccessDenied);
        EXPECT_NE(e.trace().find("at make-folder(\"" + settings_.folder + "\")"), std::string::npos)
            << e.trace();
    }
    // Checks the upper level too: a failure half way must not leave an empty "fresh" behind.
    EXPECT_FALSE(fs::exists(root_ + "/fresh"));
    // The fault has been used up by the first save, so the same call now creates the folder and
    // goes through without clearing anything.
    Storage::SaveText("Save0", kNew, settings_);
    EXPECT_EQ(Storage::LoadText("Save0", settings_), kNew);
}

TEST_F(StorageFaults, FaultsCountTheNthMatchingCallAndCanStay) {
    // The second save's write fails; the first and third go through.
    Fault second = At(FileOp::Write, ENOSPC);
    second.during = StorageOp::Save;
    // Counts matching calls from one. Each save here makes one write, so the second write is the
    // second save.
    second.nth = 2;
    faults_->Add(second);
    Storage::SaveText("A", "1", settings_);
    EXPECT_THROW(Storage::SaveText("A", "2", settings_), st::IOException);
    Storage::SaveText("A", "3", settings_);
    EXPECT_EQ(Storage::LoadText("A", settings_), "3");

    // A disk that stays full: every write from the first on.
    faults_->ClearFaults();
    Fault full = At(FileOp::Write, ENOSPC);
    // Zero keeps the fault in place for good, so all three saves below fail.
    full.times = 0;
    faults_->Add(full);
    for (int i = 0; i < 3; ++i)
        EXPECT_THROW(Storage::SaveText("A", "4", settings_), st::IOException);
    EXPECT_EQ(Storage::LoadText("A", settings_), "3");  // reads still work
    // One failure from the first part and three from the loop. ClearFaults removes the faults but
    // does not reset this count.
    EXPECT_EQ(faults_->injected(), 4u);
}

TEST_F(StorageFaults, FaultsCanBeAimedAtOneOperationAndItsItems) {
    PutRaw("Save0", kGood);
    // Only the link of a copy to "Save0-Recovery": the save and the copy to "Save0-backup" pass.
    Fault f = At(FileOp::Link, ENOSPC);
    // A fault with several fields set hits only a call that matches all of them. The save makes no
    // link, and the copy to "Save0-backup" differs in its target, so both pass.
    f.during = StorageOp::Copy;
    f.item = "Save0";
    f.target = "Save0-Recovery";
    faults_->Add(f);
    Storage::SaveText("Save0", kNew, settings_);
    Storage::Copy("Save0", "Save0-backup", settings_);
    EXPECT_THROW(Storage::Copy("Save0", "Save0-Recovery", settings_), st::IOException);
    EXPECT_EQ(Storage::List(settings_), (std::vector<std::string>{"Save0", "Save0-backup"}));
    // The link that failed is counted along with the one that went through.
    EXPECT_EQ(faults_->Count(FileOp::Link, StorageOp::Copy), 2u);
    // A full disk says nothing about whether the folder can link, so the failed copy must not be
    // tried again by writing.
    EXPECT_EQ(faults_->Count(FileOp::Write, StorageOp::Copy), 0u);
}

// Each way of reading, listing or deleting has one file step failed under it. A failed check must
// not pass for an answer: Exists throws when stat is refused instead of returning false.
TEST_F(StorageFaults, ReadingFailuresArriveAsIOExceptions) {
    PutRaw("Save0", kGood);
    struct Case {
        const char* name;
        Fault fault;
        // Runs the call under test only when the loop invokes it, after the fault has been added.
        // It captures the fixture by reference, which is fine because it is used only within this
        // test.
        std::function<void()> run;
        std::uint32_t code;
    };
    const std::vector<Case> cases = {
        {"exists", At(FileOp::Stat, EACCES), [&] { Storage::Exists("Save0", settings_); },
         st::result::kAccessDenied},
        {"load open", At(FileOp::OpenRead, EMFILE), [&] { Storage::LoadText("Save0", settings_); },
         st::result::kTooManyOpenFiles},
        {"load read", At(FileOp::Read, EIO), [&] { Storage::LoadText("Save0", settings_); },
         st::result::kDeviceError},
        {"stream read", At(FileOp::Read, EIO),
         [&] {
             // Opening works here, since only the read is failed. The error comes out of
             // ReadToEnd, so a caller has to expect it from the stream as well as from the open.
             auto s = Storage::OpenRead("Save0", settings_);
             s.ReadToEnd();
         },
         st::result::kDeviceError},
        {"list", At(FileOp::List, EIO), [&] { Storage::List(settings_); },
         st::result::kDeviceError},
        {"delete", At(FileOp::Remove, EACCES), [&] { Storage::Delete("Save0", settings_); },
         st::result::kAccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before may have left, so a failure can come only from this case's
        // own fault.
        faults_->ClearFaults();
        faults_->Add(c.fault);
        try {
            c.run();
            ADD_FAILURE() << "no failure";
        } catch (const st::IOException& e) {
            EXPECT_EQ(e.code(), c.code) << e.message();
            EXPECT_FALSE(e.message().empty());
        }
    }
    faults_->ClearFaults();
    EXPECT_EQ(Storage::LoadText("Save0", settings_), kGood);  // the item survived the delete
}

}  // namespace
