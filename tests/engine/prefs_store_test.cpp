// The preference store: typed values, a round trip across a restart, atomic saves and the
// corrupt-file path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/device/Prefs.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("trickbox-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name behind.
        fs::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
        // Drops what is held in memory, so that the first access reads from the new folder.
        Prefs::Reset();
    }
    void TearDown() override {
        Prefs::Reset();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // Writes the text as it is, past the store, so that a test can plant damaged files. The stream
    // is a temporary that closes at the end of its statement, so the file is complete on return.
    void Write(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.json") << text;
    }
    // Returns the whole content, or an empty text if the file cannot be opened.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
};

TEST_F(PrefsTest, ValuesSurviveARestartAfterSave) {
    Prefs::SetInt("isAppRated", 1);
    Prefs::SetFloat("ad_cooldown", 0.1f);
    Prefs::SetString("level_rate", "5,15,25");
    Prefs::SetString("gone", "x");
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());
    // A finished save leaves no temporary file beside the real one.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));

    Prefs::Reset();  // a restart
    EXPECT_TRUE(Prefs::HasKey("isAppRated"));
    EXPECT_EQ(Prefs::GetInt("isAppRated"), 1);
    // Compared exactly: the float must come back from the text of the file with no rounding.
    EXPECT_EQ(Prefs::GetFloat("ad_cooldown"), 0.1f);
    EXPECT_EQ(Prefs::GetString("level_rate"), "5,15,25");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
}

TEST_F(PrefsTest, AValueOfAnotherTypeReadsAsTheDefault) {
    Prefs::SetInt("n", 3);
    Prefs::SetString("s", "text");
    // Types are not converted: the int 3 read as a float gives the default 2.5, not 3.
    EXPECT_EQ(Prefs::GetFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("n", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    // The float replaces the int under the same key, so afterwards GetInt finds nothing of its
    // type and returns the default.
    Prefs::SetFloat("n", 1.f);  // a key changes type when set again
    EXPECT_EQ(Prefs::GetFloat("n"), 1.f);
    EXPECT_EQ(Prefs::GetInt("n", 0), 0);
}

TEST_F(PrefsTest, UnsavedChangesAreGoneAfterARestart) {
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("a", 2);
    // Deleting everything also happens only in memory, so the restart brings back the saved 1
    // rather than the 2 or an empty store.
    Prefs::DeleteAll();
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// The name becomes part of the test's name, the text is the content of the file, and the error is
// what the log must say after the file's path.
struct Corrupt {
    const char* name;
    const char* text;
    const char* error;
};

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<Corrupt> {};

TEST_P(PrefsCorruptTest, IsKeptAsideAndTheStoreStartsEmpty) {
    Write(GetParam().text);
    // The first access loads the file, so this line is what triggers the error and the move
    // checked below.
    EXPECT_FALSE(Prefs::HasKey("a"));
    ASSERT_EQ(log_->Count(LogType::Error), 1u) << log_->Dump();
    EXPECT_TRUE(log_->Contains((dir / "prefs.json").string() + ": " + GetParam().error))
        << log_->Dump();
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    // The damaged content is kept unchanged, so nothing the user had is lost.
    EXPECT_EQ(Read(dir / "prefs.json.corrupt"), GetParam().text);

    // The store works on: a save writes a fresh file.
    Prefs::SetInt("a", 4);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("a"), 4);
    // Still the one error from the first load: the file just saved was read back without
    // complaint.
    EXPECT_EQ(log_->Count(LogType::Error), 1u);
}

// The errors name the place in the file as a path from the root $. The value 1e999 is too large
// for a double, so the parser itself refuses it and the error is the one for bad syntax.
// 4294967296 is 2 to the power of 32, valid JSON but beyond a 32-bit int. The last argument builds
// the test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsCorruptTest,
    ::testing::Values(Corrupt{"Syntax", "{\"entries\": {", "$: expected valid JSON"},
                      Corrupt{"NumberOverflow", R"({"entries": {"a": {"float": 1e999}}})",
                              "$: expected valid JSON"},
                      Corrupt{"NotAnObject", "[]", "$: expected a preferences object"},
                      Corrupt{"NoEntries", "{\"version\": 1}", "$: expected a member \"entries\""},
                      Corrupt{"IntAsText", R"({"entries": {"a": {"int": "1"}}})",
                              "$.entries.a.int: expected a 32-bit integer, found the text \"1\""},
                      Corrupt{"IntTooBig", R"({"entries": {"a": {"int": 4294967296}}})",
                              "$.entries.a.int: expected a 32-bit integer"},
                      Corrupt{"TwoTypes", R"({"entries": {"a": {"int": 1, "float": 2}}})",
                              "$.entries.a: expected one of {\"int\": n}"},
                      Corrupt{"UnknownType", R"({"entries": {"a": {"bool": true}}})",
                              "$.entries.a.bool: expected one of the members int, float, string"},
                      Corrupt{"FutureVersion", R"({"version": 2, "entries": {}})",
                              "$.version: expected version 1, found the number 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read is an I/O error, not a corrupt file: it stays where it is, as it
// is, and no save writes over it.
TEST_F(PrefsTest, AFileThatCannotBeReadStaysWhereItIs) {
    const struct {
        const char* name;
        bool folder;  // a folder in the file's place; else a file nobody may read
    } cases[] = {{"a folder in its place", true}, {"access refused", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.folder && ::geteuid() == 0)
            continue;  // the superuser reads every file
        // Both cases share one test and one folder, so the files, the log and the store are all
        // cleared before each.
        fs::remove_all(dir);
        log_->Clear();
        Prefs::Reset();
        if (c.folder) {
            fs::create_directories(dir / "prefs.json");
        } else {
            Write(R"({"version": 1, "entries": {"a": {"int": 3}}})");
            fs::permissions(dir / "prefs.json", fs::perms::none);
        }
        EXPECT_FALSE(Prefs::HasKey("a"));
        EXPECT_TRUE(log_->Contains(LogType::Error, "prefs.json: cannot be read")) << log_->Dump();
        // An unreadable file must not be reported as damaged, nor moved aside as such.
        EXPECT_FALSE(log_->Contains("expected valid JSON"));
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
        Prefs::SetInt("a", 9);
        // Setting a value still works in memory, but Save refuses, because writing would replace
        // content that was never read.
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(fs::is_directory(dir / "prefs.json"), c.folder);
        if (!c.folder) {
            // The right to read is given back so that the content can be compared with what was
            // planted.
            fs::permissions(dir / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(Read(dir / "prefs.json"), R"({"version": 1, "entries": {"a": {"int": 3}}})");
        }
    }
}

// Each corrupt file is kept aside under its own name: a later one never overwrites an earlier.
TEST_F(PrefsTest, EveryCorruptFileIsKeptAside) {
    for (const char* text : {"{first", "{second", "{third"}) {
        Write(text);
        // Makes the next access load the file just written. That load moves it aside, which frees
        // the name prefs.json for the next round.
        Prefs::Reset();
        EXPECT_FALSE(Prefs::HasKey("a"));
    }
    EXPECT_EQ(Read(dir / "prefs.json.corrupt"), "{first");
    // The first copy has no number, and later ones count up from 1.
    EXPECT_EQ(Read(dir / "prefs.json.corrupt.1"), "{second");
    EXPECT_EQ(Read(dir / "prefs.json.corrupt.2"), "{third");
}

TEST_F(PrefsTest, TheFileIsReadableJson) {
    Prefs::SetInt("isAppRated", 1);
    Prefs::SetFloat("f", 0.1f);
    ASSERT_TRUE(Prefs::Save());
    auto doc = nlohmann::json::parse(Read(dir / "prefs.json"));
    EXPECT_EQ(doc["entries"]["isAppRated"]["int"], 1);
    // Compared with the double 0.1 and not with 0.1f, which is about 0.1000000015 as a double. The
    // file must hold the short decimal that a reader expects.
    EXPECT_EQ(doc["entries"]["f"]["float"], 0.1);
}

TEST_F(PrefsTest, ANewDataDirectoryIsReadAfresh) {
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    // Placed inside the test's own folder, so TearDown removes it as well.
    fs::path other = dir / "other";
    Application::SetPersistentDataPath(other.string());
    // The change of path alone is enough, with no Reset: the value saved under the old path must
    // not show through.
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::FilePath(), (other / "prefs.json").string());
}

}  // namespace
