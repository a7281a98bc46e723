// The localization service over a spreadsheet-data asset: lookups, marker texts, formatting,
// languages without a table and listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/localization/LocalizationService.h"
#include "data/sheet/RSDAsset.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SheetAsset.h"

using engine::LogType;
using engine::SystemLanguage;
using Rook::Localization::FormatText;
using Rook::Localization::ILocalizable;
using Rook::Localization::LocalizationData;
using Rook::Localization::LocalizationService;
using Rook::Sheet::RSDAsset;
using trickbox::testing::ReadSheets;
using trickbox::testing::SheetDesc;

namespace {

// Runs LocalizationService over an RSDAsset that the fixture fills from JSON, so lookups pass
// through real sheet reading. The tests check the returned text together with the log, because a
// missing id or language gives a marker text instead of a failure. View records the languages it
// hears, which lets the listener test count notifications and see the latest one.
class View : public ILocalizable {
  public:
    void OnLocalizing(SystemLanguage language) override { heard.push_back(language); }
    std::vector<SystemLanguage> heard;
};

class LocalizationServiceTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One sheet names its class in full and the other by its bare name; both have to resolve
        // to LocalizationData. If reading fails, the assertion leaves SetUp before service exists,
        // and the test body is not run.
        ASSERT_TRUE(ReadSheets(asset,
                               {SheetDesc("Texts", "Rook.Localization.LocalizationData"),
                                SheetDesc("More", "LocalizationData")},
                               R"({
          "Texts": [
            {"Id": "EarnBrain", "English": "You earned {0} brains"},
            {"Id": "Empty", "English": ""},
            {"Id": "Two", "English": "{1} then {0}, {{literal}}, {2} {x} {0:N} {"},
            {"Id": "", "English": "no id"}
          ],
          "More": [
            {"Id": "EarnBrain", "English": "second"},
            {"Id": "W_1", "English": "Well done"}
          ]
        })"));
        service = std::make_unique<LocalizationService>(asset);
    }
    // Declared before service and therefore destroyed after it, so the asset outlives the service
    // built on it.
    RSDAsset asset;
    std::unique_ptr<LocalizationService> service;
};

TEST_F(LocalizationServiceTest, LooksUpInEnglishWithMarkerTexts) {
    EXPECT_EQ(service->CurrentLanguage(), SystemLanguage::English);
    EXPECT_TRUE(service->SupportLanguage(SystemLanguage::English));
    EXPECT_FALSE(service->SupportLanguage(SystemLanguage::Unknown));
    // An id with an empty text and an id that is absent have different markers, and the wording
    // changes again when parameters are passed.
    const struct {
        const char* id;
        const char* plain;
        const char* withParameter;
    } cases[] = {
        {"W_1", "Well done", "Well done"},
        {"EarnBrain", "You earned {0} brains", "You earned 5 brains"},
        {"Empty", "Missing Text Empty English", "Empty Missing English"},
        {"Nope", "Missing Nope English", "Id Missing Nope English"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service->GetLocalizedString(c.id), c.plain) << c.id;
        EXPECT_EQ(service->GetLocalizedString(c.id, {"5"}), c.withParameter) << c.id;
    }
}

TEST_F(LocalizationServiceTest, BuildingKeepsTheFirstOfARepeatedIdAndSkipsRowsWithoutOne) {
    // The sheet Texts comes first, so its row wins over "second" from More.
    EXPECT_EQ(service->GetLocalizedString("EarnBrain"), "You earned {0} brains");
    EXPECT_TRUE(log_->Contains(LogType::Warning, "id EarnBrain repeated in sheet More"));
    EXPECT_TRUE(log_->Contains(LogType::Warning, "a row of sheet Texts has no Id"));
    // The row without an Id was not stored under the empty key; the marker shows two blanks where
    // the id would stand.
    EXPECT_EQ(service->GetLocalizedString(""), "Missing  English");
}

TEST_F(LocalizationServiceTest, FormattingNeverThrowsAndLeavesBadPlaceholdersLiteral) {
    // With two parameters, {1} and {0} are filled and the doubled braces become single ones. {2}
    // has no parameter, {x} and {0:N} are not plain indexes, and the last brace is never closed,
    // so these stay as written.
    EXPECT_EQ(service->GetLocalizedString("Two", {"a", "b"}),
              "b then a, {literal}, {2} {x} {0:N} {");
    // The long run of digits is too large for the built-in integer types; it has to stay literal
    // rather than throw or wrap round to a valid index.
    const struct {
        const char* format;
        std::vector<std::string> parameters;
        const char* expected;
    } cases[] = {
        {"{0}{0}", {"x"}, "xx"},
        {"{10}", {"a"}, "{10}"},
        {"{99999999999999999999999}", {"a"}, "{99999999999999999999999}"},
        {"}", {}, "}"},
        {"{", {}, "{"},
        {"{0", {"a"}, "{0"},
        {"", {"a"}, ""},
        {"{-1}", {"a"}, "{-1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.format, c.parameters), c.expected) << c.format;
}

TEST_F(LocalizationServiceTest, LanguageWithoutATableFallsBackOrAnswersNoSupport) {
    service->SetLanguage(SystemLanguage::Unknown);
    // Cleared after the language change, so the count below covers the two lookups alone.
    log_->Clear();
    // The current language has no table, so the English text is used and an error is logged for
    // the lookup.
    EXPECT_EQ(service->GetLocalizedString("W_1"), "Well done");
    EXPECT_EQ(service->GetLocalizedString("EarnBrain", {"7"}), "You earned 7 brains");
    EXPECT_EQ(log_->Count(LogType::Error), 2u);
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "Localization sheet does not contain language Unknown"));
    // A language passed explicitly gets no such fallback: the answer is a marker, worded
    // differently with parameters.
    EXPECT_EQ(service->GetLocalizedString("W_1", SystemLanguage::Unknown), "No Support Unknown");
    EXPECT_EQ(service->GetLocalizedString("W_1", SystemLanguage::Unknown, {"1"}),
              "Not Support Unknown");
}

TEST_F(LocalizationServiceTest, ListenersHearRegistrationAndEveryChange) {
    View view;
    service->Register(&view);
    // A second registration of the same view is kept as a second entry, so the next change is
    // heard twice: 2 + 2 = 4.
    service->Register(&view);
    EXPECT_EQ(view.heard.size(), 2u);  // painted at once, each time
    service->SetLanguage(SystemLanguage::Unknown);
    EXPECT_EQ(view.heard.size(), 4u);
    // Removes one of the two entries; the remaining one hears the next call, which gives 5.
    service->Unregister(&view);
    service->ApplyCurrentLanguage();
    EXPECT_EQ(view.heard.size(), 5u);
    EXPECT_EQ(view.heard.back(), SystemLanguage::Unknown);
    service->ClearListeners();
    service->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(view.heard.size(), 5u);
    service->Unregister(&view);  // absent: nothing
}

TEST(LocalizationDataTest, TextForm) {
    LocalizationData row;
    row.Id = "a";
    row.English = "b";
    row.Vietnamese = "c";
    // Set to show that the text form leaves Korean out.
    row.Korean = "k";
    EXPECT_EQ(row.ToString(), "Id: a, English: b, Vietnamese: c");
}

}  // namespace
