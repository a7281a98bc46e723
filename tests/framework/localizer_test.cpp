// Text localizers over a real localization service: painting at start, repainting on language
// changes, the string processor, unregistering, and the missing-service and missing-label paths.
// Also the localization keys and their configuration in the game's content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/localization/LocalizationService.h"
#include "data/sheet/RSDAsset.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/GameObject.h"
#include "framework/localization/LocalizationKey.h"
#include "framework/localization/TextLocalizer.h"
#include "framework/services/ServiceLocator.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/SheetAsset.h"

using engine::Label;
using engine::LogType;
using engine::SystemLanguage;
using Rook::Localization::ILocalizable;
using Rook::Localization::ILocalizationService;
using Rook::Localization::LocalizationKey;
using Rook::Localization::LocalizationService;
using Rook::Localization::RichTextLocalizer;
using Rook::Localization::TextLocalizer;
using Rook::Services::ServiceLocator;

namespace {

// The real service, counting who registers and unregisters.
class CountingService : public LocalizationService {
  public:
    using LocalizationService::LocalizationService;
    // The pointer is noted before forwarding, so it is on record even while the real service is
    // still handling the registration. The list keeps raw pointers that may outlive their
    // components; use them for comparing addresses and do not dereference them.
    void Register(ILocalizable* l) override {
        registered.push_back(l);
        LocalizationService::Register(l);
    }
    void Unregister(ILocalizable* l) override {
        unregistered.push_back(l);
        LocalizationService::Unregister(l);
    }
    // Both lists keep the order of calls and any repeats, so comparing a whole vector also proves
    // that nothing was registered or unregistered twice.
    std::vector<ILocalizable*> registered, unregistered;
};

class LocalizerTest : public trickbox::testing::FrameworkTest {
  protected:
    // The base fixture is set up first. If the ASSERT below fails, SetUp returns early and gtest
    // skips the test body, so no test runs with a null service_.
    void SetUp() override {
        FrameworkTest::SetUp();
        // English is the only language column. The tests use that for the fallback from another
        // language, and use ids absent from these two rows for the missing-text path.
        ASSERT_TRUE(trickbox::testing::ReadSheets(
            asset_, {trickbox::testing::SheetDesc("Texts", "Rook.Localization.LocalizationData")},
            R"({"Texts": [
            {"Id": "W_1", "English": "well done"},
            {"Id": "EarnBrain", "English": "You earned {0} brains"}]})"));
        // The fixture keeps its own shared pointer, so the recorded calls can still be read after
        // the locator has been given another service or has dropped this one.
        service_ = std::make_shared<CountingService>(asset_);
        ServiceLocator::Register<ILocalizationService>(service_);
    }

    // An object with a label showing `text` and a localizer of class T for `id`.
    template <typename T>
    engine::Ref<T> MakeLocalizer(const std::string& id, const std::string& text = "") {
        // The fields are filled in after AddComponent but before any Step. The localizer reads
        // them when it starts, so a test must finish its changes to id or textComponent before its
        // first Step.
        auto go = engine::GameObject::CreateUI("Title");
        auto label = go->AddComponent<Label>();
        label->SetText(text);
        auto localizer = go->AddComponent<T>();
        localizer->textComponent = label;
        localizer->id = id;
        return localizer;
    }
    // Taking the common LabelLocalizer reference lets one helper serve both TextLocalizer and
    // RichTextLocalizer. It needs a localizer whose textComponent is set.
    static std::string LabelText(const engine::Ref<Rook::Localization::LabelLocalizer>& l) {
        return l->textComponent->text();
    }

    // Declared before service_, which is built from it, so that it is constructed earlier and
    // destroyed later than the fixture's own reference to the service.
    Rook::Sheet::RSDAsset asset_;
    std::shared_ptr<CountingService> service_;
};

TEST_F(LocalizerTest, StartRegistersAndPaintsAtOnceAndLanguageChangesRepaint) {
    auto text = MakeLocalizer<TextLocalizer>("W_1", "W_1");
    auto rich = MakeLocalizer<RichTextLocalizer>("Nope", "Nope");
    EXPECT_EQ(LabelText(text), "W_1");  // nothing before the component starts
    Step();
    EXPECT_EQ(LabelText(text), "well done");
    // An id without a row gives a visible placeholder made of the id and the current language,
    // here "Nope" and English, instead of an empty label.
    EXPECT_EQ(LabelText(rich), "Missing Nope English");
    ASSERT_EQ(service_->registered.size(), 2u);
    // The cast selects the address of the ILocalizable part of the component, which is the pointer
    // the service was handed.
    EXPECT_EQ(service_->registered[0], static_cast<ILocalizable*>(text.get()));

    // Overwriting the label makes a repaint observable. The language set next is the one already
    // in use, so this also shows that SetLanguage repaints without an actual change.
    text->textComponent->SetText("stale");
    service_->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(LabelText(text), "well done");

    // A language without a table: the lookup falls back to English and says so.
    text->textComponent->SetText("stale");
    service_->SetLanguage(SystemLanguage::Unknown);
    EXPECT_EQ(LabelText(text), "well done");
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "Localization sheet does not contain language Unknown"));
}

TEST_F(LocalizerTest, DestroyUnregistersFromTheServiceItRegisteredWith) {
    auto first = MakeLocalizer<TextLocalizer>("W_1");
    auto second = MakeLocalizer<RichTextLocalizer>("W_1");
    Step();
    // Kept as a plain pointer because the reference `first` becomes empty once the object is
    // destroyed, while the check on the unregistered list still needs the address.
    ILocalizable* firstListener = first.get();

    // The locator gets another service; the component still leaves the one it joined.
    auto other = std::make_shared<CountingService>(asset_);
    ServiceLocator::Register<ILocalizationService>(other);
    // The checks wait for the Step after Destroy; by then the component is gone and has left its
    // service.
    engine::Object::Destroy(&first->gameObject());
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(service_->unregistered, (std::vector<ILocalizable*>{firstListener}));
    EXPECT_TRUE(other->unregistered.empty());

    // The service no longer calls it (a call would reach freed memory under the sanitizers).
    second->textComponent->SetText("stale");
    // Repaints the registered localizers in the current language, so the service has to walk its
    // listeners after one of them was destroyed.
    service_->ApplyCurrentLanguage();
    EXPECT_EQ(LabelText(second), "well done");

    // Tearing the engine down unregisters the rest.
    ILocalizable* secondListener = second.get();
    // The second listener's address had to be saved before this line, since the component dies
    // with the engine. service_ belongs to the fixture and stays readable afterwards.
    engine_.reset();
    EXPECT_EQ(service_->unregistered, (std::vector<ILocalizable*>{firstListener, secondListener}));
}

TEST_F(LocalizerTest, ProcessorShapesTheLocalizedText) {
    std::string error;
    // The modifiers run in the order of the processor's list, not in the order the components are
    // declared. "well done" becomes "Well Done", then "<b>Well Done", then "<b>Well Done</b>". The
    // null entry between them is passed over and does not end the chain.
    auto tmpl = engine::content::ReadTemplateText(R"({"root": {
        "name": "Win", "rectTransform": {},
        "components": [
          {"type": "engine.Label", "fields": {"text": "W_1"}},
          {"type": "Rook.Util.PrefixModifier", "fields": {"prefix": "<b>"}},
          {"type": "Rook.Util.TitleCaseModifier"},
          {"type": "Rook.Util.AppendModifier", "fields": {"text": "</b>"}},
          {"type": "Rook.Util.StringProcessor", "fields": {"modifiers": [
            {"object": "Win", "component": "Rook.Util.TitleCaseModifier"},
            null,
            {"object": "Win", "component": "Rook.Util.PrefixModifier"},
            {"object": "Win", "component": "Rook.Util.AppendModifier"}]}},
          {"type": "Rook.Localization.RichTextLocalizer", "fields": {
            "textComponent": "Win", "id": "W_1", "_stringProcessor": "Win"}}
        ]}})",
                                                  "win.json", &error);
    ASSERT_TRUE(tmpl) << error;
    auto win = engine::Instantiate(*tmpl);
    Step();
    auto label = win->GetComponent<Label>();
    EXPECT_EQ(label->text(), "<b>Well Done</b>");
    // The label keeps the tags in text() and leaves them out of visibleText(), so a test on what
    // the player reads should use the latter.
    EXPECT_EQ(label->visibleText(), "Well Done");
    EXPECT_EQ(win->GetComponent<RichTextLocalizer>()->Text(), "<b>Well Done</b>");
}

TEST_F(LocalizerTest, WithoutAServiceLogsAndLeavesTheLabel) {
    // SetUp has already registered a service, so it must be removed before the first Step, when
    // the localizers look for one.
    ServiceLocator::RemoveService<ILocalizationService>();
    auto text = MakeLocalizer<TextLocalizer>("W_1", "W_1");
    auto rich = MakeLocalizer<RichTextLocalizer>("W_1", "W_1");
    Step(2);
    // The labels keep the text they were created with; a missing service neither blanks them nor
    // writes a placeholder.
    EXPECT_EQ(LabelText(text), "W_1");
    EXPECT_EQ(LabelText(rich), "W_1");
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "TextLocalizer: no ILocalizationService registered"));
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "RichTextLocalizer: no ILocalizationService registered"));
    engine::Object::Destroy(&text->gameObject());
    Step();
    // A localizer that found no service when it started has none to leave, so destroying it makes
    // no Unregister call.
    EXPECT_TRUE(service_->unregistered.empty());
}

TEST_F(LocalizerTest, MissingLabelIsLoggedAndResetTakesTheOwnLabel) {
    auto go = engine::GameObject::CreateUI("Badge");
    auto localizer = go->AddComponent<TextLocalizer>();
    localizer->id = "W_1";
    Step();
    // Without a label, Text() gives an empty string instead of failing, and the log names both the
    // object and the id that could not be shown.
    EXPECT_EQ(localizer->Text(), "");
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "TextLocalizer on Badge: no textComponent to show W_1"));

    localizer->Reset();  // no label on the object: nothing to take
    EXPECT_FALSE(localizer->textComponent);
    EXPECT_EQ(localizer->id, "W_1");

    auto label = go->AddComponent<Label>();
    label->SetText("EarnBrain");
    // Reset now finds a label on its own object and takes two things from it: the component itself
    // and its current text as the id, which replaces "W_1".
    localizer->Reset();
    EXPECT_EQ(localizer->textComponent, label);
    EXPECT_EQ(localizer->id, "EarnBrain");
    // Text() reads what the label shows. Reset does not localize, so this is still the raw id
    // until the service applies a language.
    EXPECT_EQ(localizer->Text(), "EarnBrain");
    // No Step has run since the label was added, so this repaint works only because the localizer
    // registered during the earlier Step, even though it had no label then. "{0}" stays in the
    // result, as a localizer passes no parameters.
    service_->ApplyCurrentLanguage();
    EXPECT_EQ(label->text(), "You earned {0} brains");
}

TEST(LocalizationKeyTest, ConvertsToTheNameAfterTheLastSlash) {
    // The split is at the last slash: "Screens/Win/W_1" gives the name "W_1" and the category
    // "Screens/Win", inner slash included. Without a slash the whole key is the name and the
    // category is empty.
    const struct {
        const char* key;
        const char* text;
        const char* category;
    } cases[] = {{"Currency/EarnBrain", "EarnBrain", "Currency"},
                 {"Screens/Win/W_1", "W_1", "Screens/Win"},
                 {"AdNetworkError", "AdNetworkError", ""},
                 {"", "", ""}};
    for (const auto& c : cases) {
        LocalizationKey key(c.key);
        EXPECT_EQ(std::string(key), c.text) << c.key;
        EXPECT_EQ(key.category(), c.category) << c.key;
        EXPECT_EQ(key.fullPath(), c.key);
    }
    EXPECT_EQ(std::string(LocalizationKey()), "");
    // Binding to a const reference keeps the temporary key alive to the end of the scope. Through
    // the base class the key must still give the short name and not the full path.
    const Rook::Keyword& asKeyword = LocalizationKey("a/b");
    EXPECT_EQ(asKeyword.ToString(), "b");
}

// The game's own content carries both keyword configurations.
class ContentKeywordsTest : public trickbox::testing::FrameworkTest {
  protected:
    // Mounted content is not owned by the fixture, so it is dropped here, before the base tears
    // down, to keep it from reaching later tests.
    void TearDown() override {
        engine::content::Reset();
        FrameworkTest::TearDown();
    }
};

TEST_F(ContentKeywordsTest, GameContentHasBothConfigurations) {
    // Three parent_path calls go from this source file to its directory, then to tests, then to
    // the root that holds content. The test therefore needs the source tree at run time, and if
    // the compiler was given a relative path, a matching working directory.
    const auto dir =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(engine::content::Mount(dir.string())) << log_->Dump();
    auto keys = Rook::Localization::LocalizationKeys::Config();
    ASSERT_TRUE(keys) << log_->Dump();
    // The categories are flattened because the test asks only whether an id is offered somewhere,
    // not under which category.
    std::vector<std::string> all;
    for (const auto& category : keys->keyWordCategories)
        all.insert(all.end(), category.keywords.begin(), category.keywords.end());
    for (const char* id : {"EarnBrain", "ConsumeBrain", "NotEnoughCurrency", "AdNetworkError"})
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
    EXPECT_TRUE(Rook::Keywords::Config()) << log_->Dump();
    // Both configurations exist but must be separate objects; a lookup that returned the same one
    // for both keyword types would pass the checks above and fail here.
    EXPECT_NE(Rook::Keywords::Config(), keys);
}

}  // namespace
