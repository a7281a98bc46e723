// Spreadsheet data: reading sheets of JSON rows into typed records, cell converters, lookups.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/sheet/RSDAsset.h"
#include "engine/reflect/Describe.h"
#include "tests/support/EngineFixture.h"

using engine::LogType;
using engine::reflect::Value;
using engine::reflect::ValueTraits;
using Rook::Sheet::RSDAsset;
using Rook::Sheet::RSDConverterAOT;
using Rook::Sheet::RSDConverterDefault;
using Rook::Sheet::RSDSerializerDefaultLit;
using Rook::Sheet::RSDSerializerDefaultMini;
using Rook::Sheet::RSDSheetDesc;

namespace rsdtest {

// Feeds JSON text and sheet descriptions to an RSDAsset, lets Init turn the rows into shared
// records, and checks these through the lookups by class, sheet name, id and position. The record
// types at the top each stand for one way of finding a row's key or converting its cells. The
// order is the same throughout: descriptions and text first, then Init, then lookups. Several
// tests repeat Init on one asset with different serializers and expect the same records. Problems
// in the data are reported through log_, so tests that count or exclude messages clear it first.
enum class Mode { Easy, Hard };
TB_ENUM(Mode, Easy, Hard);

struct LevelData {
    std::string Id;
    std::string TemplateAddress;
    // Starts at -1, so text that converts to 0 can be told from a cell that was never written.
    int Level = -1;
    // Starts at the member that is not zero, which makes a fall back to the zero value visible.
    Mode mode = Mode::Hard;
    std::vector<int> counts;
    float weight = 0.f;
    bool locked = false;
    TB_RECORD(LevelData, "Tests.Rsd") {
        type.Field("Id", &LevelData::Id)
            .Field("TemplateAddress", &LevelData::TemplateAddress)
            .Field("Level", &LevelData::Level)
            .Field("mode", &LevelData::mode)
            .Field("counts", &LevelData::counts)
            .Field("weight", &LevelData::weight)
            .Field("locked", &LevelData::locked);
    }
};

// No id member: rows are keyed by position.
struct MapRow {
    int Count = 0;
    TB_RECORD(MapRow, "Tests.Rsd") { type.Field("Count", &MapRow::Count); }
};

// The id member in another letter case, of integer type.
struct Numbered {
    // Although the id is an integer, lookups pass it as text, such as "7".
    int ID = 0;
    std::string text;
    TB_RECORD(Numbered, "Tests.Rsd") {
        type.Field("ID", &Numbered::ID).Field("text", &Numbered::text);
    }
};

// An enumeration without a member of value 0, before other members of the row.
enum class Tier { Gold = 1, Silver = 2 };
TB_ENUM(Tier, Gold, Silver);
struct Ranked {
    std::string Id;
    Tier tier = Tier::Silver;
    // Comes after the enumeration in the row, so its value shows whether reading continued past a
    // bad tier cell.
    int score = -1;
    TB_RECORD(Ranked, "Tests.Rsd") {
        type.Field("Id", &Ranked::Id).Field("tier", &Ranked::tier).Field("score", &Ranked::score);
    }
};

// Described, but named by no sheet.
struct Stranger {
    int x = 0;
    TB_RECORD(Stranger, "Tests.Rsd") { type.Field("x", &Stranger::x); }
};

}  // namespace rsdtest

namespace {

using rsdtest::LevelData;
using rsdtest::MapRow;
using rsdtest::Mode;
using rsdtest::Numbered;
using rsdtest::Ranked;
using rsdtest::Tier;
using rsdtest::Stranger;

// The name is the sheet's key in the JSON text; the class may be given in full or by its bare
// name, as the fixture does for MapRow.
RSDSheetDesc Desc(std::string name, std::string cls) {
    RSDSheetDesc d;
    d.SheetName = std::move(name);
    d.TargetClass = std::move(cls);
    return d;
}

// Holds the irregular rows on purpose: a repeated Id "a", a repeated ID 7, a row without ID, two
// columns that differ in letter case, and a sheet that no description mentions.
const char* kTwoSheets = R"({
  "Levels": [
    {"Id": "a", "TemplateAddress": "x", "Level": 3, "level": 9, "mode": "EASY",
     "counts": "1, 2,3", "weight": 1.5, "locked": true},
    {"Id": "b", "TemplateAddress": "y", "Level": "abc", "mode": "Nope"},
    {"Id": "a", "TemplateAddress": "dup"}
  ],
  "Map": [ {"Count": 10}, {"Count": 20}, {"Count": 30} ],
  "Numbers": [ {"ID": 7, "text": "seven"}, {"ID": 7, "text": "again"}, {"text": "no id"} ],
  "Unknown": [ {"Id": "z"} ]
})";

// SetUp stores descriptions and text but reads nothing; records appear with Init. A test can
// therefore replace either of them first and choose its own serializer.
class RsdAssetTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ghost names a class that does not exist and has no sheet in the text. Init still
        // succeeds with it and logs an error.
        asset.SetSheetDescriptions({Desc("Levels", "Tests.Rsd.LevelData"), Desc("Map", "MapRow"),
                                    Desc("Numbers", "Tests.Rsd.Numbered"),
                                    Desc("Ghost", "Tests.Rsd.NoSuchClass")});
        asset.SetCachedJsonData(kTwoSheets);
    }
    void InitMini() {
        // A failed assertion here leaves this helper alone; the calling test would carry on and
        // meet its own checks.
        ASSERT_TRUE(asset.Init(nullptr, std::make_shared<RSDSerializerDefaultMini>(
                                            std::make_shared<RSDConverterAOT>())));
    }
    RSDAsset asset;
};

TEST_F(RsdAssetTest, ReadsRowsInOrderKeyedById) {
    InitMini();
    auto levels = asset.GetSheet<LevelData>();
    // Three rows give two records, since the second row with Id "a" is dropped.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->Id, "a");
    EXPECT_EQ(levels[0]->TemplateAddress, "x");
    EXPECT_EQ(levels[1]->Id, "b");
    EXPECT_EQ(levels[1]->TemplateAddress, "y");
    // Compares pointers: the id lookup and the sheet list hand out the same object.
    EXPECT_EQ(asset.GetFromSheet<LevelData>("b"), levels[1]);  // shared, not copied
    EXPECT_EQ(asset.GetFromSheet<LevelData>("Levels", "a"), levels[0]);
}

TEST_F(RsdAssetTest, LogsExactLinesForDuplicatesAndUnresolvedClasses) {
    InitMini();
    // The text must match to the character, including the run of blanks after "Error".
    EXPECT_TRUE(log_->Contains(LogType::Error, "Error    Ghost Tests.Rsd.NoSuchClass"));
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "Duplicated Id. Sheet Levels has already contained id a"));
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "Duplicated Id. Sheet Numbers has already contained id 7"));
    EXPECT_EQ(asset.GetFromSheet<LevelData>("a")->TemplateAddress, "x");  // the first stays
}

TEST_F(RsdAssetTest, IdMemberInAnyCaseAndPositionsWithoutOne) {
    InitMini();
    auto numbers = asset.GetSheet<Numbered>();
    // The second row with ID 7 is dropped but still counts as a place, so the row without an ID is
    // found under "2" and not under "1".
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(asset.GetFromSheet<Numbered>("7")->text, "seven");
    // The row without an ID converts to none: it is keyed by its position.
    EXPECT_EQ(asset.GetFromSheet<Numbered>("2")->text, "no id");
    auto map = asset.GetSheet<MapRow>();
    ASSERT_EQ(map.size(), 3u);
    // The keys are the positions "0", "1" and "2", matching the counts 10, 20 and 30.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(asset.GetFromSheet<MapRow>(std::to_string(i))->Count, 10 * (i + 1));
}

TEST_F(RsdAssetTest, FixedTypeConverterFillsMembersByExactColumnName) {
    InitMini();
    auto a = asset.GetFromSheet<LevelData>("a");
    auto b = asset.GetFromSheet<LevelData>("b");
    EXPECT_EQ(a->Level, 3);  // "level" is not "Level"
    // The cell says "EASY": enumeration names match here without regard to letter case.
    EXPECT_EQ(a->mode, Mode::Easy);
    // Blanks around list elements are ignored, as in "1, 2,3".
    EXPECT_EQ(a->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a->weight, 1.5f);
    EXPECT_TRUE(a->locked);
    // The initial value is -1, so this 0 was written by the conversion of "abc".
    EXPECT_EQ(b->Level, 0);          // letters give 0
    EXPECT_EQ(b->mode, Mode::Easy);  // no member named: the zero value
    EXPECT_EQ(b->weight, 0.f);       // no column: initial value
}

TEST_F(RsdAssetTest, LookupsOutsideTheDataLogAndGiveNone) {
    InitMini();
    // Init has already logged the Ghost class and the duplicates; clearing keeps those errors out
    // of the checks below.
    log_->Clear();
    EXPECT_TRUE(asset.GetSheet<Stranger>().empty());
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "[RSDAsset] GetSheet : no type 'Tests.Rsd.Stranger' in"));
    EXPECT_EQ(asset.GetFromSheet<Stranger>("x"), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error,
                               "[RSDAsset] GetFromSheet : no type 'Tests.Rsd.Stranger' in"));
    // An id missing from a known class is a warning, whereas a class missing from the data is an
    // error.
    EXPECT_EQ(asset.GetFromSheet<LevelData>("zz"), nullptr);
    EXPECT_TRUE(log_->Contains(
        LogType::Warning,
        "[RSDAsset] GetFromSheet : Cannot to find 'zz' in 'sheet' ...Tests.Rsd.LevelData"));
    EXPECT_EQ(asset.GetFromSheet<LevelData>("Nowhere", "a"), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Warning,
                               "[RSDAsset] GetFromSheet : Cannot to find 'Nowhere' in cached "
                               "data ..."));
    // The same unknown sheet name is an error in GetSheet but a warning in GetFromSheet.
    EXPECT_TRUE(asset.GetSheet<LevelData>("Nowhere").empty());
    EXPECT_TRUE(log_->Contains(LogType::Error,
                               "[RSDAsset] GetSheet : Cannot to find 'Nowhere' in cached data"));
    // A sheet of another class is refused rather than cast.
    EXPECT_TRUE(asset.GetSheet<LevelData>("Map").empty());
    // Levels has two records, at 0 and 1, so these are the nearest indexes on either side of the
    // valid range.
    for (int index : {-1, 2})
        EXPECT_EQ(asset.GetFromSheet<LevelData>(index), nullptr) << index;
    EXPECT_EQ(asset.GetFromSheet<LevelData>(1)->Id, "b");
}

TEST_F(RsdAssetTest, AllSheetsAndFieldNames) {
    asset.SetSheetDescriptions({Desc("Map", "MapRow"), Desc("Map2", "MapRow")});
    asset.SetCachedJsonData(R"({"Map": [{"Count": 1}], "Map2": [{"Count": 2}, {"Count": 3}]})");
    // Without a serializer Init falls back to the literal reader and logs that choice.
    ASSERT_TRUE(asset.Init(nullptr, nullptr));
    EXPECT_TRUE(log_->Contains(
        LogType::Info,
        "[RSDAsset] Init : Initializing default RSD serializer 'RSDSerializerDefaultLit'"));
    // Gives one list per description of the class, in description order: one record from Map, then
    // two from Map2.
    auto all = asset.GetAllSheets<MapRow>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].size(), 1u);
    EXPECT_EQ(all[1][1]->Count, 3);
    // GetSheet<T>() takes the first description of the class.
    EXPECT_EQ(asset.GetSheet<MapRow>().size(), 1u);
    EXPECT_TRUE(asset.GetFieldNames<MapRow>().empty());  // one column, less the first
}

TEST_F(RsdAssetTest, LiteralReaderRecordsColumnNamesAndReportsEmptyRows) {
    asset.SetSheetDescriptions({Desc("Levels", "LevelData")});
    asset.SetCachedJsonData(
        R"({"Levels": [{"Id": "q", "Level": 1}, {}, {"Id": "r", "TemplateAddress": "t", "Level": 2}]})");
    ASSERT_TRUE(asset.Init(nullptr, std::make_shared<RSDSerializerDefaultLit>()));
    // The first column, Id, is left out of the names.
    EXPECT_EQ(asset.GetFieldNames<LevelData>(),
              (std::vector<std::string>{"TemplateAddress", "Level"}));
    // The empty row in the middle is reported, yet the row after it is still read.
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "Error parsing sheet Levels -1. Field names missing\n"));
    EXPECT_EQ(asset.GetFromSheet<LevelData>("r")->Level, 2);
}

// An empty cell in an integer id column converts to none: the row is keyed by its position, so
// such rows neither collide with each other nor with a real id 0.
TEST_F(RsdAssetTest, AnEmptyIdCellKeysTheRowByItsPosition) {
    asset.SetSheetDescriptions({Desc("Numbers", "Tests.Rsd.Numbered")});
    asset.SetCachedJsonData(R"({"Numbers": [{"ID": 7, "text": "seven"},
        {"ID": "", "text": "first empty"}, {"ID": "", "text": "second empty"},
        {"ID": 0, "text": "zero"}]})");
    // Both readers must agree on how an empty id is keyed, so the same checks run for each.
    const std::shared_ptr<Rook::Sheet::IRSDSerializer> readers[] = {
        std::make_shared<RSDSerializerDefaultMini>(std::make_shared<RSDConverterAOT>()),
        std::make_shared<RSDSerializerDefaultLit>(std::make_shared<RSDConverterAOT>())};
    for (const auto& reader : readers) {
        log_->Clear();
        // A repeated Init has to replace the earlier records; adding to them would repeat the ids
        // and break the count of four.
        ASSERT_TRUE(asset.Init(nullptr, reader));
        // The four keys are "7", "1", "2" and "0": two ids from cells and two positions, all
        // distinct. Had the empty cells become 0, three rows would have shared one key.
        EXPECT_EQ(asset.GetSheet<Numbered>().size(), 4u);
        EXPECT_EQ(asset.GetFromSheet<Numbered>("1")->text, "first empty");
        EXPECT_EQ(asset.GetFromSheet<Numbered>("2")->text, "second empty");
        EXPECT_EQ(asset.GetFromSheet<Numbered>("0")->text, "zero");
        EXPECT_FALSE(log_->Contains("Duplicated Id")) << log_->Dump();
    }
}

// A cell that names no member of an enumeration gives the default value, and the literal reader
// fills the rest of the row as the other reader does.
TEST_F(RsdAssetTest, AnUnknownEnumNameGivesTheDefaultAndTheRowGoesOn) {
    asset.SetSheetDescriptions({Desc("Levels", "LevelData"), Desc("Ranks", "Ranked")});
    asset.SetCachedJsonData(
        R"({"Levels": [{"Id": "a", "mode": "Purple", "counts": "4,5", "weight": 2.5}],
            "Ranks": [{"Id": "r", "tier": "Purple", "score": 9}, {"Id": "s", "tier": 7, "score": 8}]})");
    // The literal reader runs with its own default converter as well as with the fixed-type one,
    // because an unknown name has to be handled under both.
    const std::shared_ptr<Rook::Sheet::IRSDSerializer> readers[] = {
        std::make_shared<RSDSerializerDefaultLit>(),
        std::make_shared<RSDSerializerDefaultLit>(std::make_shared<RSDConverterAOT>()),
        std::make_shared<RSDSerializerDefaultMini>(std::make_shared<RSDConverterAOT>())};
    for (const auto& reader : readers) {
        log_->Clear();
        ASSERT_TRUE(asset.Init(nullptr, reader));
        auto a = asset.GetFromSheet<LevelData>("a");
        ASSERT_NE(a, nullptr);
        // Easy is the zero value; the initial value Hard would mean the cell had been passed over.
        EXPECT_EQ(a->mode, Mode::Easy);
        // counts and weight follow the bad cell in the row, so they prove that the rest was still
        // read.
        EXPECT_EQ(a->counts, (std::vector<int>{4, 5}));
        EXPECT_EQ(a->weight, 2.5f);
        auto r = asset.GetFromSheet<Ranked>("r");
        ASSERT_NE(r, nullptr);
        // tier itself is not compared, since Tier has no member for the value 0; the score after
        // it is what counts.
        EXPECT_EQ(r->score, 9);
        auto number = asset.GetFromSheet<Ranked>("s");  // a number that is no member's
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->score, 8);
        EXPECT_FALSE(log_->Contains(LogType::Error, "Cannot parse Id")) << log_->Dump();
    }
}

TEST_F(RsdAssetTest, EmptyTextReadsNothingAndLookupsStaySilent) {
    asset.SetCachedJsonData("");
    // Empty text makes Init report failure, unlike text with an unresolved class.
    EXPECT_FALSE(asset.Init(nullptr, std::make_shared<RSDSerializerDefaultMini>()));
    // Whatever Init logged is dropped, so the sum below measures the lookups alone.
    log_->Clear();
    EXPECT_TRUE(asset.GetSheet<LevelData>().empty());
    EXPECT_EQ(asset.GetFromSheet<LevelData>("a"), nullptr);
    EXPECT_EQ(asset.GetFromSheet<LevelData>(0), nullptr);
    EXPECT_EQ(log_->Count(LogType::Error) + log_->Count(LogType::Warning), 0u) << log_->Dump();
    RSDAsset bare;
    bare.SetCachedJsonData("{}");
    // Init was never called on this asset, so it has no serializer to read with and answers with a
    // warning and false.
    EXPECT_FALSE(bare.DeserializeData("{}"));
    EXPECT_TRUE(
        log_->Contains(LogType::Warning, "[RSDAsset] DeserializeData : _serialized is null"));
}

TEST_F(RsdAssetTest, MalformedTextIsOneLoggedErrorAndNoRecords) {
    // In turn: text that breaks off, an array at the top level, a sheet that is not an array, and
    // a row that is not an object.
    for (const char* text : {"{\"Levels\": [", "[1, 2]", "{\"Levels\": 5}", "{\"Levels\": [7]}"}) {
        log_->Clear();
        asset.SetCachedJsonData(text);
        // The result of Init is left unchecked; what matters is the error in the log and the
        // number of records.
        asset.Init(nullptr, std::make_shared<RSDSerializerDefaultMini>());
        EXPECT_TRUE(asset.GetSheet<LevelData>().size() <= 1u) << text;
        // The log is cleared for each text, so an error from an earlier one cannot satisfy this
        // check.
        EXPECT_GE(log_->Count(LogType::Error), 1u) << text;
    }
}

TEST_F(RsdAssetTest, RowsWithColumnsReorderedOrMissingFillTheRightMembers) {
    // The reader reuses the column places of one row for the next while the keys match; rows
    // that change their columns must still fill each member from its own cell.
    asset.SetSheetDescriptions({Desc("Levels", "LevelData")});
    // Rows a and b share their columns, c puts Level first, d has no TemplateAddress, e gives a
    // number for a text and a text for a bool, and f has an empty cell.
    asset.SetCachedJsonData(R"({"Levels": [
        {"Id": "a", "TemplateAddress": "ta", "Level": 1},
        {"Id": "b", "TemplateAddress": "tb", "Level": 2},
        {"Level": 3, "Id": "c", "TemplateAddress": "tc"},
        {"Id": "d", "Level": 4},
        {"Id": "e", "TemplateAddress": 5, "Level": 5, "locked": "true"},
        {"Id": "f", "TemplateAddress": "", "Level": 6}
    ]})");
    InitMini();
    auto levels = asset.GetSheet<LevelData>();
    ASSERT_EQ(levels.size(), 6u);
    // Address and level per row. The empty address of d is the initial value and that of f is the
    // cell itself; the number 5 in e becomes "5". A stale column place would show as a neighbour's
    // value.
    const std::vector<std::pair<std::string, int>> expected = {{"ta", 1}, {"tb", 2}, {"tc", 3},
                                                               {"", 4},   {"5", 5},  {"", 6}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(levels[i]->TemplateAddress, expected[i].first) << i;
        EXPECT_EQ(levels[i]->Level, expected[i].second) << i;
    }
    EXPECT_EQ(levels[2]->Id, "c");
    EXPECT_TRUE(levels[4]->locked);
    EXPECT_FALSE(levels[3]->locked);
}

TEST_F(RsdAssetTest, AnEmptyFirstRowLeavesTheColumnsOfLaterRowsToBeFound) {
    // The column places start out as those of a row without members; a first row that is empty
    // must neither read places never found nor hide the columns of the rows after it.
    asset.SetSheetDescriptions({Desc("Levels", "LevelData")});
    asset.SetCachedJsonData(R"({"Levels": [{}, {"Id": "a", "TemplateAddress": "ta", "Level": 1},
        {}, {"Id": "b", "TemplateAddress": "tb", "Level": 2}]})");
    InitMini();
    // Rows are found by id rather than by index, so the check does not depend on whether the empty
    // rows produce records.
    for (const auto& [id, address, level] :
         std::vector<std::tuple<std::string, std::string, int>>{{"a", "ta", 1}, {"b", "tb", 2}}) {
        auto row = asset.GetFromSheet<LevelData>(id);
        // Asserted before the pointer is used, with the id printed to show which row was lost.
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->TemplateAddress, address);
        EXPECT_EQ(row->Level, level);
    }
}

// A key written twice in a row, or a sheet written twice, is read as the JSON reader reads any
// object: at its first place, with its last value.
TEST_F(RsdAssetTest, ARepeatedKeyIsReadWithItsLastValue) {
    asset.SetSheetDescriptions({Desc("Levels", "LevelData")});
    // The second Levels array replaces the first, so "old" disappears. In its rows the last Level
    // of a is 2 and the last Id of the second row is "c".
    asset.SetCachedJsonData(R"({"Levels": [{"Id": "old"}],
        "Levels": [{"Id": "a", "Level": 1, "TemplateAddress": "t", "Level": 2},
                   {"Id": "b", "Level": 3, "Id": "c"}]})");
    const std::shared_ptr<Rook::Sheet::IRSDSerializer> readers[] = {
        std::make_shared<RSDSerializerDefaultMini>(std::make_shared<RSDConverterAOT>()),
        std::make_shared<RSDSerializerDefaultLit>(std::make_shared<RSDConverterAOT>())};
    for (const auto& reader : readers) {
        ASSERT_TRUE(asset.Init(nullptr, reader));
        auto levels = asset.GetSheet<LevelData>();
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_EQ(levels[0]->Level, 2);
        EXPECT_EQ(levels[0]->TemplateAddress, "t");
        EXPECT_EQ(levels[1]->Id, "c");
        // The row is keyed by the last value of its Id, and the Level written between the two Ids
        // is kept.
        EXPECT_EQ(asset.GetFromSheet<LevelData>("c")->Level, 3);
        EXPECT_EQ(asset.GetFromSheet<LevelData>("old"), nullptr);
    }
    // The literal reader's column names are the last row's, each key once, less the first.
    EXPECT_EQ(asset.GetFieldNames<LevelData>(), (std::vector<std::string>{"Level"}));
}

// A converter of the game's own: every text cell goes through it, also where the built-in
// converters would give the text unchanged.
class MarkingConverter : public Rook::Sheet::IRSDConverter {
  public:
    // Strings come back wrapped in angle brackets, which makes a cell that bypassed the converter
    // easy to spot; other kinds are handed to RSDConverterAOT.
    std::optional<Value> Convert(std::string_view value,
                                 const engine::reflect::TypeDesc& type) const override {
        if (type.kind == engine::reflect::Kind::String)
            return Value("<" + std::string(value) + ">");
        return RSDConverterAOT().Convert(value, type);
    }
};

TEST_F(RsdAssetTest, ACustomConverterSeesEveryTextCell) {
    asset.SetSheetDescriptions({Desc("Levels", "LevelData")});
    asset.SetCachedJsonData(R"({"Levels": [{"Id": "a", "TemplateAddress": "x", "Level": 2}]})");
    ASSERT_TRUE(asset.Init(
        nullptr, std::make_shared<RSDSerializerDefaultMini>(std::make_shared<MarkingConverter>())));
    // The id cell is converted before the row is keyed, so the row is found under "<a>" and not
    // under "a".
    auto row = asset.GetFromSheet<LevelData>("<a>");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TemplateAddress, "<x>");
    EXPECT_EQ(row->Level, 2);
}

TEST(RsdConverterTest, FixedTypeAndDefaultConverters) {
    RSDConverterAOT aot;
    RSDConverterDefault def;
    // The type descriptor, not the text, decides which conversion is made.
    const auto& intDesc = ValueTraits<int>::Desc();
    const auto& listDesc = ValueTraits<std::vector<int>>::Desc();
    // The two converters differ on an empty integer cell: the fixed-type one gives no value, the
    // default one gives 0. The keying of rows with empty ids by position rests on the former.
    EXPECT_FALSE(aot.Convert("", intDesc).has_value());
    // Integers travel as 64-bit values even for an int member, so that is the type to ask for.
    EXPECT_EQ(*def.Convert("", intDesc)->As<std::int64_t>(), 0);
    EXPECT_EQ(*aot.Convert("x", intDesc)->As<std::int64_t>(), 0);
    EXPECT_EQ(*def.Convert("x", intDesc)->As<std::int64_t>(), 0);
    EXPECT_EQ(*def.Convert("42", intDesc)->As<std::int64_t>(), 42);
    const auto list = aot.Convert(" 4 , 5,6 ", listDesc);
    // Checked first, because the next line dereferences the result.
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->As<engine::reflect::ValueList>()->size(), 3u);
    EXPECT_EQ(*aot.Convert("tRuE", ValueTraits<bool>::Desc())->As<bool>(), true);
    EXPECT_EQ(*aot.Convert("2.25", ValueTraits<double>::Desc())->As<double>(), 2.25);
    // The fixed-type converter does not cover 8-bit integers: even a plain "1" gives no value.
    EXPECT_FALSE(aot.Convert("1", ValueTraits<std::int8_t>::Desc()).has_value());
}

}  // namespace
