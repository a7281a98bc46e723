// The "Brain" currency: whole-number totals, the consumer's notices and their order, the tracked
// changes and their messages, refused records.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/localization/LocalizationService.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/messaging/Messenger.h"
#include "framework/services/ServiceLocator.h"
#include "game/core/EventKey.h"
#include "game/currency/Currency.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogType;
using Game::CurrencyType;
using Rook::EventSystem::Messenger;

// Stands in for the game's notices and keeps each text with a prefix for the call it came through,
// so one comparison checks the kind, the wording, the order and that nothing else was shown.
class RecordingNotices : public Game::ICurrencyNotices {
  public:
    bool ShowAutoHide(const std::string& text) override {
        shown.push_back("auto: " + text);
        return true;
    }
    bool ShowOkNoTitle(const std::string& text) override {
        shown.push_back("ok: " + text);
        return true;
    }
    std::vector<std::string> shown;
};

// The texts of the localization sheet that the consumer uses.
class FixedTexts : public Rook::Localization::ILocalizationService {
  public:
    engine::SystemLanguage CurrentLanguage() const override { return engine::SystemLanguage::English; }
    // Listeners and language changes are ignored, as the texts stay in English throughout.
    void Register(Rook::Localization::ILocalizable*) override {}
    void Unregister(Rook::Localization::ILocalizable*) override {}
    void SetLanguage(engine::SystemLanguage) override {}
    bool SupportLanguage(engine::SystemLanguage) const override { return true; }
    void ApplyCurrentLanguage() override {}
    void ClearListeners() override {}
    // Looks the pattern up by id and then fills it in: "EarnBrain" with the parameter "75" gives
    // "+75 Brain".
    std::string GetLocalizedString(std::string_view id,
                                   const std::vector<std::string>& parameters) override {
        return Rook::Localization::FormatText(GetLocalizedString(id), parameters);
    }
    std::string GetLocalizedString(std::string_view id) override {
        if (id == "EarnBrain")
            return "+{0} Brain";
        if (id == "ConsumeBrain")
            return "-{0} Brain";
        if (id == "NotEnoughCurrency")
            return "Not enough {0}!";
        // An id without a text comes back as itself, so a wrong id shows up in the compared
        // notice.
        return std::string(id);
    }
};

class CurrencyTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        texts_ = std::make_shared<FixedTexts>();
        // The locator is shared by the whole process, so this is registered before a test uses the
        // consumer and removed again in TearDown.
        Rook::Services::ServiceLocator::Register<Rook::Localization::ILocalizationService>(texts_);
        repository_.AddCurrency(std::make_shared<Game::Currency>(
            "Brain", CurrencyType::Brain, std::numeric_limits<float>::max()));
    }
    void TearDown() override {
        Rook::Services::ServiceLocator::RemoveService<Rook::Localization::ILocalizationService>();
        // One test registers listeners that refer to its own local variables, so none may stay
        // behind for a later broadcast.
        Messenger::Cleanup(true);
        EngineTest::TearDown();
    }
    // Looks the record up anew on each call and throws CurrencyException if there is none, as the
    // last test shows.
    Game::Currency& Brain() { return repository_.GetCurrency(CurrencyType::Brain); }

    std::shared_ptr<FixedTexts> texts_;
    Game::CurrencyRepository repository_;
    RecordingNotices notices_;
    // Holds pointers to the two members above, so it is declared after them: they are built before
    // it and destroyed after it.
    Game::LocalCurrencyConsumer consumer_{&repository_, &notices_};
};

TEST_F(CurrencyTest, AFractionalTotalCountsAsTheNextWholeNumber) {
    // 49.5 is rounded up to 50 before it is compared, so a price of 50 can be paid and 50.5
    // cannot.
    repository_.SetAmount(CurrencyType::Brain, 49.5f);
    EXPECT_EQ(Brain().TotalAmount(), 50);
    EXPECT_TRUE(repository_.HasEnough(CurrencyType::Brain, 50.f));
    EXPECT_FALSE(repository_.HasEnough(CurrencyType::Brain, 50.5f));
    auto paid = consumer_.Sink(CurrencyType::Brain, 50.f);
    ASSERT_TRUE(paid.IsCompleted());  // the work is done within the call
    EXPECT_TRUE(paid.Result());
    // Paying 50 out of 49.5 leaves exactly 0, not -0.5.
    EXPECT_EQ(Brain().TotalAmountFloat(), 0.f);
    EXPECT_EQ(notices_.shown, std::vector<std::string>{"auto: -50 Brain"});

    repository_.SetAmount(CurrencyType::Brain, 0.f);
    // A total equal to the price is enough, and that holds at zero too.
    EXPECT_TRUE(repository_.HasEnough(CurrencyType::Brain, 0.f));
}

TEST_F(CurrencyTest, EarningShowsTheNoticeBeforeTheAmountChanges) {
    std::vector<std::size_t> noticesWhenTold;
    // Notes how many notices had been shown at the moment the amount changed. The single 1
    // expected below means that the listener was told once and that the notice was already there;
    // a 0 would mean the amount changed first.
    Brain().AddListener([&](float) { noticesWhenTold.push_back(notices_.shown.size()); });
    auto earned = consumer_.Source(CurrencyType::Brain, 75.f);
    ASSERT_TRUE(earned.IsCompleted());
    EXPECT_EQ(Brain().TotalAmount(), 75);
    EXPECT_EQ(notices_.shown, std::vector<std::string>{"auto: +75 Brain"});
    EXPECT_EQ(noticesWhenTold, std::vector<std::size_t>{1});
}

TEST_F(CurrencyTest, PayingTooMuchShowsTheOkNoticeAndTakesNothing) {
    repository_.SetAmount(CurrencyType::Brain, 20.f);
    auto paid = consumer_.Sink(CurrencyType::Brain, 50.f);
    ASSERT_TRUE(paid.IsCompleted());
    EXPECT_FALSE(paid.Result());
    EXPECT_EQ(Brain().TotalAmount(), 20);
    // The whole list is compared, so this also proves that no "-50 Brain" notice was shown for the
    // refused payment.
    EXPECT_EQ(notices_.shown, std::vector<std::string>{"ok: Not enough Brain!"});
    // The text is matched exactly as it is logged, capitals included.
    EXPECT_TRUE(log_->Contains(LogType::Error, "Not enough mATH 50"));
}

TEST_F(CurrencyTest, TrackedChangesLogAndBroadcastOnlyAboveZero) {
    struct Heard {
        std::string name;
        CurrencyType type;
        float amount;
        std::string location, product;
    };
    std::vector<Heard> heard;
    for (const char* name : {Game::EventKey::SourceCurrency, Game::EventKey::SinkCurrency}) {
        // Copied into a string that the callback captures by value, so each of the two listeners
        // reports its own event name.
        const std::string n = name;
        // The four types are the currency, the amount, the place and the product, in the order in
        // which the repository sends them.
        Messenger::AddListener<CurrencyType, float, std::string, std::string>(
            name, Rook::EventSystem::Callback<CurrencyType, float, std::string, std::string>(
                      [&heard, n](CurrencyType t, float a, std::string l, std::string p) {
                          heard.push_back({n, t, a, l, p});
                      }));
    }
    repository_.AddAmount(CurrencyType::Brain, 30.f, "WinView", "video");
    repository_.SubstractAmount(CurrencyType::Brain, 10.f, "Gameplay", "hint");
    // One message for each change, in call order: index 0 is the earning and index 1 the spending.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, "srccur");
    EXPECT_EQ(heard[0].type, CurrencyType::Brain);
    EXPECT_EQ(heard[0].amount, 30.f);
    EXPECT_EQ(heard[0].location, "WinView");
    EXPECT_EQ(heard[0].product, "video");
    EXPECT_EQ(heard[1].name, "sinkcur");
    EXPECT_TRUE(log_->Contains(LogType::Info, "Earn 30 Brain from video at WinView"));
    EXPECT_TRUE(log_->Contains(LogType::Info, "Use 10 Brain for hint at Gameplay"));
    // 30 earned less 10 spent.
    EXPECT_EQ(Brain().TotalAmount(), 20);

    // Drops the two lines checked above, so the count of zero further down covers only the calls
    // with an amount of 0.
    log_->Clear();
    int told = 0;
    Brain().AddListener([&](float) { ++told; });
    repository_.AddAmount(CurrencyType::Brain, 0.f, "WinView", "video");
    repository_.SubstractAmount(CurrencyType::Brain, 0.f, "Gameplay", "hint");
    // Still the two messages from before: a zero amount is neither broadcast nor logged, and the
    // total stays at 20.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(log_->Count(LogType::Info), 0u);
    EXPECT_EQ(Brain().TotalAmount(), 20);
}

TEST_F(CurrencyTest, OneRecordPerTypeAndMissingTypesAreRefused) {
    // A total other than zero shows that the refused record did not replace the first one: both
    // the name and the 7 must survive.
    repository_.SetAmount(CurrencyType::Brain, 7.f);
    EXPECT_THROW(repository_.AddCurrency(std::make_shared<Game::Currency>(
                     "Other", CurrencyType::Brain, 10.f)),
                 Game::CurrencyException);
    EXPECT_EQ(repository_.GetCurrencyName(CurrencyType::Brain), "Brain");
    EXPECT_EQ(Brain().TotalAmount(), 7);
    // Asking whether a type exists is the harmless way to find out; fetching a missing one throws
    // instead of returning an empty record.
    Game::CurrencyRepository empty;
    EXPECT_FALSE(empty.HasCurrencyType(CurrencyType::Brain));
    EXPECT_THROW(empty.GetCurrency(CurrencyType::Brain), Game::CurrencyException);
}

}  // namespace
