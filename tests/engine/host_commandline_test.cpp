// The executable's options: accepted forms and usage errors; where the content is found.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/host/CommandLine.h"
#include "engine/host/ContentRoot.h"

using engine::host::FindContentRoot;
using engine::host::ParseCommandLine;
namespace fs = std::filesystem;

namespace {

// Checks the parser and the content search by their returned values alone: both report a problem
// as text in `error`, and the tests compare that text exactly. Accepted options are read back from
// the parsed result, while refused command lines sit in a table of arguments and expected
// messages. The content search runs against a temporary directory tree that ContentRootTest builds
// before each of its tests and removes afterwards.
TEST(CommandLineTest, AcceptsEveryOption) {
    // The list starts with an option: the program's own name is not part of what the parser takes.
    auto r = ParseCommandLine({"--headless", "--frames", "30", "--dt", "0.02", "--data-dir",
                               "/tmp/x", "--debug", "--seed", "7"});
    // Stops the test here on an error, since the option values below would then say nothing
    // useful.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_FLOAT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_TRUE(r.options.debug);
    // The seed is optional; if it was not taken over, the fallback 0 differs from 7 and the check
    // fails.
    EXPECT_EQ(r.options.seed.value_or(0), 7u);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_EQ(ParseCommandLine({"--content", "/opt/game"}).options.content, "/opt/game");
    EXPECT_EQ(ParseCommandLine({"--goto", "map"}).options.tourStop, "map");
    // Parsed apart from --goto above, because the two exclude each other.
    const auto world = ParseCommandLine({"--play-world"}).options;
    EXPECT_TRUE(world.playWorld);
    EXPECT_FALSE(world.playAll);
    const auto all = ParseCommandLine({"--play-all"}).options;
    // --play-all switches on playWorld as well, while --play-world alone leaves playAll off. Code
    // that tests playWorld therefore covers both options.
    EXPECT_TRUE(all.playWorld);
    EXPECT_TRUE(all.playAll);
    // The value does not fit in 32 bits, so it would come back changed if it passed through a
    // narrower integer on the way. The fallback -1 lies outside the accepted range and cannot hide
    // a missing value.
    EXPECT_EQ(ParseCommandLine({"--record", "a.json", "--record-start", "1798675200000"})
                  .options.recordStart.value_or(-1),
              1798675200000LL);
}

class ContentRootTest : public ::testing::Test {
  protected:
    // Lays out the three states a content folder can be in: "good" has a readable catalog.json,
    // "folder" has a directory of that name, and "none" has nothing by that name.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trickbox-content-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so `pattern` must be writable and holds
        // the real path afterwards. The unique name keeps test runs going on at the same time out
        // of each other's files.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* d : {"good", "folder", "none"})
            fs::create_directories(root_ / d);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test looks for it.
        std::ofstream(root_ / "good" / "catalog.json") << "{\"assets\": []}";
        // Makes a directory called catalog.json: the path exists, but it cannot be read as a file.
        fs::create_directories(root_ / "folder" / "catalog.json");
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string At(const char* d) const { return (root_ / d).string(); }
    fs::path root_;
};

// The given folder wins; a catalogue that is there but cannot be read is an error naming it,
// never a reason to fall back to another content folder.
TEST_F(ContentRootTest, AnUnreadableCatalogueIsAnErrorNotAFallBack) {
    // The same folder is judged by how it was named. "none" as the given folder is an error even
    // with a good candidate waiting, but as a candidate it is merely skipped. "folder" is an error
    // either way and ends the search before "good" is reached.
    const struct {
        const char* name;
        std::string given;
        std::vector<std::string> candidates;
        std::string folder;  // empty: an error
        std::string error;
    } cases[] = {
        {"given", At("good"), {At("folder")}, At("good"), ""},
        {"given, a folder in the catalogue's place",
         At("folder"),
         {At("good")},
         "",
         "the content cannot be read: " + At("folder") + "/catalog.json: it is not a file"},
        {"given, no catalogue",
         At("none"),
         {At("good")},
         "",
         "the content cannot be read: " + At("none") + "/catalog.json: there is no such file"},
        {"first candidate with a catalogue", "", {At("none"), At("good")}, At("good"), ""},
        {"a candidate's catalogue that cannot be read stops the search",
         "",
         {At("none"), At("folder"), At("good")},
         "",
         "the content cannot be read: " + At("folder") + "/catalog.json: it is not a file"},
        {"nothing anywhere",
         "",
         {At("none")},
         "",
         "no content folder with a catalog.json found (give one with --content DIR)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindContentRoot(c.given, c.candidates);
        // A missing folder becomes "", so both fields are compared in each case: success must
        // leave the error empty, and failure must leave the folder empty.
        EXPECT_EQ(found.folder.value_or(""), c.folder);
        EXPECT_EQ(found.error, c.error);
    }
}

TEST(CommandLineTest, UsageErrors) {
    // Numbers must be valid to their last character: "12abc" and "1e12" are refused. The start
    // time's upper limit is inclusive, so 253402300800000 is one too many. "nan" needs its own row
    // because comparisons with it are false, so a test for "too small or too large" alone would
    // let it through. An empty directory name counts as a missing one. Conflicts are found
    // whichever option comes first, as the two --goto rows with --demo and --level show.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--frames"}, "--frames needs a number"},
        {{"--frames", "0"}, "--frames: '0' is not a whole number of 1 or more"},
        {{"--frames", "12abc"}, "--frames: '12abc' is not a whole number of 1 or more"},
        {{"--dt", "-1"}, "--dt: '-1' is not a frame length in (0, 1] seconds"},
        {{"--dt", "nan"}, "--dt: 'nan' is not a frame length in (0, 1] seconds"},
        {{"--data-dir"}, "--data-dir needs a directory"},
        {{"--content"}, "--content needs a directory"},
        {{"--content", ""}, "--content needs a directory"},
        {{"--seed", "x"}, "--seed: 'x' is not a whole number"},
        {{"--goto"}, "--goto needs a stop"},
        {{"--goto", "shop"},
         "--goto: 'shop' is none of gameplay, hint, skip, settings, rate, win, play, map, level2, back"},
        {{"--goto", "map", "--demo"}, "--goto plays the game: not with --demo or --level"},
        {{"--level", "L1", "--goto", "win"}, "--goto plays the game: not with --demo or --level"},
        {{"--record"}, "--record needs a file"},
        {{"--record", "a.json", "--replay", "b.json"}, "--record and --replay cannot go together"},
        {{"--record", "a.json", "--record-start"}, "--record-start needs a number of milliseconds"},
        {{"--record", "a.json", "--record-start", "-5"},
         "--record-start: '-5' is not a whole number of milliseconds from 0 to 253402300799999"},
        {{"--record", "a.json", "--record-start", "1e12"},
         "--record-start: '1e12' is not a whole number of milliseconds from 0 to 253402300799999"},
        {{"--record", "a.json", "--record-start", "253402300800000"},
         "--record-start: '253402300800000' is not a whole number of milliseconds from 0 to "
         "253402300799999"},
        {{"--record-start", "0"}, "--record-start needs --record FILE"},
        {{"--record", "a.json", "--demo"},
         "--record and --replay play the game; they cannot go with --demo, --level or "
         "--check-content"},
        {{"--replay", "a.json", "--check-content"},
         "--record and --replay play the game; they cannot go with --demo, --level or "
         "--check-content"},
        {{"--replay", "a.json", "--play-world"},
         "--replay plays the recorded input; it cannot go with --goto or --play-world"},
        {{"--play-all", "--demo"}, "--play-all plays the game: not with --demo, --level or --goto"},
        {{"--level", "L1", "--play-world"},
         "--play-world plays the game: not with --demo, --level or --goto"},
        {{"--replay", "a.json", "--play-all"},
         "--replay plays the recorded input; it cannot go with --goto or --play-world"},
        {{"--replay", "a.json", "--goto", "map"},
         "--replay plays the recorded input; it cannot go with --goto or --play-world"},
        {{"--replay", "a.json", "--window"}, "--replay runs headless; it cannot go with --window"},
        {{"--replay", "a.json", "--frames", "9"},
         "--replay plays the recorded frames; it cannot go with --frames"},
    };
    for (const auto& c : cases) {
        // Labels a failure with the first argument only. Rows share that label, so the expected
        // message tells them apart; the list must not be empty.
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
    }
}

}  // namespace
