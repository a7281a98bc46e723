// Modal dialogs from the game's own content: stacking and the shared count, the once-only form,
// the rating dialog's outcomes, the toast's self-hide, repeated hides, and the manager's errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Prefs.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/IAudioService.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/messaging/Messenger.h"
#include "framework/services/ServiceLocator.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/CopyingPools.h"

using namespace engine;
using Framework::DialogId;
using Rook::Services::ServiceLocator;
using namespace Rook::UI;
namespace fs = std::filesystem;

namespace {

// An audio service that only remembers which sounds were asked for. The volumes are constants and
// the remaining calls do nothing, since the dialogs are checked by their play requests.
class SoundLog : public AudioService::IAudioService {
  public:
    std::vector<std::string> played;
    float SoundVol() const override { return 1.f; }
    float MusicVol() const override { return 1.f; }
    // The name arrives as a string_view, which may not outlive the call, so a string of its own is
    // stored.
    void PlaySound(std::string_view name) override { played.emplace_back(name); }
    void StopSound(std::string_view) override {}
    void SetSoundVol(float) override {}
    void SetMusicVol(float) override {}
};

// Runs against the game's real content directory. SetUp points the preferences at an empty
// directory, registers a pool and an audio service, and builds the DialogManager from its
// template, so each test starts with an initialised manager and no dialog shown.
class DialogsTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        dataDir_ = fs::temp_directory_path() /
                   ("trickbox-dialogs-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir_);
        // The path is set before Prefs::Reset, so that the values read next come from this empty
        // directory and not from what an earlier test stored.
        Application::SetPersistentDataPath(dataDir_.string());
        Prefs::Reset();
        // Three parents up from tests/framework/dialogs_test.cpp is the project root. The path
        // comes from the compiler, so a relative one only resolves when the test runs from the
        // matching working directory.
        const fs::path content = fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";
        ASSERT_TRUE(content::Mount(content.string())) << log_->Dump();
        pools_ = std::make_shared<trickbox::testing::CopyingPools>();
        sounds_ = std::make_shared<SoundLog>();
        // Both services are in place before the manager is made and shows its first dialog.
        ServiceLocator::Register<Rook::Pools::IPoolService>(pools_);
        ServiceLocator::Register<AudioService::IAudioService>(sounds_);
        auto templ = Resources::Load<ObjectTemplate>("Dialogs/DialogManager");
        ASSERT_TRUE(templ) << log_->Dump();
        manager_ = Instantiate(*templ)->GetComponent<DialogManager>();
        ASSERT_TRUE(manager_);
        manager_->Initialize();
        // The shipped data must initialise without errors. DialogErrorTest also depends on this,
        // because it compares the complete list of errors logged up to its check.
        ASSERT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
    }
    void TearDown() override {
        content::Reset();
        FrameworkTest::TearDown();
        // The cached preferences are dropped before their directory is removed, so the next test
        // does not inherit them.
        Prefs::Reset();
        fs::remove_all(dataDir_);
    }
    // The Canvas is used without a check: the dialog must carry one on its own object.
    static int Order(const BaseModalDialog& d) { return d.GetComponent<Canvas>()->sortingOrder(); }
    template <typename T>
    static std::size_t Live() {
        // Searches the existing objects and not the manager's list, so a dialog that is hiding but
        // not yet given back is counted.
        return GameObject::FindObjectsOfType<T>(true).size();
    }

    fs::path dataDir_;
    std::shared_ptr<trickbox::testing::CopyingPools> pools_;
    std::shared_ptr<SoundLog> sounds_;
    Ref<DialogManager> manager_;
};

TEST_F(DialogsTest, NoticesStackOneAboveTheOtherAndTheCountReturnsToZero) {
    auto first = manager_->TryShowModalDialog<NotificationOkDialog>(DialogId::Hint);
    auto second = manager_->TryShowModalDialog<NotificationOkDialog>(DialogId::Hint);
    ASSERT_TRUE(first && second);  // the plain form shows as many as asked for
    EXPECT_EQ(Order(*second), Order(*first) + 1);
    EXPECT_EQ(Order(*first), 101);  // the template's 100, raised by the count including itself
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 2);
    // Two sounds before any button was pressed: the click belongs to showing a dialog.
    EXPECT_EQ(sounds_->played, (std::vector<std::string>{"SFX_Click", "SFX_Click"}));
    EXPECT_EQ(manager_->currentShowDialogs().size(), 2u);
    first->SetContentText("Tap the lamp");
    EXPECT_EQ(first->contentText->text(), "Tap the lamp");

    int hidden = 0;
    first->AddOnHideAction([&] { ++hidden; });
    first->okButton->Press();
    second->okButton->Press();
    EXPECT_EQ(hidden, 1);
    // The count and the manager's list change as soon as the hide begins, while the objects live
    // on until their scale-down is over. The checks after Step(10) and Step(20) show this gap: two
    // are alive after 10 frames, none after 30.
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
    EXPECT_TRUE(manager_->currentShowDialogs().empty());
    Step(10);
    EXPECT_EQ(Live<NotificationOkDialog>(), 2u);  // still scaling down
    Step(20);
    EXPECT_EQ(Live<NotificationOkDialog>(), 0u);  // back to the pool when the scale-down ends
}

TEST_F(DialogsTest, HidingANoticeTwiceRaisesOnHideTwiceAndMovesTheCountOnce) {
    // A second dialog stays open so that counting down twice would show: the count would go 2, 1,
    // 0, where it must stop at 1.
    auto other = manager_->TryShowModalDialog<NotificationOkDialog>(DialogId::GenericOkNoTitle);
    auto notice = manager_->TryShowModalDialog<NotificationOkDialog>(DialogId::Hint);
    ASSERT_TRUE(other && notice);
    int onHide = 0, onHiding = 0;
    notice->AddOnHideAction([&] { ++onHide; });
    // The result of Add is kept in a named variable so that it lives until the end of the test.
    [[maybe_unused]] auto hiding = notice->OnHiding.Add([&](BaseModalDialog*) { ++onHiding; });
    notice->Hide();
    notice->Hide();
    // The hide action is not guarded against repeats, so a caller's action must bear being run
    // again. OnHiding, which is raised once, is the one to use for bookkeeping.
    EXPECT_EQ(onHide, 2);
    EXPECT_EQ(onHiding, 1);
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
    EXPECT_EQ(manager_->currentShowDialogs().size(), 1u);
}

TEST_F(DialogsTest, OnceOnlyRefusesWhileShowingAndAllowsDuringTheHide) {
    std::vector<std::string> calls;
    auto first = manager_->TryShowModalDialogOnce<YesNoDialog>(DialogId::GenericYesNo);
    ASSERT_TRUE(first);
    first->SetYesCallback([&] { calls.push_back("yes 1"); });
    first->SetNoCallback([&] { calls.push_back("no 1"); });
    // Taken after the first show, so the comparison below proves that a refusal comes before the
    // pool is asked for a copy.
    const int spawns = pools_->spawns;
    EXPECT_FALSE(manager_->TryShowModalDialogOnce<YesNoDialog>(DialogId::GenericYesNo));
    EXPECT_EQ(pools_->spawns, spawns);  // nothing spawned
    EXPECT_TRUE(manager_->IsShowingDialogType<YesNoDialog>(DialogId::GenericYesNo));
    // The same id asked for with another class is false: both the id and the class must match.
    EXPECT_FALSE(manager_->IsShowingDialogType<NotificationOkDialog>(DialogId::GenericYesNo));

    first->noButton->Press();
    // The dialog counts as hiding from the moment the button is pressed, and the once-only check
    // skips dialogs in that state.
    EXPECT_TRUE(first->isHiding());
    auto second = manager_->TryShowModalDialogOnce<YesNoDialog>(DialogId::GenericYesNo);
    ASSERT_TRUE(second);  // the first one is still animating out
    // The old dialog and the new one exist side by side, each with its own callbacks. That is why
    // the recorded calls are numbered.
    EXPECT_EQ(Live<YesNoDialog>(), 2u);
    second->SetYesCallback([&] { calls.push_back("yes 2"); });
    second->SetNoCallback([&] { calls.push_back("no 2"); });
    second->yesButton->Press();
    second->yesButton->Press();  // the listeners went with the first hide
    // No listeners run only for the No button; a Yes answer ends in a hide without them.
    EXPECT_EQ(calls, (std::vector<std::string>{"no 1", "yes 2"}));
    Step(30);
    // 30 frames cover both scale-downs, the one begun by the No button and the later one.
    EXPECT_EQ(Live<YesNoDialog>(), 0u);
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

// One way through the rating dialog and what must be left after it. The flag hides stands for
// several things at once: the dialog is gone, the count is back to 0 and the rated mark is stored.
struct RateCase {
    const char* name;
    int stars;          // tapped before the button (0: none)
    bool submit;        // submit, else the later button
    bool hides;
    int rateMessages;
    bool storeOpened;
};

// DialogsTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RateDialogTest : public DialogsTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateDialogTest, OutcomeOfTheButtons) {
    const RateCase& c = GetParam();
    int rateMessages = 0;
    // Counts the broadcasts of "rate", which the table expects only for a submitted rating of four
    // or five.
    Rook::EventSystem::Messenger::AddListener("rate", Rook::EventSystem::Callback<>([&] { ++rateMessages; }));
    auto dialog = manager_->TryShowModalDialogOnce<RateDialog>(DialogId::Rate);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->tmTittle->text(), "How would you rate Trickbox?");
    // Submit opens only after a star was tapped. This is what refuses the press in the
    // NoStarsSubmitIsRefused case.
    EXPECT_FALSE(dialog->submitBut->interactable);
    // Stars are counted from 1 and the buttons from 0, so four stars press index 3. With 0 no star
    // is tapped, which also avoids the index -1.
    if (c.stars > 0)
        dialog->starButton[static_cast<std::size_t>(c.stars - 1)]->Press();
    (c.submit ? dialog->submitBut : dialog->laterBut)->Press();
    Step();

    // One frame is enough for the Ref to go empty; unlike the notices, this dialog is not kept for
    // a scale-down.
    EXPECT_EQ(!dialog, c.hides);
    EXPECT_EQ(rateMessages, c.rateMessages);
    EXPECT_EQ(Application::openedUrls(),
              c.storeOpened ? std::vector<std::string>{"market://details?id=org.trickbox.game"}
                            : std::vector<std::string>{});
    Prefs::Reset();  // read back from the stored file
    // The mark is 1 for each outcome that closes the dialog, the later button and three stars
    // included, and stays 0 only for the refused submit.
    EXPECT_EQ(Prefs::GetInt("isAppRated", 0), c.hides ? 1 : 0);
    // After the refused submit the dialog is still shown and still counted.
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), c.hides ? 0 : 1);
}

// The cases lie on both sides of the limit: three stars only close the dialog, four also broadcast
// and open the store. LaterAfterFiveStars shows that the choice alone does neither. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ratings, RateDialogTest,
    ::testing::Values(RateCase{"NoStarsSubmitIsRefused", 0, true, false, 0, false},
                      RateCase{"ThreeStars", 3, true, true, 0, false},
                      RateCase{"FourStars", 4, true, true, 1, true},
                      RateCase{"FiveStars", 5, true, true, 1, true},
                      RateCase{"LaterAfterFiveStars", 5, false, true, 0, false},
                      RateCase{"Later", 0, false, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsTest, TappingAStarChoosesAndFillsThatManyStars) {
    auto dialog = manager_->TryShowModalDialog<RateDialog>(DialogId::Rate);
    ASSERT_TRUE(dialog);
    std::vector<int> rated;
    [[maybe_unused]] auto sub = dialog->OnRated.Add([&](std::int32_t r) { rated.push_back(r); });
    // Index 2 is the third star, so the event must carry 3.
    dialog->starButton[2]->Press();
    EXPECT_EQ(rated, std::vector<int>{3});
    EXPECT_TRUE(dialog->submitBut->interactable);
    // The first child of each star button is its filled picture. After a choice of 3, those at
    // indexes 0, 1 and 2 are active and the rest are not.
    for (std::size_t i = 0; i < dialog->starButton.size(); ++i)
        EXPECT_EQ(dialog->starButton[i]->transform().GetChild(0).gameObject().activeSelf(), i < 3)
            << i;
    // Choosing fewer stars must also empty the ones filled before, so the second star goes dark
    // again.
    dialog->starButton[0]->Press();
    EXPECT_EQ(dialog->ratedApp, 1);
    EXPECT_FALSE(dialog->starButton[1]->transform().GetChild(0).gameObject().activeSelf());
}

TEST_F(DialogsTest, AToastRisesAndIsDespawnedAfterItsDuration) {
    auto toast = manager_->TryShowModalDialog<AutoHideNotificationDialog>(DialogId::GenericAutoHide);
    ASSERT_TRUE(toast);
    toast->SetText("+75");
    EXPECT_EQ(toast->textUi->text(), "+75");
    // Read before any frame has run, since the toast starts to move with the first one.
    const float startY = toast->rectTransform->localPosition().y;
    // Turns seconds into frames at 60 a second, with 0.5 added so that the cast rounds to the
    // nearest: 1.5 s gives 90.5 and so 90 frames.
    const int frames = static_cast<int>(toast->duration * 60.f + 0.5f);
    Step(frames - 2);
    ASSERT_TRUE(toast);
    // Two frames before the end the rise is nearly complete, so one unit of difference is allowed.
    EXPECT_NEAR(toast->rectTransform->localPosition().y, startY + toast->upDistance, 1.f);
    EXPECT_TRUE(manager_->IsShowingDialogType<AutoHideNotificationDialog>(DialogId::GenericAutoHide));
    // This makes frames + 1 in total, one frame past the duration.
    Step(3);
    EXPECT_FALSE(toast);
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
    EXPECT_TRUE(manager_->currentShowDialogs().empty());

    // A second Hide of a toast moves nothing: the count stays with the toast still shown.
    auto kept = manager_->TryShowModalDialog<AutoHideNotificationDialog>(DialogId::GenericAutoHide);
    auto early = manager_->TryShowModalDialog<AutoHideNotificationDialog>(DialogId::GenericAutoHide);
    ASSERT_TRUE(kept && early);
    early->Hide();
    // The count went from 2 to 1 with the first call. If the second one counted as well it would
    // reach 0 while the other toast is still on screen.
    early->Hide();
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
    // The toast that was left alone ends by its own timer and takes the count to 0.
    Step(frames + 1);
    EXPECT_FALSE(kept || early);
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

// The function returns the base class, so calls for different dialog classes fit into one table.
// The errors are complete messages in the order they are logged.
struct ErrorCase {
    const char* name;
    std::function<Ref<BaseModalDialog>(DialogManager&)> show;
    std::vector<std::string> errors;
};

class DialogErrorTest : public DialogsTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DialogErrorTest, LoggedExactlyAndNothingShown) {
    // An unchanged count means the manager refused before it took a copy from the pool.
    const int spawns = pools_->spawns;
    EXPECT_FALSE(GetParam().show(*manager_));
    EXPECT_EQ(pools_->spawns, spawns);
    std::vector<std::string> errors;
    for (const auto& e : log_->entries())
        if (e.type == LogType::Error)
            errors.push_back(e.message);
    // Whole lists are compared, so an additional error fails the test just as a missing one does.
    EXPECT_EQ(errors, GetParam().errors);
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

// The first case asks for a class that has no data at all and gets two messages, one for the class
// and one for the id. In the second the class is known but not under that id, so only the id is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Errors, DialogErrorTest,
    ::testing::Values(
        ErrorCase{"ClassWithoutData",
                  [](DialogManager& m) { return m.TryShowModalDialog<InputDialog>(DialogId::GenericOk); },
                  {"Modal Dialog Type does not exist Rook.UI.InputDialog",
                   "No Modal Dialog Data with IdGenericOk"}},
        ErrorCase{"IdWithoutData",
                  [](DialogManager& m) { return m.TryShowModalDialogOnce<YesNoDialog>(DialogId::Rate); },
                  {"No Modal Dialog Data with IdRate"}},
        ErrorCase{"IdWithoutAName",
                  [](DialogManager& m) {
                      // No enumerator has the value 7, so the message falls back to the number:
                      // Id7.
                      return m.TryShowModalDialogDelayShow<RateDialog>(static_cast<DialogId>(7));
                  },
                  {"No Modal Dialog Data with Id7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Data the designer got wrong: an entry without a class is skipped at Initialize, a template
// without a component of the class is despawned again, and both are reported.
TEST_F(DialogsTest, BadDataIsReportedAndShowsNothing) {
    // Borrows the notice template from the real data. It carries a NotificationOkDialog and no
    // YesNoDialog, which gives a mismatched template without a file of its own.
    auto notice = manager_->FindDialogData<NotificationOkDialog>(DialogId::Hint)->ModalTemplate().asset();
    ASSERT_TRUE(notice);
    // Builds data in memory. The entries share the borrowed template and differ only in their id
    // and class name.
    auto entry = [&](DialogId id, const char* cls) {
        auto d = std::make_shared<ModalDialogData>();
        d->id = id;
        d->modelType.typeName = cls;
        d->modalTemplate = AssetRef<ObjectTemplate>("Dialog_Notice", notice);
        return AssetRef<ModalDialogData>("in code", d);
    };
    auto go = GameObject::Create("manager");
    auto manager = go->AddComponent<DialogManager>();
    // An entry with an empty class name, one whose class does not match its template, and an empty
    // reference. The mismatched entry stays registered: its fault is reported when it is shown
    // below.
    manager->modalDialogData = {entry(DialogId::Hint, ""), entry(DialogId::GenericYesNo, "Rook.UI.YesNoDialog"),
                                AssetRef<ModalDialogData>()};
    manager->Initialize();
    EXPECT_EQ(log_->Count(LogType::Error), 2u) << log_->Dump();
    EXPECT_TRUE(log_->Contains(LogType::Error, "names no dialog class"));
    log_->Clear();

    // The skipped entry left this manager without data for the class, although the fixture's own
    // manager knows it. The data belongs to each manager.
    EXPECT_FALSE(manager->TryShowModalDialog<NotificationOkDialog>(DialogId::Hint));
    EXPECT_TRUE(log_->Contains(LogType::Error, "Modal Dialog Type does not exist Rook.UI.NotificationOkDialog"));
    log_->Clear();
    // Here a copy is really taken from the pool, since only the copy shows that the component is
    // missing.
    EXPECT_FALSE(manager->TryShowModalDialog<YesNoDialog>(DialogId::GenericYesNo));
    EXPECT_TRUE(log_->Contains(LogType::Error, "Modal Dialog template NoticeDialog has no Rook.UI.YesNoDialog"))
        << log_->Dump();
    // Lets the frame end, so that the copy that was given back is really gone before the live ones
    // are counted.
    Step();
    EXPECT_EQ(Live<NotificationOkDialog>(), 0u);  // the copy was given back
    EXPECT_TRUE(manager->currentShowDialogs().empty());
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

}  // namespace
