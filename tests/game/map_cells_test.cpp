// World cells of the map: level slots filled from the catalogue (states, numbers, spare slots
// numbered on past the last level), end clouds on the last world only, pictures that follow the
// cell's current world (no statue clears it; a late picture for an earlier world is dropped),
// and a tap on a level slot reaching the messenger.
#include <gtest/gtest.h>

#include "framework/messaging/Messenger.h"
#include "tests/game/map_fixture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace map_test;
using Game::LevelState;
using Game::WorldVisualData;

namespace {

// Gives each test a new canvas, map tree and loader. The cell under test is the list's own
// template, filled directly through SetData, so no scrolling or cell creation takes part.
class MapCellTest : public trickbox::testing::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        // The same size as the map screen that BuildMap lays out.
        Screen::SetSize(1080, 1920);
        canvas_ = GameObject::CreateUI("canvas");
        canvas_->AddComponent<Canvas>();
        canvas_->AddComponent<GraphicRaycaster>();
        tree_ = BuildMap(canvas_->transform());
        cell_ = tree_.builder->cellViewTemplate;
        loader_ = std::make_shared<FakeLoader>();
    }
    // The builder's template is held here as the base cell type. The cast to a reference throws
    // std::bad_cast if the template is some other kind of cell.
    Game::WorldCellView& Cell() { return dynamic_cast<Game::WorldCellView&>(*cell_); }
    // Copies one world into the data a cell takes. The order counts from 0, and the last field
    // marks the final world: with 5 worlds only order 4 gives 4 + 1 == 5.
    WorldVisualData World(const Game::IMapRepository& maps, int order) {
        const auto& w = *maps.GetAll()[static_cast<std::size_t>(order)];
        return {w.Order(), w.StatueKey(), w.BackgroundKey(), w.LevelIds(),
                order + 1 == maps.MapNumber()};
    }

    Ref<GameObject> canvas_;
    MapTree tree_;
    Ref<RecyclingCellView> cell_;
    std::shared_ptr<FakeLoader> loader_;
};

TEST_F(MapCellTest, LastWorldOfSixLevelsNumbersItsSpareSlotsOnFromTheCatalogue) {
    // One world row of capacity 10 is dealt again until the 46 levels run out: four full worlds,
    // then a fifth, order 4, with levels 41 to 46.
    auto levels = Levels(46);
    auto maps = Worlds(*levels, 1);
    ASSERT_EQ(maps->MapNumber(), 5);
    levels->GetById("41")->SetState(LevelState::Unlock);
    levels->GetById("42")->SetState(LevelState::Skip);
    // The task is dropped and no frame is stepped before the checks, so the slots must already be
    // filled when SetData returns.
    Cell().SetData(World(*maps, 4), loader_, levels).Forget();

    // Slots 0 to 5 hold real levels. Slots 6 to 9 have none and count on from the last order, 47
    // to 50, with no level id and the Development state.
    const int expectedNumbers[] = {41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
    for (int i = 0; i < 10; ++i) {
        const auto& slot = *Cell().levelViews[static_cast<std::size_t>(i)];
        EXPECT_EQ(slot.LevelOrder(), expectedNumbers[i]) << i;
        EXPECT_EQ(slot.levelOrderText->text(), std::to_string(expectedNumbers[i]));
        EXPECT_EQ(slot.WorldOrder(), 4);
        if (i < 6) {
            EXPECT_EQ(slot.LevelId(), std::to_string(41 + i));
        } else {
            EXPECT_EQ(slot.State(), LevelState::Development) << i;
            EXPECT_EQ(slot.LevelId(), "") << i;
        }
    }
    EXPECT_EQ(Cell().levelViews[0]->State(), LevelState::Unlock);
    EXPECT_EQ(Cell().levelViews[1]->State(), LevelState::Skip);
    // Level 43 was not touched above, so it still has the lock that Levels gave it.
    EXPECT_EQ(Cell().levelViews[2]->State(), LevelState::Lock);
    EXPECT_TRUE(Cell().endClouds[0]->gameObject().activeSelf()) << "the last world has clouds";
    EXPECT_EQ(Cell().GetLevelView(44), Cell().levelViews[3]);
    EXPECT_FALSE(Cell().GetLevelView(51));

    // Refills the same cell with the first world. What the last world left behind must go: the
    // cloud is hidden, and slot 9 changes from spare number 50 to level 10 with its id.
    Cell().SetData(World(*maps, 0), loader_, levels).Forget();
    EXPECT_FALSE(Cell().endClouds[0]->gameObject().activeSelf());
    EXPECT_EQ(Cell().levelViews[9]->LevelOrder(), 10);
    EXPECT_EQ(Cell().levelViews[9]->LevelId(), "10");
}

TEST_F(MapCellTest, SlotPicturesFollowTheState) {
    auto& slot = *Cell().levelViews[0];
    slot.lockSprite = AssetRef<Sprite>("lock", std::make_shared<Sprite>());
    slot.completeSprite = AssetRef<Sprite>("done", std::make_shared<Sprite>());
    slot.skipSprite = AssetRef<Sprite>("skip", std::make_shared<Sprite>());
    // The cases run in this order on one slot. The last two states have no picture of their own,
    // so they expect the skip picture left by the third case; moving them would change what they
    // should find.
    struct Case {
        LevelState state;
        const AssetRef<Sprite>* picture;
    } cases[] = {{LevelState::Lock, &slot.lockSprite},
                 {LevelState::Unlock, &slot.completeSprite},
                 {LevelState::Skip, &slot.skipSprite},
                 {LevelState::Development, &slot.skipSprite},  // unchanged
                 {static_cast<LevelState>(0), &slot.skipSprite}};
    for (const Case& c : cases) {
        slot.SetState(c.state);
        EXPECT_EQ(slot.levelStateImage->sprite().get(), c.picture->get())
            << static_cast<int>(c.state);
        // The state is stored even when the picture stays as it was.
        EXPECT_EQ(slot.State(), c.state);
    }
}

TEST_F(MapCellTest, PicturesBelongToTheWorldTheCellShowsNow) {
    auto levels = Levels(30);
    auto maps = Worlds(*levels, 3, {2});  // world row 2 has no statue
    Cell().SetData(World(*maps, 0), loader_, levels).Forget();
    // The loader keeps one sprite per address, so comparing pointers tells which address the shown
    // picture came from.
    EXPECT_EQ(Cell().bgImage->sprite().get(), loader_->Get("Bg1").get());
    EXPECT_EQ(Cell().statueImage->sprite().get(), loader_->Get("St1").get());

    Cell().SetData(World(*maps, 1), loader_, levels).Forget();
    EXPECT_EQ(Cell().bgImage->sprite().get(), loader_->Get("Bg2").get());
    EXPECT_FALSE(Cell().statueImage->sprite()) << "no statue: the earlier world's is cleared";

    // World 3's background is slow; the cell is recycled for world 1 before it arrives.
    loader_->held = {"Bg3"};
    // The load of "Bg3" is left waiting, and the next call moves the cell on to world order 0.
    // Both calls must come before Finish, or the picture would not be late.
    Cell().SetData(World(*maps, 2), loader_, levels).Forget();
    Cell().SetData(World(*maps, 0), loader_, levels).Forget();
    EXPECT_EQ(Cell().bgImage->sprite().get(), loader_->Get("Bg1").get());
    loader_->Finish("Bg3");
    // Gives the code waiting on that load frames to run in, so a wrongly applied picture would
    // show in the next check.
    Step(2);
    EXPECT_EQ(Cell().bgImage->sprite().get(), loader_->Get("Bg1").get())
        << "a late picture of an earlier world is not applied";
    EXPECT_EQ(Cell().statueImage->sprite().get(), loader_->Get("St1").get());
    EXPECT_EQ(Cell().Data().Order, 0);
}

TEST_F(MapCellTest, ALevelSlotClickBroadcastsItself) {
    using Rook::EventSystem::Callback;
    using Rook::EventSystem::Messenger;
    std::vector<Game::LevelView*> clicked;
    Messenger::AddListener<Ref<Game::LevelView>>(
        "clklv", Callback<Ref<Game::LevelView>>([&](Ref<Game::LevelView> v) {
            clicked.push_back(v.get());
        }));
    auto& slot = *Cell().levelViews[3];
    slot.gameObject().GetComponent<Button>()->Press();
    ASSERT_EQ(clicked.size(), 0u) << "the template is inactive";
    // Activating the cell is enough, since the slots are its children and were only inactive
    // through it.
    cell_->gameObject().SetActive(true);
    slot.gameObject().GetComponent<Button>()->Press();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], &slot);
    // The listener holds a reference to the local vector, so it must not stay registered after the
    // test returns.
    Messenger::Cleanup(true);
}

}  // namespace
