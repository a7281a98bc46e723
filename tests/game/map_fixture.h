/*
 * Supplies the data, the loader and the object tree that map tests put together. Levels comes
 * first, because Worlds deals out the list of the catalogue it is given. BuildMap then creates the
 * screen and connects its components by assigning their fields, leaving the world cell as an
 * inactive template. A test fills that cell with a world and a FakeLoader, which answers each load
 * at once or keeps it waiting until Finish is called.
 */
#pragma once
// A map screen built in code for the map tests: a full-screen MapView whose recycling list has
// world cells of 1000 units with ten level slots each, a fake asset loader whose loads the test
// finishes by hand (or at once), and level catalogues of n levels dealt into worlds of ten.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "game/levels/LevelRepository.h"
#include "game/levels/MapRepository.h"
#include "game/screens/MapView.h"
#include "services/assets/AssetLoader.h"

namespace map_test {

using namespace engine;

// Loads of sprites by address: finished at once with a fresh sprite named after the address, or
// held until Finish when the address is in `held`.
class FakeLoader : public Tavrin::Games::AssetManagement::IAssetLoader {
  public:
    // Whole addresses, compared when a load is requested, so they must be set before it. Removing
    // one later does not complete a load that is already waiting.
    std::vector<std::string> held;
    // Every address requested, in call order, with repeats and held loads included.
    std::vector<std::string> loads;

    Event<const Tavrin::Games::AssetManagement::LoadError&>& OnLoadFailed() override {
        return failed_;
    }
    void Dispose() override {}
    // The cancellation token is ignored: a held load can still finish after its caller has moved
    // on, which is what lets a test deliver a late picture.
    Task<std::shared_ptr<Object>> LoadAsyncCore(const Tavrin::Games::AssetManagement::AssetType&,
                                                std::string address,
                                                CancellationToken) override {
        loads.push_back(address);
        // The first held request for an address creates its completion source, and later ones
        // share it, so a single Finish answers them all.
        for (const auto& h : held) {
            if (h == address)
                return pending_[address].Task();
        }
        return Ready(Make(address));
    }
    void UnloadCore(const Tavrin::Games::AssetManagement::AssetType&, std::string_view) override {}

    // Does nothing for an address that was not requested while held. The sprite is made only here,
    // so Get returns null for a held address until then.
    void Finish(const std::string& address) {
        auto it = pending_.find(address);
        if (it != pending_.end())
            it->second.TrySetResult(Make(address));
    }
    // Only looks up: an address that was never loaded gives null and no sprite is created.
    std::shared_ptr<Sprite> Get(const std::string& address) {
        auto it = made_.find(address);
        return it != made_.end() ? it->second : nullptr;
    }

  private:
    // A coroutine with nothing to wait for, used to wrap an object in a task. The parameter is
    // taken by value so that the coroutine owns its own reference.
    static Task<std::shared_ptr<Object>> Ready(std::shared_ptr<Object> o) { co_return o; }
    // Creates the sprite on the first call for an address and returns the same one afterwards, so
    // tests can compare pointers.
    std::shared_ptr<Object> Make(const std::string& address) {
        auto& s = made_[address];
        if (!s) {
            s = std::make_shared<Sprite>();
            s->SetName(address);
        }
        return s;
    }
    Event<const Tavrin::Games::AssetManagement::LoadError&> failed_;
    std::map<std::string, TaskCompletionSource<std::shared_ptr<Object>>> pending_;
    std::map<std::string, std::shared_ptr<Sprite>> made_;
};

// Levels "1".."n" (templates "L1".."Ln"), every one locked but the first.
inline std::shared_ptr<Game::ILevelRepository> Levels(int n) {
    std::vector<std::shared_ptr<Game::SheetLevelData>> rows;
    for (int k = 1; k <= n; ++k) {
        auto row = std::make_shared<Game::SheetLevelData>();
        row->Id = std::to_string(k);
        row->TemplateAddress = "L" + std::to_string(k);
        rows.push_back(row);
    }
    auto repo = std::make_shared<Game::SheetLevelRepository>(rows);
    // A sheet row carries no state, so it is set once the repository has built the levels. GetAll
    // shares its objects, so the lookups see these states too.
    for (const auto& level : repo->GetAll())
        level->SetState(level->Order() == 1 ? Game::LevelState::Unlock : Game::LevelState::Lock);
    return repo;
}

// Worlds of ten levels, backgrounds "Bg<k>", statues "St<k>" (none for the rows listed in
// `noStatue`, 1-based).
inline std::shared_ptr<Game::IMapRepository> Worlds(const Game::ILevelRepository& levels,
                                                    int rows, std::vector<int> noStatue = {}) {
    // These are rows, not finished worlds: MapRepository starts again at the first row while
    // levels remain. One row and 46 levels make five worlds, all with the id "W1".
    std::vector<std::shared_ptr<Game::SheetMapConfig>> config;
    for (int k = 1; k <= rows; ++k) {
        auto row = std::make_shared<Game::SheetMapConfig>();
        row->Id = "W" + std::to_string(k);
        row->BackgroundKey = "Bg" + std::to_string(k);
        // One match turns the flag off for good. With {2} listed, rows 1 and 3 keep their statues
        // and row 2 has none.
        bool statue = true;
        for (int n : noStatue)
            statue = statue && n != k;
        row->StatueKey = statue ? "St" + std::to_string(k) : "";
        // Equal to the number of slots BuildMap gives a cell; a larger world would have levels
        // with no slot to show them.
        row->Capacity = 10;
        config.push_back(row);
    }
    return std::make_shared<Game::MapRepository>(levels.GetAll(), config);
}

// Meant for objects made with CreateUI. The cast throws std::bad_cast if the object has a plain
// Transform.
inline RectTransform& Rect(GameObject& go) {
    return dynamic_cast<RectTransform&>(go.transform());
}

inline Ref<GameObject> Ui(const std::string& name, Transform& parent, Vec2 size, Vec2 at = {}) {
    auto go = GameObject::CreateUI(name, &parent);
    RectTransform& r = Rect(*go);
    // Both anchors sit at the parent's centre, so the size delta is the full size and the position
    // is an offset from that centre.
    r.SetAnchorMin({0.5f, 0.5f});
    r.SetAnchorMax({0.5f, 0.5f});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(at);
    return go;
}

// Handles to the parts that tests reach for. The world cell has no field of its own and is found
// through the builder's cellViewTemplate.
struct MapTree {
    Ref<GameObject> root;
    Ref<Game::MapView> view;
    Ref<Game::MapVisualBuilder> builder;
    Ref<RecyclingScrollList> list;
    Ref<ScrollRect> scroll;
    Ref<GameObject> content;
};

// A 1080 x 1920 map screen under `parent` (a root canvas): cells of 1000, ten slots in two
// columns from the cell's top, one end cloud.
inline MapTree BuildMap(Transform& parent) {
    MapTree t;
    t.root = GameObject::CreateUI("MapView", &parent);
    RectTransform& rr = Rect(*t.root);
    // Anchors on opposite corners with a zero size delta stretch the screen over its whole parent.
    rr.SetAnchorMin({0.f, 0.f});
    rr.SetAnchorMax({1.f, 1.f});
    rr.SetSizeDelta({0.f, 0.f});
    t.root->AddComponent<Canvas>();
    t.root->AddComponent<GraphicRaycaster>();
    auto group = t.root->AddComponent<CanvasGroup>();
    auto bg = Ui("bg", t.root->transform(), {1080.f, 1920.f})->AddComponent<Image>();

    auto scrollGo = Ui("scroll", t.root->transform(), {1080.f, 1920.f});
    // Fully transparent, so the scroll area has a graphic for pointer hits without hiding the
    // background behind it.
    scrollGo->AddComponent<Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    t.content = GameObject::CreateUI("content", &scrollGo->transform());
    t.scroll = scrollGo->AddComponent<ScrollRect>();
    t.scroll->content = Ref<RectTransform>(&Rect(*t.content));
    t.list = scrollGo->AddComponent<RecyclingScrollList>();

    auto cellGo = Ui("WorldCell", t.root->transform(), {1080.f, 1000.f});
    auto cell = cellGo->AddComponent<Game::WorldCellView>();
    cell->bgImage = Ui("cellBg", cellGo->transform(), {1080.f, 1000.f})->AddComponent<Image>();
    cell->statueImage = Ui("statue", cellGo->transform(), {300.f, 300.f})->AddComponent<Image>();
    for (int i = 0; i < 10; ++i) {
        // Even slots go left and odd ones right, each 90 lower than the one before: slot 0 is at
        // (-250, 400), slot 1 at (250, 310) and slot 9 at (250, -410). Slots in one column are 180
        // apart and 160 high, so they do not overlap, and all ten fit within the cell's 500 units
        // above and below its centre.
        auto slot = Ui("level" + std::to_string(i), cellGo->transform(), {160.f, 160.f},
                       {i % 2 == 0 ? -250.f : 250.f, 400.f - 90.f * i});
        auto image = slot->AddComponent<Image>();
        slot->AddComponent<Button>();
        auto label = Ui("order", slot->transform(), {160.f, 160.f})->AddComponent<Label>();
        // The label covers the whole slot, so it must let hits through to the slot's image and
        // button.
        label->SetRaycastTarget(false);
        auto lv = slot->AddComponent<Game::LevelView>();
        lv->levelStateImage = image;
        lv->levelOrderText = label;
        // The position in this list is the slot's place in the world, so the slots must be added
        // in level order.
        cell->levelViews.push_back(lv);
    }
    auto cloud = Ui("cloud", cellGo->transform(), {1080.f, 200.f});
    cell->endClouds.push_back(Ref<Transform>(&cloud->transform()));
    // A test that presses a slot has to activate the cell first.
    cellGo->SetActive(false);

    t.builder = scrollGo->AddComponent<Game::MapVisualBuilder>();
    t.builder->scrollList = t.list;
    t.builder->scrollRect = t.scroll;
    t.builder->cellViewTemplate = cell;
    // Must stay equal to the height given to the cell above.
    t.builder->cellViewSize = 1000.f;

    auto arrowRoot = Ui("arrowRoot", t.root->transform(), {0.f, 0.f});
    auto arrow = Ui("arrow", arrowRoot->transform(), {80.f, 80.f});
    arrow->AddComponent<Image>()->SetRaycastTarget(false);
    // Centred at (440, 850), it reaches 500 across and 910 up, which keeps it inside the top right
    // corner of a screen with half sizes 540 and 960.
    auto setting = Ui("setting", t.root->transform(), {120.f, 120.f}, {440.f, 850.f});
    setting->AddComponent<Image>();

    t.view = t.root->AddComponent<Game::MapView>();
    t.view->mapVisualBuilder = t.builder;
    t.view->canvasGroup = group;
    t.view->bgImage = bg;
    t.view->arrow = Ref<Transform>(&arrow->transform());
    t.view->arrowRoot = Ref<Transform>(&arrowRoot->transform());
    t.view->settingBtn = setting->AddComponent<Button>();
    return t;
}

}  // namespace map_test
