// Comma-separated text: splitting rules, header matching, cell conversion, id/value tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sheet/CSVSerializer.h"
#include "engine/reflect/Describe.h"
#include "tests/support/EngineFixture.h"

using engine::LogType;
using Rook::Sheet::CSVSerializer;
using Rows = CSVSerializer::Rows;

namespace csvtest {

// Tests CSV reading in two stages: CsvSplitTest compares the raw cells that ParseCSV yields, and
// the CsvRecordTest cases have such cells turned into records. LevelRow and Texts publish their
// members through TB_RECORD, which is where the reader gets the names it matches against headers
// or ids. Initial values such as -1, 0.5 and "unset" reveal a member that was left alone. Failed
// conversions and ids without a row do not throw; they are looked up in log_, which comes with the
// EngineTest base.
enum class Shape { Circle, Square };
TB_ENUM(Shape, Circle, Square);

struct LevelRow {
    std::string Id;
    std::string TemplateAddress;
    // The lower-case name matters: headers reach this field through their normalised key, while
    // Order, with its capital, needs the exact header.
    int level2 = -1;
    int Order = -1;
    std::int8_t small = -1;
    // Starts at 0.5 rather than 0, so a cell that was skipped or refused can be told from one that
    // converted to zero.
    float speed = 0.5f;
    bool hard = false;
    // Starts at the second enumerator; a refused cell that wrote zero would show up as Circle.
    Shape shape = Shape::Square;
    std::vector<std::string> tags;
    std::vector<int> counts;
    TB_RECORD(LevelRow, "Tests.Csv") {
        type.Field("Id", &LevelRow::Id)
            .Field("TemplateAddress", &LevelRow::TemplateAddress)
            .Field("level2", &LevelRow::level2)
            .Field("Order", &LevelRow::Order)
            .Field("small", &LevelRow::small)
            .Field("speed", &LevelRow::speed)
            .Field("hard", &LevelRow::hard)
            .Field("shape", &LevelRow::shape)
            .Field("tags", &LevelRow::tags)
            .Field("counts", &LevelRow::counts);
    }
};

// Target of the id/value form, where a row names one of these fields and supplies its value, so a
// whole table fills a single object.
struct Texts {
    std::string Title = "unset";
    std::string Body = "unset";
    int Count = 0;
    TB_RECORD(Texts, "Tests.Csv") {
        type.Field("Title", &Texts::Title)
            .Field("Body", &Texts::Body)
            .Field("Count", &Texts::Count);
    }
};

}  // namespace csvtest

namespace {

using csvtest::LevelRow;
using csvtest::Shape;

TEST(CsvSplitTest, FollowsTheCellAndRowRules) {
    // An empty last cell is dropped once, not repeatedly: "a,," splits into "a", "" and "", and
    // losing the last leaves {"a", ""}. Backslash escapes and doubled quotes count inside quotes;
    // outside them a backslash is plain text.
    const struct {
        const char* name;
        const char* text;
        Rows rows;
    } cases[] = {
        {"plain", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"empty last cell dropped", "a,b,\n", {{"a", "b"}}},
        {"empty middle cell kept", "a,,b", {{"a", "", "b"}}},
        {"two trailing separators", "a,,", {{"a", ""}}},
        {"crlf ends one row", "a\r\nb\r\n", {{"a"}, {"b"}}},
        {"empty lines give no rows", "\n\n\r\n", {}},
        {"nothing", "", {}},
        {"quoted comma and line break", "\"x,\ny\",z", {{"x,\ny", "z"}}},
        {"doubled quotes", "\"say \"\"hi\"\" now\"", {{"say \"hi\" now"}}},
        {"escaped quote and newline", "\"a\\\"b\\nc\"", {{"a\"b\nc"}}},
        {"quoted empty cell", "\"\",b", {{"", "b"}}},
        {"backslash outside quotes", "a\\nb", {{"a\\nb"}}},
        {"unterminated quote", "\"abc", {{"abc"}}},
        {"only spaces", "   ", {{"   "}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVSerializer::ParseCSV(c.text, ','), c.rows) << c.name;
    // With ';' as the separator the comma is ordinary text, so "b,c" stays one cell.
    EXPECT_EQ(CSVSerializer::ParseCSV("a;b,c", ';'), (Rows{{"a", "b,c"}}));
}

class CsvRecordTest : public trickbox::testing::EngineTest {};

TEST_F(CsvRecordTest, HeaderThenOneRecordPerRowInOrder) {
    auto rows = CSVSerializer::Deserialize<LevelRow>("Id,TemplateAddress\nL1,addr1\nL2,addr2\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Id, "L1");
    EXPECT_EQ(rows[0].TemplateAddress, "addr1");
    EXPECT_EQ(rows[1].Id, "L2");
    // A header without rows, line breaks alone and empty text all give an empty result rather than
    // a record of initial values.
    EXPECT_TRUE(CSVSerializer::Deserialize<LevelRow>("Id,TemplateAddress\n").empty());
    EXPECT_TRUE(CSVSerializer::Deserialize<LevelRow>("\n\r\n").empty());
    EXPECT_TRUE(CSVSerializer::Deserialize<LevelRow>("").empty());
}

TEST_F(CsvRecordTest, HeaderNamesMatchExactlyOrByNormalisedKeyForLowerCaseFields) {
    // "Level 2" normalises to level2; "order" is no match for the field Order; the first of two
    // columns with one key wins.
    auto rows = CSVSerializer::Deserialize<LevelRow>("Level 2,order,LEVEL_2,id\n5,7,9,x\n");
    ASSERT_EQ(rows.size(), 1u);
    // Both "Level 2" and "LEVEL_2" have the key level2; the 5 comes from the earlier column and
    // the 9 is ignored.
    EXPECT_EQ(rows[0].level2, 5);
    EXPECT_EQ(rows[0].Order, -1);
    EXPECT_EQ(rows[0].Id, "");
}

TEST_F(CsvRecordTest, ShortRowsAndEmptyCellsLeaveFieldsAlone) {
    auto rows = CSVSerializer::Deserialize<LevelRow>("Id,Order,speed\nA,3\nB,,2.5\n");
    ASSERT_EQ(rows.size(), 2u);
    // Row A ends after two cells, so speed has no cell at all; row B has a cell for Order, but it
    // is empty. Both cases keep the initial value.
    EXPECT_EQ(rows[0].Order, 3);
    EXPECT_EQ(rows[0].speed, 0.5f);
    EXPECT_EQ(rows[1].Order, -1);
    EXPECT_EQ(rows[1].speed, 2.5f);
}

TEST_F(CsvRecordTest, CellsConvertToTheFieldTypes) {
    // The first row has eight cells for seven headers because the comma in "a, b" is unquoted.
    // Everything after it moves one column to the right, and 1E-05 is left without a header.
    const char* text =
        "Order,small,hard,shape,tags,counts,speed\n"
        "3.7,4,TRUE,Circle,a, b,\"1,2,3\",1E-05\n"
        "2.5,4.5,false,circle,x,\"\",\n"
        "3.5,,true,Square,,,\n";
    auto rows = CSVSerializer::Deserialize<LevelRow>(text);
    ASSERT_EQ(rows.size(), 3u);
    // Decimals round to the nearest integer for an int field: 3.7 gives 4.
    EXPECT_EQ(rows[0].Order, 4);
    EXPECT_EQ(rows[0].small, 4);
    EXPECT_TRUE(rows[0].hard);
    EXPECT_EQ(rows[0].shape, Shape::Circle);
    EXPECT_EQ(rows[0].tags, (std::vector<std::string>{"a"}));  // " b" is the next column
    // The blank-led cell went to counts and "1,2,3" to speed: neither converts.
    EXPECT_TRUE(rows[0].counts.empty());
    EXPECT_EQ(rows[0].speed, 0.5f);
    EXPECT_EQ(rows[1].Order, 2);  // half to even
    EXPECT_EQ(rows[2].Order, 4);
    EXPECT_EQ(rows[1].shape, Shape::Square);  // enum names match exactly
    EXPECT_EQ(rows[1].small, -1);             // 8-bit fields take no decimals
    // The error quotes both the cell and the field name, and the field keeps its initial value.
    EXPECT_TRUE(log_->Contains(LogType::Error, "\"circle\" does not convert to field shape"));
    EXPECT_TRUE(log_->Contains(LogType::Error, "\"4.5\" does not convert to field small"));
}

TEST_F(CsvRecordTest, ListCellsSplitAtCommasWithoutTrimming) {
    // The quotes protect the commas from the cell splitter; the list conversion then splits the
    // cell text again. The blank before b and the empty third element survive.
    auto rows = CSVSerializer::Deserialize<LevelRow>("tags,counts\n\"a, b,,c\",\"1,2,3\"\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].tags, (std::vector<std::string>{"a", " b", "", "c"}));
    EXPECT_EQ(rows[0].counts, (std::vector<int>{1, 2, 3}));
}

TEST_F(CsvRecordTest, TypeErasedFormsMatchTheTemplates) {
    const auto rows = CSVSerializer::ParseCSV("Id,Order\nA,1\nB,2\n", ',');
    // CreateArray takes the parsed rows with the header still in front, so two records come from
    // three rows.
    auto made = CSVSerializer::CreateArray(engine::reflect::TypeOf<LevelRow>(), rows);
    ASSERT_EQ(made.size(), 2u);
    // The elements carry no static type; the cast is right because LevelRow's descriptor was
    // passed above.
    EXPECT_EQ(static_cast<LevelRow*>(made[1].get())->Id, "B");
    EXPECT_EQ(static_cast<LevelRow*>(made[1].get())->Order, 2);
}

TEST_F(CsvRecordTest, IdValueTableFillsOneObject) {
    const char* text =
        "key,value\n"
        "Title  ,Hello\n"
        "Title,Ignored\n"
        ",orphan\n"
        "Count,12\n";
    // The two numbers are the id column and the value column, counted from 0.
    auto t = CSVSerializer::DeserializeIdValue<csvtest::Texts>(text, 0, 1);
    EXPECT_EQ(t.Title, "Hello");  // trailing blanks trimmed from ids; first row of an id wins
    EXPECT_EQ(t.Count, 12);
    EXPECT_EQ(t.Body, "unset");
    EXPECT_TRUE(log_->Contains(LogType::Info, "Miss Body"));
    EXPECT_FALSE(log_->Contains("Miss Title"));
    // An id column beyond a row's cells skips that row; a value column beyond it leaves the field.
    auto u = CSVSerializer::DeserializeIdValue<csvtest::Texts>("k,v\nTitle\nCount,3,9\n", 2, 0);
    // With ids in column 2, the Title row is too short and is skipped, and the Count row is read
    // as id "9" with the value "Count", which names no field.
    EXPECT_EQ(u.Count, 0);
    auto w = CSVSerializer::DeserializeIdValue<csvtest::Texts>("k,v\nTitle\n", 0, 1);
    EXPECT_EQ(w.Title, "unset");
}

}  // namespace
