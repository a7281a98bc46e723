// The whole level loop from the game's content, played by injected touches only: start-up,
// level 1 solved, the win screen's claim (a rewarded video that pays the multiplier), the map
// with its travelling arrow and play dialog, level 2 skipped, a hint with and without enough
// brains, interstitials from "ad_level" on and none within the cool-down, the rating dialog
// after level "5" (closed without a star, offered again after "15"), the analytics lines, and
// the save read back by a fresh start that opens on the right level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Addressables.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "game/screens/GameplayScreens.h"
#include "game/screens/MapPresenter.h"
#include "game/screens/WinScreen.h"
#include "tests/game/solution_fixture.h"
#include "tests/game/startup_fixture.h"

using namespace engine;
using Game::GameScene;
using Game::LevelState;

namespace {

class LevelLoopTest : public game_test::GameStartupTest {
  protected:
    void SetUp() override {
        GameStartupTest::SetUp();
        Screen::SetSize(1080, 1920);
        analytics_ = std::make_shared<sdk::RecordingAnalytics>();
        sdk::AnalyticsService::SetInstance(analytics_);
        remote_->script().serverValues["ad_level"] = "3";
        remote_->script().serverValues["ad_cooldown"] = "25";
        mediation_->rewardedVideoAvailable = true;
        mediation_->interstitialReady = true;
    }

    GameScene& Scene() { return *GameObject::FindObjectOfType<GameScene>(); }
    Game::GameContext& Context() { return *Game::GameContext::Current(); }
    template <typename T>
    std::shared_ptr<T> Presenter() {
        return Scene().ScenePresenter()->GetViewPresenter<T>("default");
    }
    // The map's worlds, as many as the game sheet's world rows that hold levels.
    int Worlds() { return Context().MapRepository()->MapNumber(); }
    int Brains() {
        return Context().CurrencyRepository()->GetCurrency(Game::CurrencyType::Brain).TotalAmount();
    }

    void TouchAt(Vec2 screen) {
        Touch::Inject(0, screen, true);
        Step();
        Touch::Inject(0, screen, false);
        Step();
    }
    // A tap in the middle of a button, wherever it is on the screen.
    void TapButton(const Ref<Button>& button) {
        ASSERT_TRUE(button);
        auto box = RectLayout::ScreenBounds(button->transform());
        ASSERT_TRUE(box);
        auto hit = PointerEvents::Raycast(box->center());
        if (!hit || !hit->gameObject().transform().IsChildOf(button->transform()))
            ADD_FAILURE() << "a tap on " << button->gameObject().name() << " at " << box->center().x
                          << "," << box->center().y << " hits "
                          << (hit ? hit->gameObject().name() : std::string("nothing"));
        TouchAt(box->center());
    }
    // Solves the level now playing by its solution script.
    void SolveLevel() {
        auto root = Scene().LevelRoot();
        ASSERT_TRUE(root) << "no level playing";
        const std::string address = Scene().CurrentLevel()->TemplateAddress();
        if (solutions_.is_null())
            solutions_ = game_test::LevelSolutions();
        ASSERT_TRUE(solutions_.contains(address)) << address << " has no solution script";
        game_test::CompletionCounter completions;
        const int frames = game_test::PlaySolution(
            root, solutions_[address]["solution"], address, [this] { Step(); },
            [&] { return completions.count() > 0; }, 900);
        ASSERT_GT(frames, 0) << address << " was not solved\n" << log_->Dump();
    }
    template <typename T>
    Ref<T> Dialog() {
        auto manager = Context().DialogManager();
        if (!manager)
            return {};
        for (const auto& d : manager->currentShowDialogs())
            if (auto* t = dynamic_cast<T*>(d.get()))
                return Ref<T>(t);
        return {};
    }
    bool WaitFor(const std::function<bool()>& done, int limit = 600) {
        return StepUntil(done, limit) < limit || done();
    }
    // The interstitial asked for since the last call (shown and closed by the stand-in).
    bool CloseInterstitialIfShown() {
        const auto shows = mediation_->log().Count("ShowInterstitial");
        if (shows == interstitials_)
            return false;
        interstitials_ = shows;
        mediation_->InterstitialShowSucceeded.Raise();
        Step();
        mediation_->InterstitialClosed.Raise();
        Step();
        return true;
    }
    void FinishRewardedVideo(const std::string& rewardName) {
        mediation_->RewardedVideoOpened.Raise();
        Step();
        mediation_->RewardedVideoRewarded.Raise(sdk::MediationPlacement{"", rewardName, 1});
        mediation_->RewardedVideoClosed.Raise();
        Step();
    }
    // From the win screen: next, the map, the arrow, the play dialog, yes.
    void NextLevelThroughTheMap(int expectedOrder) {
        Step(40);  // the win screen's panels scale in
        TapButton(Presenter<Game::WinViewPresenter>()->View()->nextButton);
        ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Dialog<Rook::UI::YesNoDialog>()); }))
            << log_->Dump();
        auto dialog = Dialog<Rook::UI::YesNoDialog>();
        EXPECT_EQ(dialog->contentText->text(), "LEVEL " + std::to_string(expectedOrder));
        Step(30);  // the dialog's animation in
        TapButton(dialog->yesButton);
        ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
        EXPECT_EQ(Scene().CurrentLevel()->Order(), expectedOrder);
        Step(20);
    }
    std::vector<std::string> LevelLines() const {
        std::vector<std::string> out;
        for (const auto& e : analytics_->events()) {
            if (e.name != "level_status")
                continue;
            std::string line;
            for (const auto& p : e.parameters)
                if (const auto* s = std::get_if<std::string>(&p.value))
                    line += (line.empty() ? "" : " ") + p.name + "=" + *s;
            out.push_back(line);
        }
        return out;
    }

    std::shared_ptr<sdk::RecordingAnalytics> analytics_;
    std::size_t interstitials_ = 0;
    nlohmann::json solutions_;
};

TEST_F(LevelLoopTest, PlaysTheWholeLoopByTouches) {
    Boot(false);
    ASSERT_TRUE(WaitFor([] { return InGameScene(); }, 3000)) << log_->Dump();
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
    Step(30);
    auto gameplay = Presenter<Game::GameplayViewPresenter>();
    EXPECT_TRUE(gameplay->IsShowing());
    EXPECT_EQ(gameplay->View()->levelText->text(), "LEVEL 1");

    // Level 1: solved, straight to the win screen (below "ad_level"), saved.
    SolveLevel();
    auto win = Presenter<Game::WinViewPresenter>();
    ASSERT_TRUE(win->IsShowing()) << log_->Dump();
    EXPECT_FALSE(gameplay->IsShowing());
    EXPECT_FALSE(Scene().LevelRoot());
    EXPECT_EQ(Context().GameData()->LastCompletedLevelOrder(), 1);
    EXPECT_EQ(Context().GameData()->CurrentLevelOrder(), 2);
    EXPECT_TRUE(SaveItemExists("Save0"));
    EXPECT_EQ(win->View()->winText->text(), "Bright idea!");
    EXPECT_EQ(mediation_->log().Count("ShowInterstitial"), 0u);

    // Claim: the bar stops, the video pays multiplier x 75.
    Step(60);  // the bar swings
    const int before = Brains();
    TapButton(win->View()->claimButton);
    const float multiplier = win->RewardBrainMultiplier();
    EXPECT_GE(multiplier, 2.f);
    EXPECT_EQ(mediation_->log().Count("ShowRewardedVideo"), 1u);
    FinishRewardedVideo("Brain");
    EXPECT_EQ(Brains(), before + static_cast<int>(multiplier * 75.f));
    Step(40);
    EXPECT_TRUE(win->View()->rewardMultipleBar->IsSwinging()) << "restarted 500 ms later";

    // The map, built on its first show with the arrow at the current level; the play dialog.
    TapButton(win->View()->nextButton);
    auto map = Presenter<Game::MapViewPresenter>();
    EXPECT_TRUE(map->IsShowing());
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Dialog<Rook::UI::YesNoDialog>()); }));
    EXPECT_FALSE(win->IsShowing()) << "hidden once the map has loaded";
    EXPECT_EQ(map->View()->ArrowLevelOrder(), 2);
    auto dialog = Dialog<Rook::UI::YesNoDialog>();
    EXPECT_EQ(dialog->contentText->text(), "LEVEL 2");
    Step(30);
    TapButton(dialog->yesButton);
    EXPECT_FALSE(map->IsShowing()) << "yes hides the map";
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
    EXPECT_EQ(Scene().CurrentLevel()->Order(), 2);
    Step(20);

    // Level 2: skipped with a rewarded video; no interstitial follows a skip.
    TapButton(gameplay->View()->skipButton);
    FinishRewardedVideo("Skip");
    EXPECT_TRUE(win->IsShowing());
    EXPECT_EQ(Context().LevelRepository()->GetByOrder(2)->State(), LevelState::Skip);
    EXPECT_EQ(Context().LevelRepository()->GetByOrder(3)->State(), LevelState::Unlock);

    // Back on the map the arrow travels from level 2 to level 3 before the dialog.
    Step(40);
    TapButton(win->View()->nextButton);
    ASSERT_TRUE(WaitFor([&] { return map->IsArrowMoving(); }));
    auto arrow = map->View()->arrow;
    Step(10);
    const Vec3 start = arrow->position();
    Step(30);
    EXPECT_TRUE(map->IsArrowMoving());
    EXPECT_NE(arrow->position(), start) << "the arrow is on its way";
    EXPECT_FALSE(Dialog<Rook::UI::YesNoDialog>()) << "no dialog while it travels";
    map->View()->GetLevelView(0, 5, Worlds())->Click();  // a tap while it travels is ignored
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Dialog<Rook::UI::YesNoDialog>()); }));
    EXPECT_EQ(map->View()->ArrowLevelOrder(), 3);
    dialog = Dialog<Rook::UI::YesNoDialog>();
    EXPECT_EQ(dialog->contentText->text(), "LEVEL 3");
    Step(30);
    TapButton(dialog->yesButton);
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
    EXPECT_EQ(Scene().CurrentLevel()->Order(), 3);
    Step(20);

    // Level 3: a hint with enough brains, then one without.
    const int brains = Brains();
    ASSERT_GE(brains, 50);
    TapButton(gameplay->View()->hintsButton);
    EXPECT_EQ(Brains(), brains - 50);
    EXPECT_TRUE(Dialog<Rook::UI::NotificationOkDialog>()) << "the level's text hint";
    Step(30);
    if (auto hint = Dialog<Rook::UI::NotificationOkDialog>())
        TapButton(hint->okButton);
    Step(30);
    Context().CurrencyRepository()->SetAmount(Game::CurrencyType::Brain, 49.f);
    TapButton(gameplay->View()->hintsButton);
    EXPECT_EQ(Brains(), 49);
    auto notice = Dialog<Rook::UI::AutoHideNotificationDialog>();
    ASSERT_TRUE(notice);
    Step(200);  // the notice hides by itself

    // Level 3 is at "ad_level": an interstitial, then the win screen.
    SolveLevel();
    EXPECT_FALSE(win->IsShowing()) << "the interstitial shows first";
    EXPECT_TRUE(CloseInterstitialIfShown());
    EXPECT_TRUE(win->IsShowing());
    NextLevelThroughTheMap(4);
    // Level 4 within the cool-down: no interstitial.
    SolveLevel();
    EXPECT_FALSE(CloseInterstitialIfShown());
    EXPECT_TRUE(win->IsShowing());
    NextLevelThroughTheMap(5);

    // Level 5: the rating dialog; closed without a star it still leads to the win screen.
    SolveLevel();
    auto rate = Dialog<Rook::UI::RateDialog>();
    ASSERT_TRUE(rate) << log_->Dump();
    Step(30);
    TapButton(rate->laterBut);
    Step(30);
    EXPECT_TRUE(win->IsShowing());
    EXPECT_FALSE(Context().GameData()->Rated());

    // On to level 15, closing the interstitials on the way.
    for (int order = 6; order <= 15; ++order) {
        NextLevelThroughTheMap(order);
        if (order == 15)
            break;
        SolveLevel();
        CloseInterstitialIfShown();
        ASSERT_TRUE(win->IsShowing()) << order;
    }
    SolveLevel();
    rate = Dialog<Rook::UI::RateDialog>();
    ASSERT_TRUE(rate) << "offered again after level 15";
    Step(30);
    TapButton(rate->starButton.front());
    EXPECT_TRUE(Context().GameData()->Rated());
    if (Dialog<Rook::UI::RateDialog>())
        TapButton(rate->laterBut);
    Step(30);
    EXPECT_TRUE(win->IsShowing());

    const auto lines = LevelLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "eventName=level_status action_name=_start use_help=NONE level=1");
    EXPECT_EQ(lines[1].rfind("eventName=level_status action_name=_finish use_help=_no level=1 duration=", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines[2], "eventName=level_status action_name=_start use_help=NONE level=2");
    EXPECT_EQ(lines[3].rfind("eventName=level_status action_name=_finish use_help=_yes level=2 duration=", 0), 0u)
        << lines[3];
    EXPECT_EQ(lines[5].rfind("eventName=level_status action_name=_finish use_help=_yes level=3 duration=", 0), 0u)
        << lines[5];

    // A fresh start reads the save and opens on level 16.
    EXPECT_EQ(Context().GameData()->CurrentLevelOrder(), 16);
    engine_.reset();
    Rook::EventSystem::Messenger::Cleanup(true);
    Game::AppOpenAdManager::ResetInstance();
    engine_ = std::make_unique<engine::Engine>();
    content::Reset();
    ASSERT_TRUE(content::Mount(game_test::GameContentDir()));
    Boot(false);
    ASSERT_TRUE(WaitFor([] { return InGameScene(); }, 3000)) << log_->Dump();
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
    EXPECT_EQ(Scene().CurrentLevel()->Order(), 16);
    EXPECT_EQ(Context().LevelRepository()->GetByOrder(2)->State(), LevelState::Skip);
    EXPECT_TRUE(Context().GameData()->Rated());
}

// The decided mends around the loop: a level left for the map before its template arrived is
// never spawned; a solved level whose rating dialog is refused (one already shows) still reaches
// the win screen and is saved; clean-up without a level does nothing; the map refuses locked
// levels and spare slots and offers skipped ones; a level started over one still playing
// replaces it.
TEST_F(LevelLoopTest, AbandonedLoadsRefusedRatingsAndMapTapsEndSoundly) {
    Addressables::SetLoadFrames("L1", 20);
    Boot(false);
    ASSERT_TRUE(WaitFor([] { return InGameScene(); }, 3000)) << log_->Dump();
    auto settings = Presenter<Game::SettingViewPresenter>();
    settings->OnGoToMap();  // home before the template has loaded
    settings->OnGoToMap();  // and again: nothing left to clean up
    Step(40);
    EXPECT_FALSE(Scene().LevelRoot()) << "an abandoned level is not spawned";
    auto map = Presenter<Game::MapViewPresenter>();
    map->Show();
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Dialog<Rook::UI::YesNoDialog>()); }));
    auto dialog = Dialog<Rook::UI::YesNoDialog>();
    Step(30);
    TapButton(dialog->noButton);
    Step(30);
    auto view = map->View();
    // Level 2 locked, a spare slot past the catalogue's 17 levels (in the last world, scrolled
    // to): no dialog.
    for (auto [world, order] : {std::pair{0, 2}, std::pair{Worlds() - 1, 18}}) {
        if (world == Worlds() - 1) {
            view->mapVisualBuilder->JumpToDataIndexImmediately(0, 0.f);
            Step();
        }
        auto slot = view->GetLevelView(world, order, Worlds());
        ASSERT_TRUE(slot) << order;
        slot->Click();
        Step();
        EXPECT_FALSE(Dialog<Rook::UI::YesNoDialog>()) << order;
    }
    view->mapVisualBuilder->JumpToDataIndexImmediately(Worlds() - 1, 0.f);  // back to world 1
    Step();
    Context().LevelRepository()->GetByOrder(2)->SetState(LevelState::Skip);
    view->GetLevelView(0, 2, Worlds())->SetState(LevelState::Skip);
    view->GetLevelView(0, 2, Worlds())->Click();
    dialog = Dialog<Rook::UI::YesNoDialog>();
    ASSERT_TRUE(dialog) << "a skipped level is offered";
    EXPECT_EQ(dialog->contentText->text(), "LEVEL 2");
    Step(30);
    TapButton(dialog->noButton);
    Step(30);
    view->GetLevelView(0, 1, Worlds())->Click();
    dialog = Dialog<Rook::UI::YesNoDialog>();
    ASSERT_TRUE(dialog);
    Step(30);
    TapButton(dialog->yesButton);
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
    Step(20);

    // A rating dialog is showing already (opened from the settings) when level 1, a rating
    // level here, is solved.
    Context().RateConfig().levels.insert("1");
    ASSERT_TRUE(Context().DialogManager()->TryShowModalDialogOnce<Rook::UI::RateDialog>(
        Framework::DialogId::Rate));
    Step(30);
    SolveLevel();
    auto win = Presenter<Game::WinViewPresenter>();
    EXPECT_TRUE(win->IsShowing()) << "the win screen all the same";
    EXPECT_EQ(Context().GameData()->LastCompletedLevelOrder(), 1);
    EXPECT_EQ(Context().GameData()->CurrentLevelOrder(), 2);
    EXPECT_TRUE(SaveItemExists("Save0"));

    // A level asked for while another plays replaces it: the one left unsolved is gone, and
    // only the new one answers the player.
    Rook::EventSystem::Messenger::Broadcast(Game::EventKey::PlayLevel, std::int32_t{2});
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
    Step(20);
    const auto unsolved = Scene().LevelRoot();
    Rook::EventSystem::Messenger::Broadcast(Game::EventKey::PlayLevel, std::int32_t{3});
    ASSERT_TRUE(WaitFor([&] { return Scene().LevelRoot() && Scene().CurrentLevel()->Order() == 3; }));
    Step(20);
    EXPECT_FALSE(unsolved) << "the unsolved level is cleaned up";
    EXPECT_EQ(GameObject::FindObjectsOfType<Game::LevelPlayer>().size(), 1u);
    SolveLevel();
    CloseInterstitialIfShown();
    EXPECT_TRUE(win->IsShowing());
    EXPECT_EQ(Context().GameData()->LastCompletedLevelOrder(), 3);
}

// The gameplay and settings screens over a running level: a hint with exactly its cost, the
// in-game video's six flying icons and reward, and home from the settings over the gameplay
// screen (fade, then the map) and over the map (the settings only hide).
TEST_F(LevelLoopTest, GameplayAndSettingsScreensOverALevel) {
    Boot(false);
    ASSERT_TRUE(WaitFor([] { return InGameScene(); }, 3000)) << log_->Dump();
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Scene().LevelRoot()); }));
    Step(30);
    auto gameplay = Presenter<Game::GameplayViewPresenter>();
    auto view = gameplay->View();

    Context().CurrencyRepository()->SetAmount(Game::CurrencyType::Brain, 50.f);
    Step();
    EXPECT_EQ(view->coinText->text(), "50");
    TapButton(view->hintsButton);
    EXPECT_EQ(Brains(), 0) << "exactly the cost is enough";
    EXPECT_EQ(view->coinText->text(), "0");
    EXPECT_TRUE(Scene().UseHelp()) << "the hint ran";
    Step(30);
    if (auto hint = Dialog<Rook::UI::NotificationOkDialog>())
        TapButton(hint->okButton);
    Step(30);

    TapButton(view->videoButton);
    FinishRewardedVideo("Brain");
    EXPECT_EQ(Brains(), 50);
    EXPECT_EQ(view->coinCollectFx->IdleCount(), 0u) << "six icons fly";
    EXPECT_EQ(view->coinCollectFx->MadeCount(), 6u);
    Step(90);
    EXPECT_EQ(view->coinCollectFx->IdleCount(), 6u);

    // Home over the gameplay screen: the foreground fades in and the map shows; the settings
    // stay until the map has loaded.
    TapButton(view->settingButton);
    auto settings = Presenter<Game::SettingViewPresenter>();
    ASSERT_TRUE(settings->IsShowing());
    Step(20);
    TapButton(settings->View()->homeButton);
    auto map = Presenter<Game::MapViewPresenter>();
    EXPECT_TRUE(map->IsShowing());
    EXPECT_TRUE(settings->IsShowing());
    EXPECT_TRUE(settings->View()->fadeForeground->enabled());
    EXPECT_FALSE(Scene().LevelRoot()) << "the level was left";
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(Dialog<Rook::UI::YesNoDialog>()); }));
    EXPECT_FALSE(settings->IsShowing());
    EXPECT_FALSE(gameplay->IsShowing());
    auto dialog = Dialog<Rook::UI::YesNoDialog>();
    Step(30);
    TapButton(dialog->noButton);
    Step(30);

    // Home over the map: only the settings hide.
    TapButton(map->View()->settingBtn);
    ASSERT_TRUE(settings->IsShowing());
    Step(20);
    TapButton(settings->View()->homeButton);
    EXPECT_FALSE(settings->IsShowing());
    EXPECT_TRUE(map->IsShowing());
}

}  // namespace

