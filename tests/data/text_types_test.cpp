// Keyword configuration loading, the tab-separated spreadsheet, byte-stored integers, the editor
// scene reference, named colours and the persistent component.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "data/text/ByteStoredIntegers.h"
#include "data/text/ColorEx.h"
#include "data/text/Keywords.h"
#include "data/text/Persistent.h"
#include "data/text/SceneReference.h"
#include "data/text/Spreadsheet.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::LogType;

namespace {

// A catalogue in a temporary folder, written per test.
class KeywordsConfigTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and test name make the folder unique, so tests running at the same time
        // do not overwrite each other's catalogue.
        root_ = fs::temp_directory_path() /
                ("trickbox-keywords-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that ended before its TearDown.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        // The catalogue is let go before the folder it was mounted from is deleted.
        engine::content::Reset();
        EngineTest::TearDown();
        fs::remove_all(root_);
    }
    // Mounts a catalogue whose "Config/KeywordsConfig" entry is of `type` with `body`.
    void MountWith(const std::string& type, const std::string& body) {
        // Drops the catalogue mounted before, which lets one test call this several times with
        // different contents.
        engine::content::Reset();
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before Mount reads it.
        std::ofstream(root_ / "catalog.json")
            << R"({"assets": [{"resource": "Config/KeywordsConfig", "type": ")" + type +
                   R"(", "file": "keywords.json"}]})";
        std::ofstream(root_ / "keywords.json") << body;
        // A failed assertion returns from this helper only, and the calling test goes on with
        // nothing mounted.
        ASSERT_TRUE(engine::content::Mount(root_.string())) << log_->Dump();
    }
    static std::string ConfigWith(const std::string& categoryName) {
        // The second category gives just a name, which shows that a field left out of the data
        // reads as an empty list.
        return R"({"type": "Rook.KeywordsConfig", "fields": {"keyWordCategories": [{"name": ")" +
               categoryName +
               R"(", "expanded": true, "keywords": ["Title", "Play"]}, {"name": "Empty"}]}})";
    }
    fs::path root_;
};

TEST_F(KeywordsConfigTest, LoadsTheResourceAndKeepsItWhileItLives) {
    MountWith("data", ConfigWith("Screens"));
    auto config = Rook::Keywords::Config();
    ASSERT_TRUE(config) << log_->Dump();
    ASSERT_EQ(config->keyWordCategories.size(), 2u);
    const auto& screens = config->keyWordCategories[0];
    EXPECT_EQ(screens.name, "Screens");
    EXPECT_TRUE(screens.expanded);
    EXPECT_EQ(screens.keywords, (std::vector<std::string>{"Title", "Play"}));
    EXPECT_TRUE(config->keyWordCategories[1].keywords.empty());
    // A second call returns the object already loaded and not another copy.
    EXPECT_EQ(Rook::Keywords::Config(), config);

    // Once the held one is gone (content remounted), the next call loads the resource again.
    std::weak_ptr<Rook::KeywordsConfig> old = config;
    // The test must give up its own reference before remounting, or the old object could not
    // expire.
    config.reset();
    MountWith("data", ConfigWith("Levels"));
    // Expiry shows that Keywords keeps no owning reference of its own that would hold the old
    // configuration alive.
    EXPECT_TRUE(old.expired());
    config = Rook::Keywords::Config();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->keyWordCategories[0].name, "Levels");

    // Destroyed counts as gone too: none while the resources still hold the destroyed one, a
    // fresh load once they let it go.
    engine::Object::DestroyImmediate(config.get());
    config.reset();
    EXPECT_FALSE(Rook::Keywords::Config());
    // With the test's reference reset, nothing else uses the destroyed object. The count drops to
    // zero, so the next call has to load a new one.
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(engine::Resources::loadedCount(), 0);
    config = Rook::Keywords::Config();
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->destroyed());
}

TEST_F(KeywordsConfigTest, MissingOrOtherKindGivesNone) {
    // The body is a valid configuration, but the catalogue entry has another type. That gives none
    // and logs an error.
    MountWith("text", ConfigWith("Screens"));
    EXPECT_FALSE(Rook::Keywords::Config());
    EXPECT_TRUE(log_->Contains(
        LogType::Error, "Keywords: the resource Config/KeywordsConfig is not a KeywordsConfig"));

    // The entry type is right this time, but the object inside is a different kind of asset, which
    // gives none as well.
    MountWith("data", R"({"type": "engine.DataAsset", "fields": {}})");
    EXPECT_FALSE(Rook::Keywords::Config());

    engine::content::Reset();
    std::ofstream(root_ / "catalog.json") << R"({"assets": []})";
    ASSERT_TRUE(engine::content::Mount(root_.string()));
    // Errors from the cases above are cleared, so the empty log proves that a missing resource is
    // reported by the null result alone.
    log_->Clear();
    EXPECT_FALSE(Rook::Keywords::Config());
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();

    // A present resource after a missing one is found.
    MountWith("data", ConfigWith("Late"));
    // The earlier failures are not remembered: each call looks again while nothing is held.
    ASSERT_TRUE(Rook::Keywords::Config());
    EXPECT_EQ(Rook::Keywords::Config()->keyWordCategories[0].name, "Late");
}

using Rook::Inspector::Spreadsheet;
using Rook::Inspector::SpreadsheetError;

TEST(SpreadsheetTest, LoadsPadsAndLooksUpByPositionOrName) {
    Spreadsheet sheet;
    // The header row counts as row 0 and sets the width of three. The L1 row is padded to that
    // width, and the L2 row keeps its fourth cell.
    sheet.Load("Id\tName_en\tScore\nL1\tFirst\nL2\tSecond\t5\textra\n");
    EXPECT_EQ(sheet.GetNbRows(), 4);  // the trailing line feed gives a last, empty row
    EXPECT_EQ(sheet.GetNbColumns(), 3);
    EXPECT_EQ(*sheet.GetRow(1), (Spreadsheet::Row{"L1", "First", ""}));
    EXPECT_EQ(sheet.GetRow(2)->size(), 4u);  // longer rows are kept
    EXPECT_EQ(*sheet.GetRow(3), (Spreadsheet::Row{"", "", ""}));
    EXPECT_EQ(sheet.GetIndexOf("Score"), 2);
    // The language suffix is cut from the header, so "Name_en" gives "Name". A header without an
    // underscore is returned whole.
    EXPECT_EQ(sheet.GetVariableName(1), "Name");
    EXPECT_EQ(sheet.GetVariableName(2), "Score");
    // Looking up by name compares the first cell of a row and returns a pointer to the stored row,
    // so both calls give the same address.
    EXPECT_EQ(sheet.GetRow("L2"), sheet.GetRow(2));
    // GetRow answers an unknown name or position with null, while GetValue throws for the same
    // mistake.
    EXPECT_EQ(sheet.GetRow("Nope"), nullptr);
    EXPECT_EQ(sheet.GetRow(-1), nullptr);
    EXPECT_EQ(sheet.GetRow(4), nullptr);
    EXPECT_EQ(sheet.GetValue("L2", "Score"), "5");
    EXPECT_EQ(sheet.GetValue(1, "Score"), "");
    EXPECT_EQ(sheet.GetValue("L1", 1), "First");
    // Column 3 lies beyond the header but exists in this longer row. The same column of row 1
    // throws below, because padding stops at the header width.
    EXPECT_EQ(sheet.GetValue(2, 3), "extra");

    try {
        sheet.GetIndexOf("Level");
        FAIL() << "no error";
    } catch (const SpreadsheetError& e) {
        // The message is compared in full, so any change to its wording must be made here too.
        EXPECT_STREQ(e.what(), "Colum Level was not found");
    }
    EXPECT_THROW(sheet.GetValue("L1", "Level"), SpreadsheetError);
    EXPECT_THROW(sheet.GetValue("Nope", 0), SpreadsheetError);
    EXPECT_THROW(sheet.GetValue(1, 3), SpreadsheetError);
    EXPECT_THROW(sheet.GetValue(9, 0), SpreadsheetError);
    EXPECT_THROW(sheet.GetVariableName(-1), SpreadsheetError);

    // Loading again replaces the table.
    sheet.Load("A\tB\tC\nx");
    EXPECT_EQ(sheet.GetNbRows(), 2);
    EXPECT_EQ(*sheet.GetRow(1), (Spreadsheet::Row{"x", "", ""}));
    sheet.Load("");
    EXPECT_EQ(sheet.GetNbRows(), 1);
    EXPECT_EQ(sheet.GetNbColumns(), 1);
    // A sheet that was never loaded has no columns at all, so looking up a header in it throws.
    EXPECT_EQ(Spreadsheet().GetNbColumns(), 0);
    EXPECT_THROW(Spreadsheet().GetIndexOf("A"), SpreadsheetError);
}

// Stored on this machine, then as the other byte order would have stored it.
template <typename S, typename T>
void ExpectRoundTrips(T value) {
    S here(value);
    EXPECT_EQ(here.bytes.size(), sizeof(T));
    EXPECT_EQ(static_cast<T>(here), value);
    S other;
    // Reversing the bytes and flipping the flag imitates a value written on a machine of the other
    // byte order. The flag tells the reader to swap them back.
    other.bytes = here.bytes;
    std::reverse(other.bytes.begin(), other.bytes.end());
    other.endianness = !here.endianness;
    // The unary plus widens 16-bit values to int before they are printed.
    EXPECT_EQ(static_cast<T>(other), value) << +value;
    // Checks that the flag is really used: without the swap 0x1234 would read as 0x3412. Values
    // that are the same in both directions, such as 0 and 0xFFFF, cannot show this and are left
    // out.
    if (sizeof(T) > 1 && here.bytes != other.bytes) {
        S misread = other;
        misread.endianness = here.endianness;
        EXPECT_NE(static_cast<T>(misread), value) << +value;
    }
}

TEST(ByteStoredIntegerTest, EitherByteOrderReadsBackTheSameValue) {
    EXPECT_EQ(static_cast<std::uint64_t>(Rook::UInt64S()), 0u);
    for (std::uint16_t v : {std::uint16_t{0}, std::uint16_t{0x1234}, std::uint16_t{0xFFFF}})
        ExpectRoundTrips<Rook::UInt16S>(v);
    for (std::uint32_t v : {0u, 0x12345678u, 0xFFFFFFFEu})
        ExpectRoundTrips<Rook::UInt32S>(v);
    for (std::uint64_t v : {std::uint64_t{0x0102030405060708}, ~std::uint64_t{0} - 1})
        ExpectRoundTrips<Rook::UInt64S>(v);
    // Negative values and the minimum show that the sign bit survives. The minimum 0x8000 read in
    // the wrong order would be 0x0080, which is 128.
    for (std::int16_t v :
         {std::int16_t{-2}, std::numeric_limits<std::int16_t>::min(), std::int16_t{0x0102}})
        ExpectRoundTrips<Rook::Int16S>(v);
    for (std::int64_t v : {std::int64_t{-3}, std::numeric_limits<std::int64_t>::min(),
                           std::int64_t{0x0102030405060708}})
        ExpectRoundTrips<Rook::Int64S>(v);
}

TEST(ByteStoredIntegerTest, WrongByteCountReadsZeroWithAnError) {
    trickbox::testing::LogCapture log;
    Rook::UInt32S value(7u);
    value.bytes.pop_back();
    EXPECT_EQ(static_cast<std::uint32_t>(value), 0u);
    // Too many bytes are refused like too few. With every byte set, reading just the first four
    // would give a non-zero value.
    value.bytes.assign(9, 0xFF);
    EXPECT_EQ(static_cast<std::uint32_t>(value), 0u);
    // Each failed read logs its own error: one for three bytes, one for nine.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Byte-stored integer: 3 bytes where 4 are needed"));
}

TEST(EditorSceneTest, TextFormIsTheSceneName) {
    // The name is what follows the last slash, less one ".json" at the end. Other dots stay, as in
    // "first.data", and "a/json" keeps its name because it has no dot.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"content/scenes/boot.json", "boot"},
                 {"Boot", "Boot"},
                 {"scenes/first.data.json", "first.data"},
                 {"scenes/", ""},
                 {"", ""},
                 {".json", ""},
                 {"a/json", "json"}};
    for (const auto& c : cases) {
        Rook::Inspector::Scene scene(c.path);
        EXPECT_EQ(std::string(scene), c.name) << c.path;
        // The path is kept as given, and only the conversion to text shortens it.
        EXPECT_EQ(scene.fullPath(), c.path);
    }
}

TEST(ColorExTest, NamedColoursAreOpaqueAndUnnamedValuesTransparentBlack) {
    using Rook::Inspector::ColorEnum;
    using Rook::Inspector::ColorEx;
    EXPECT_EQ(ColorEx::GetColorByEnum(ColorEnum::Yellow),
              (engine::Color{1.f, 0.92156863f, 0.015686275f, 1.f}));
    EXPECT_EQ(ColorEx::GetColorByEnum(ColorEnum::Grey), ColorEx::GetColorByEnum(ColorEnum::Gray));
    EXPECT_EQ(ColorEx::GetColorByEnum(ColorEnum::Black), engine::Color::black());
    // The casts make values without a name on either side of the enumeration. They give a
    // transparent colour and no error.
    EXPECT_EQ(ColorEx::GetColorByEnum(static_cast<ColorEnum>(10)), engine::Color::clear());
    EXPECT_EQ(ColorEx::GetColorByEnum(static_cast<ColorEnum>(-1)), engine::Color::clear());
}

class PersistentTest : public trickbox::testing::EngineTest {};

TEST_F(PersistentTest, RootObjectSurvivesSceneChangesAndChildStays) {
    // The next scene builds nothing, so whatever is alive after the load was carried over.
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
    auto keeper = engine::GameObject::Create("Keeper");
    keeper->AddComponent<HollinGames::Utils::Persistent>();
    // The object has already moved when AddComponent returns, with no Step in between.
    EXPECT_EQ(keeper->scene(), &engine::SceneManager::persistentScene());

    auto parent = engine::GameObject::Create("Parent");
    auto child = engine::GameObject::Create("Child", &parent->transform());
    // The child is not a root object, so the request is answered with a warning and it stays in
    // the scene with its parent.
    child->AddComponent<HollinGames::Utils::Persistent>();
    EXPECT_TRUE(log_->Contains(LogType::Warning, "DontDestroyOnLoad only works for root"));

    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    // The scene change is complete only after a step, so the checks have to wait for it.
    Step();
    EXPECT_TRUE(keeper);
    // The test still holds these references, but a reference to a destroyed object tests false.
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
}

}  // namespace
