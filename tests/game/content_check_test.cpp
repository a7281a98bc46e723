// The content check over a small content folder with faults of each kind (the game's own
// content is checked by running `trickbox --check-content` under CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "game/check/ContentCheck.h"
#include "tests/support/EngineFixture.h"

namespace {

using Game::ContentCheck::Describe;
using Game::ContentCheck::ProblemKind;

// The path comes from __FILE__, so the test does not depend on the working directory but needs the
// source tree at run time.
std::string FixtureDir() {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / "content_check").string();
}

// Mounted content is shared by the whole process, so TearDown resets it; otherwise the faulty
// folder would still be mounted for the tests that follow.
class ContentCheckTest : public trickbox::testing::EngineTest {
  protected:
    void TearDown() override {
        engine::content::Reset();
        EngineTest::TearDown();
    }
    Game::ContentCheck::Report CheckFolder(const std::string& folder) {
        // Whatever was mounted before must go first, as the entry and text id counts below are for
        // this folder alone.
        engine::content::Reset();
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value;
        // after a failed mount the check still runs and the test goes on.
        EXPECT_TRUE(engine::content::Mount(folder)) << log_->Dump();
        return Game::ContentCheck::CheckMountedContent();
    }
};

// Only used for failure messages, to show everything that was reported next to what was looked
// for.
std::string Lines(const Game::ContentCheck::Report& report) {
    std::string out;
    for (const auto& p : report.problems)
        out += Describe(p) + "\n";
    return out;
}

TEST_F(ContentCheckTest, ReportsEachFaultWithItsFileAndPath) {
    const auto report = CheckFolder(FixtureDir());
    struct Expected {
        ProblemKind kind;
        const char* file;
        const char* path;
        const char* words;  // part of the message
    };
    // No two rows share kind, file and path, so one reported problem can match only one row. With
    // each of the twelve rows found, an equal count also rules out extra and repeated reports.
    // Levels[1] of sheet.json appears twice because one address gives two faults: no template "L9"
    // and no text "W_9".
    const std::vector<Expected> expected{
        {ProblemKind::UnknownSprite, "broken.json", "$.root.children[0].components[0].fields.sprite", "Art[moon]"},
        {ProblemKind::UnknownSprite, "broken.json", "$.root.children[1].components[0].fields.sprite", "\"Sun\""},
        {ProblemKind::BrokenReference, "broken.json", "$.root.children[3].components[1].fields.textComponent", "Answer"},
        {ProblemKind::MissingTextId, "broken.json", "$.root.children[2].components[0].fields.hintTextId", "\"Hint_L2\""},
        {ProblemKind::MissingTextId, "broken.json", "$.root.children[3].components[1].fields.id", "\"Question_L2\""},
        {ProblemKind::BrokenReference, "broken.json", "$.root.children[4].components[0].fields.skeletonDataAsset", "\"Kite\""},
        {ProblemKind::Unreadable, "torn.json", "$", "JSON"},
        {ProblemKind::MissingTextId, "hall.json", "$.roots[0].components[1].fields.id", "\"Welcome\""},
        {ProblemKind::MissingTextId, "keys.json", "$.fields.keyWordCategories[0].keywords[1]", "\"ConsumeBrain\""},
        {ProblemKind::BrokenReference, "sheet.json", "$.fields._cachedJsonData.Levels[1].TemplateAddress", "\"L9\""},
        {ProblemKind::MissingTextId, "sheet.json", "$.fields._cachedJsonData.Levels[1].TemplateAddress", "\"W_9\""},
        {ProblemKind::UnknownSprite, "sheet.json", "$.fields._cachedJsonData.Maps[1].BackgroundKey", "\"Art[sea]\""},
    };
    for (const auto& e : expected) {
        // The order of the report does not matter; kind, file and path must be equal, while the
        // message only has to contain the words.
        const bool found = std::any_of(report.problems.begin(), report.problems.end(), [&](const auto& p) {
            return p.kind == e.kind && p.file == e.file && p.path == e.path &&
                   p.message.find(e.words) != std::string::npos;
        });
        EXPECT_TRUE(found) << Game::ContentCheck::KindName(e.kind) << " " << e.file << ": " << e.path
                           << " " << e.words << "\nreported:\n" << Lines(report);
    }
    // Nothing else: the good template, the atlas, the sprite and the sound sheet rows give none.
    EXPECT_EQ(report.problems.size(), expected.size()) << Lines(report);
    // These two counts follow the fixture folder: adding an entry or a text id there means
    // changing them, even when it brings no new fault.
    EXPECT_EQ(report.entries, 10);
    EXPECT_EQ(report.textIds, 4);
}

}  // namespace
