// One small record through the four paths the descriptions serve: designer-set template fields,
// a spreadsheet row filled by member name, analytics properties in declaration order, and a save
// file by field name.
#include <gtest/gtest.h>

#include "engine/content/TemplateReader.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Text.h"
#include "tests/engine/content_fixture.h"

using namespace engine;
using content_test::ContentTest;
using nlohmann::json;

namespace {

using ReflectRecordTest = ContentTest;

struct LevelStatus {
    enum class EVENT_NAME { level_status };
    TB_NESTED_ENUM(EVENT_NAME, level_status);
    enum class ACTION_NAME { NONE, _start, _finish };
    TB_NESTED_ENUM(ACTION_NAME, NONE, _start, _finish);

    EVENT_NAME eventName = EVENT_NAME::level_status;
    std::string Id;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    std::int32_t level = 0;
    float weight = 0.f;
    bool helped = false;
    std::vector<std::string> tags;

    bool operator==(const LevelStatus&) const = default;

    TB_RECORD(LevelStatus, "Tests.Analytics") {
        type.Field("eventName", &LevelStatus::eventName)
            .Field("Id", &LevelStatus::Id)
            .Field("action_name", &LevelStatus::action_name)
            .Field("level", &LevelStatus::level)
            .Field("weight", &LevelStatus::weight)
            .Field("helped", &LevelStatus::helped)
            .Field("tags", &LevelStatus::tags);
    }
};

class StatusHolder : public Behaviour {
  public:
    LevelStatus status;
    TB_REFLECT(StatusHolder, "Tests", Behaviour) { type.Field("status", &StatusHolder::status); }
};

LevelStatus Sample() {
    LevelStatus s;
    s.Id = "L3";
    s.action_name = LevelStatus::ACTION_NAME::_finish;
    s.level = 3;
    s.weight = 1.5e-5f;
    s.helped = true;
    s.tags = {"red", "fast"};
    return s;
}

// A spreadsheet row: cells become text (numbers in their shortest form, booleans as True or
// False), each column fills the member of exactly its name, and the row key is the member named
// "id" in any letter case.
std::string FillFromRow(const json& row, LevelStatus& record) {
    const auto& type = reflect::TypeOf<LevelStatus>();
    for (auto it = row.begin(); it != row.end(); ++it) {
        const reflect::FieldInfo* field = type.FindField(it.key());
        if (field == nullptr)
            continue;
        std::string text = it->is_string()    ? it->get<std::string>()
                           : it->is_boolean() ? (it->get<bool>() ? "True" : "False")
                                              : it->dump();
        EXPECT_TRUE(reflect::SetFromText(&record, *field, text, true)) << it.key() << "=" << text;
    }
    const reflect::FieldInfo* id = reflect::IdField(type);
    return id != nullptr ? reflect::ToText(id->Get(&record), id->type()) : std::string();
}

TEST_F(ReflectRecordTest, OneRecordTravelsThroughTemplatesRowsAnalyticsAndSaves) {
    const LevelStatus expected = Sample();

    // 1. Designer-set fields of a template, then a copy of it.
    std::string error;
    auto t = content::ReadTemplateText(R"({"root": {"name": "Holder", "components": [
        {"type": "Tests.StatusHolder", "fields": {"status": {
          "Id": "L3", "action_name": "_finish", "level": 3, "weight": 1.5e-5, "helped": true,
          "tags": ["red", "fast"]}}}]}})",
                                       "holder.json", &error);
    ASSERT_TRUE(t) << error;
    auto copy = Instantiate(*t);
    EXPECT_EQ(copy->GetComponent<StatusHolder>()->status, expected);

    // 2. A spreadsheet row.
    LevelStatus fromRow;
    std::string key = FillFromRow(json::parse(R"({"Id": "L3", "action_name": "_FINISH",
        "level": 3, "weight": 1.5e-5, "helped": true, "tags": "red, fast", "extra": 1})"),
                                  fromRow);
    EXPECT_EQ(key, "L3");
    EXPECT_EQ(fromRow, expected);

    // 3. Analytics properties: declaration order, enums by name, numbers as text.
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(reflect::FieldTexts(expected), (P{{"eventName", "level_status"},
                                                {"Id", "L3"},
                                                {"action_name", "_finish"},
                                                {"level", "3"},
                                                {"weight", "1.5E-05"},
                                                {"helped", "True"},
                                                {"tags", "red,fast"}}));

    // 4. A save file by field name; fields it does not know are ignored, missing ones kept.
    json saved = reflect::ToJson(expected);
    EXPECT_EQ(saved["action_name"], "_finish");
    EXPECT_EQ(saved["weight"], 1.5e-5);
    saved["removedLongAgo"] = 5;
    LevelStatus loaded;
    ASSERT_TRUE(reflect::FromJson(saved, loaded, &error)) << error;
    EXPECT_EQ(loaded, expected);
    LevelStatus partial;
    partial.level = 9;
    ASSERT_TRUE(reflect::FromJson(json{{"Id", "L4"}}, partial));
    EXPECT_EQ(partial.level, 9);
    EXPECT_EQ(partial.Id, "L4");
}

TEST(ReflectSaveTest, ABadSaveLeavesTheRecordUnchangedAndSaysWhere) {
    LevelStatus record = Sample();
    std::string error;
    EXPECT_FALSE(reflect::FromJson(json{{"Id", "L9"}, {"level", "three"}}, record, &error));
    EXPECT_EQ(record, Sample());
    EXPECT_EQ(error,
              "$.level: expected an integer from -2147483648 to 2147483647, found the text "
              "\"three\"");
    EXPECT_FALSE(reflect::FromJson(json{{"tags", {"a", 2}}}, record, &error));
    EXPECT_EQ(error, "$.tags[1]: expected a text, found the number 2");
}

}  // namespace
