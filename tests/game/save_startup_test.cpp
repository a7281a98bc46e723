// Start-ups over what the data folder holds: no save, a save, an unreadable save, a save naming
// levels the catalogue no longer has, a stored current level outside the catalogue. The
// catalogue here is three levels (A1, A2, A3, one world) stored by an earlier fetch.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/Prefs.h"
#include "engine/device/Vibration.h"
#include "framework/vibration/NativeVibration.h"
#include "tests/game/startup_fixture.h"

namespace game_test {
namespace {

using engine::LogType;
using Game::LevelState;

// The header and the three rows are separated by blanks. All three rows share the template L1, so
// the levels differ by id alone.
constexpr const char* kThreeLevels = "Id,TemplateAddress A1,L1 A2,L1 A3,L1";

// Builds the text of a save with one map, World1. `levels` goes in as it is between the brackets,
// so it must be JSON objects joined by commas. Vibration, Sound and Rated are fixed, because no
// case varies them.
std::string Save(int current, int last, int brain, bool music, const std::string& levels) {
    return "{\"PlayerSave\":{\"Vibration\":false,\"Sound\":true,\"Music\":" +
           std::string(music ? "true" : "false") + ",\"CurrentLevel\":" + std::to_string(current) +
           ",\"LastCompleteLevel\":" + std::to_string(last) + ",\"Brain\":" +
           std::to_string(brain) + ",\"Rated\":true,\"Maps\":[{\"MapId\":\"World1\",\"LevelSaves\":[" +
           levels + "]}]}}";
}

// One start-up: what is stored beforehand, then what must hold once the context is initialized.
struct SaveCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::optional<std::string> save;  // none: no save item
    // The order after the start-up, which can differ from the stored one: a stored 9 is expected
    // as 3.
    int current;
    int lastCompleted;
    int brain;
    float musicVolume;
    // Kept as ints because 0 is expected for a catalogue level that the save does not mention.
    std::vector<int> states;  // A1, A2, A3 (0: none set)
    const char* logged;       // a line the start-up logs, if any
    const char* keptAside;    // an item that must exist afterwards, if any
};

// Joins the start-up fixture to the table. GetParam is for the TEST_P body only; the TEST_F
// further down uses the same class without a parameter.
class SaveStartupTest : public GameStartupTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveStartupTest, PlayStateAfterStartUp) {
    const auto& c = GetParam();
    // The level list and the save both have to be in place before Boot, since the start-up is what
    // reads them.
    engine::Prefs::SetString("level_prod", kThreeLevels);
    if (c.save)
        PutSave(*c.save);
    auto* context = Boot(true);
    StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized()) << log_->Dump();
    // Shows that the stored list was taken. With another catalogue, the expected orders below
    // would be measured against the wrong number of levels.
    ASSERT_EQ(context->LevelRepository()->LevelNumber(), 3);
    const auto data = context->GameData();
    EXPECT_EQ(data->CurrentLevelOrder(), c.current);
    EXPECT_EQ(data->LastCompletedLevelOrder(), c.lastCompleted);
    EXPECT_EQ(context->CurrencyRepository()->GetCurrency(Game::CurrencyType::Brain).TotalAmount(),
              c.brain);
    EXPECT_FLOAT_EQ(context->AudioService()->MusicVol(), c.musicVolume);
    std::vector<int> states;
    // Read in the order A1, A2, A3, so that the result lines up with SaveCase::states.
    for (const char* id : {"A1", "A2", "A3"})
        states.push_back(static_cast<int>(context->LevelRepository()->GetById(id)->State()));
    EXPECT_EQ(states, c.states);
    // A null text means that the case expects no particular line, not that the log must be empty.
    if (c.logged != nullptr) {
        EXPECT_TRUE(log_->Contains(c.logged)) << log_->Dump();
    }
    if (c.keptAside != nullptr) {
        EXPECT_TRUE(SaveItemExists(c.keptAside));
    }
    // Holds for the unreadable save too: that failure is reported as a logged line, and no entry
    // of the exception type may remain.
    EXPECT_EQ(log_->Count(LogType::Exception), 0u) << log_->Dump();
}

const int kUnlock = static_cast<int>(LevelState::Unlock);
const int kLock = static_cast<int>(LevelState::Lock);
const int kSkip = static_cast<int>(LevelState::Skip);

// A stored level outside 1 to 3 is brought to the nearest end, 9 to 3 and 0 to 1, while the last
// completed level 8 stays as stored. The unreadable text ends in the middle of a value; it gives
// the same play state as no save, and an item kept aside. The unknown id X9 does not keep A1 from
// getting its state, and A2 and A3, absent from that save, stay at 0.
INSTANTIATE_TEST_SUITE_P(
    Saves, SaveStartupTest,
    ::testing::Values(
        SaveCase{"NoSave", std::nullopt, 1, 0, 0, 100.f, {kUnlock, kLock, kLock}, nullptr,
                 nullptr},
        SaveCase{"Saved",
                 Save(2, 1, 120, false,
                      "{\"Id\":\"A1\",\"State\":\"Skip\"},{\"Id\":\"A2\",\"State\":\"Unlock\"},"
                      "{\"Id\":\"A3\",\"State\":\"Lock\"}"),
                 2, 1, 120, 0.f, {kSkip, kUnlock, kLock}, nullptr, nullptr},
        SaveCase{"Unreadable", std::string("{\"PlayerSave\": {\"Brain\": tru"), 1, 0, 0, 100.f,
                 {kUnlock, kLock, kLock}, "Failed to load from save version 0",
                 "Save0-unreadable"},
        SaveCase{"UnknownLevelIds",
                 Save(1, 0, 5, true,
                      "{\"Id\":\"X9\",\"State\":\"Skip\"},{\"Id\":\"A1\",\"State\":\"Unlock\"}"),
                 1, 0, 5, 100.f, {kUnlock, 0, 0}, nullptr, nullptr},
        SaveCase{"CurrentLevelBeyondTheCatalogue",
                 Save(9, 8, 0, true, "{\"Id\":\"A1\",\"State\":\"Unlock\"}"), 3, 8, 0, 100.f,
                 {kUnlock, 0, 0}, "the stored current level 9 is not in the catalogue", nullptr},
        SaveCase{"CurrentLevelZeroFromAnOlderSave",
                 Save(0, 0, 0, true, "{\"Id\":\"A1\",\"State\":\"Unlock\"}"), 1, 0, 0, 100.f,
                 {kUnlock, 0, 0}, "the stored current level 0 is not in the catalogue", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes the state through the same objects that a start-up fills, then looks at the stored text
// itself rather than starting again.
TEST_F(SaveStartupTest, TheSaveWritesWhatTheNextStartReads) {
    engine::Prefs::SetString("level_prod", kThreeLevels);
    auto* context = Boot(true);
    StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized());
    context->GameData()->SetCurrentLevelOrder(3);
    context->GameData()->Music = false;
    context->LevelRepository()->GetById("A2")->SetState(LevelState::Skip);
    // 12.3 tells rounding up from the other ways: cutting off or rounding to the nearest would
    // both give 12.
    context->CurrencyRepository()->SetAmount(Game::CurrencyType::Brain, 12.3f);
    context->SaveManager()->Save();
    // Read straight after Save() with no frame in between, so the item has to be written by the
    // time the call returns.
    std::ifstream in(engine::storage::Storage::DefaultFolder() + "/Save0");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Brain\":13"), std::string::npos) << text.str();  // rounded up
    EXPECT_NE(text.str().find("\"CurrentLevel\":3"), std::string::npos);
    EXPECT_NE(text.str().find("\"MapId\":\"World1\""), std::string::npos);
    // These are searches in plain text, so they also fix the order of the keys and the absence of
    // blanks between them.
    EXPECT_NE(text.str().find("{\"Id\":\"A2\",\"State\":\"Skip\"}"), std::string::npos);
}

// The stored list has its header but no rows. It must not leave the game with zero levels, so the
// count and the first level are compared with the sheet's rows.
TEST_F(GameStartupTest, AProductionLevelListWithoutLevelsFallsBackToTheSheet) {
    engine::Prefs::SetString("level_prod", "Id,TemplateAddress");
    auto* context = Boot(true);
    StepUntilInitialized();
    ASSERT_TRUE(context->IsInitialized());
    const auto rows = context->gameSheetData->GetSheet<Game::SheetLevelData>();
    // Has to stop the test when there are no rows, because rows.front() below needs one.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(context->LevelRepository()->LevelNumber(), static_cast<int>(rows.size()));
    EXPECT_EQ(context->LevelRepository()->First()->TemplateAddress(), rows.front()->TemplateAddress);
    EXPECT_TRUE(log_->Contains(LogType::Warning, "\"level_prod\" holds no level"));
}

}  // namespace
}  // namespace game_test
