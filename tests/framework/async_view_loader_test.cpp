// The addressable view loader: a loaded view template is spawned through the pool service and
// stretched over the loader's rectangle; failures spawn nothing; the callback hears both; Unload
// gives the asset back and leaves the view; a loader that goes while loading keeps nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/content/Addressables.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/ui/AsyncViewLoader.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/CopyingPools.h"

using engine::Addressables;
using engine::AsyncOperationStatus;
using engine::GameObject;
using engine::LogType;
using engine::RectTransform;
using engine::Ref;
using Rook::UI::AsyncViewLoader;
using trickbox::testing::CopyingPools;
namespace fs = std::filesystem;

namespace {

// One entry per callback call. The view is a weak kind of handle: a Ref tests false once its
// object is destroyed, so a test can keep an entry and later ask whether that view still exists.
struct Heard {
    AsyncOperationStatus status;
    Ref<GameObject> view;
};

// SetUp writes a small catalog to a private directory, mounts it, registers the pool service and
// puts the loader on holder_. A test then sets the address, calls Load, and runs frames with Step
// until the result lands in heard_.
class AsyncViewLoaderTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The process id and the test name keep test processes running at the same time out of
        // each other's files. The remove_all below clears what an earlier run with the same id may
        // have left.
        root_ = fs::temp_directory_path() /
                ("trickbox-views-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // One address for each way a load can go: a usable template, a template file that cannot
        // be read as one, and an asset of another type. The catalog has to be on disk before
        // Mount.
        std::ofstream(root_ / "catalog.json") << R"({"assets": [
            {"address": "Panel", "type": "template", "file": "panel.json"},
            {"address": "Broken", "type": "template", "file": "broken.json"},
            {"address": "Words", "type": "text", "file": "words.txt"}]})";
        // The template's own placement, which the loader replaces.
        std::ofstream(root_ / "panel.json") << R"({"root": {"name": "Panel",
            "rectTransform": {"position": [30, 40, 0], "scale": [2, 2, 2],
                              "anchorMin": [0.2, 0.2], "anchorMax": [0.4, 0.4],
                              "pivot": [0, 1], "sizeDelta": [100, 50]}}})";
        // The name is a number where a string is expected, so the JSON itself parses and the
        // failure comes from the template's content.
        std::ofstream(root_ / "broken.json") << R"({"root": {"name": 7}})";
        std::ofstream(root_ / "words.txt") << "not a template";
        engine::content::Reset();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so it
        // has to cope with holder_ and loader_ being empty.
        ASSERT_TRUE(engine::content::Mount(root_.string())) << log_->Dump();
        Rook::Services::ServiceLocator::Register<Rook::Pools::IPoolService>(pools_);

        holder_ = GameObject::CreateUI("Holder");
        // It takes sibling index 0, so a view put after the existing children lands at index 1.
        GameObject::CreateUI("Earlier", &holder_->transform());  // a sibling already there
        loader_ = holder_->AddComponent<AsyncViewLoader>();
    }
    void TearDown() override {
        // Content is dropped first and the directory deleted last, so no mounted catalog outlives
        // its files.
        engine::content::Reset();
        FrameworkTest::TearDown();
        fs::remove_all(root_);
    }
    // The loader holds a single callback, so calling this again, as the failure test does on each
    // round, replaces the callback and does not add a second one.
    void Listen() {
        loader_->SetLoadAction([this](AsyncOperationStatus status, Ref<GameObject> view) {
            heard_.push_back({status, view});
        });
    }

    fs::path root_;
    // The fixture keeps its own share beside the service locator's, so that tests can read the
    // spawn counter.
    std::shared_ptr<CopyingPools> pools_ = std::make_shared<CopyingPools>();
    Ref<GameObject> holder_;
    Ref<AsyncViewLoader> loader_;
    std::vector<Heard> heard_;
};

TEST_F(AsyncViewLoaderTest, ALoadedViewIsSpawnedAndStretchedOverTheLoaderAfterItsSiblings) {
    Listen();
    loader_->viewAssetReference = "Panel";
    loader_->Load();
    // Load only starts the work. Neither the loaded state nor the callback may change before a
    // frame has run, even for a small local file.
    EXPECT_FALSE(loader_->IsLoaded());
    EXPECT_TRUE(heard_.empty());
    Step();
    ASSERT_TRUE(loader_->IsLoaded());
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].status, AsyncOperationStatus::Succeeded);
    ASSERT_TRUE(heard_[0].view);
    EXPECT_EQ(pools_->spawns, 1);

    auto& view = heard_[0].view->transform();
    EXPECT_EQ(view.parent(), &holder_->transform());
    EXPECT_EQ(view.GetSiblingIndex(), 1);  // unlike AddViewDynamic, the order is left alone
    // The template's scale was 2, so 1 shows that its own placement was replaced and not merely
    // reparented.
    EXPECT_EQ(view.localScale(), (engine::Vec3{1.f, 1.f, 1.f}));
    auto* rect = dynamic_cast<RectTransform*>(&view);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin(), (engine::Vec2{0.f, 0.f}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vec2{1.f, 1.f}));
    EXPECT_EQ(rect->pivot(), (engine::Vec2{0.5f, 0.5f}));
    // With anchors at (0,0) and (1,1), zero offsets put the corners exactly on the parent's
    // corners. The template's sizeDelta of 100 by 50 must therefore be gone too.
    EXPECT_EQ(rect->offsetMin(), (engine::Vec2{0.f, 0.f}));
    EXPECT_EQ(rect->offsetMax(), (engine::Vec2{0.f, 0.f}));
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

TEST_F(AsyncViewLoaderTest, AFailedLoadSpawnsNothingAndTellsTheCallback) {
    struct Case {
        const char* address;
        const char* logged;
    };
    // The three cases fail at different stages: looking up the address, reading the file, and
    // matching the asset's type. All three must look the same to the caller: Failed and an empty
    // view.
    for (const Case c : {Case{"NoSuchView", "unknown address"}, Case{"Broken", "broken.json"},
                         Case{"Words", "not a ObjectTemplate"}}) {
        SCOPED_TRACE(c.address);
        // The loader, the log and heard_ are shared by the rounds, so both records are emptied
        // before each one; otherwise the size check would count earlier rounds.
        heard_.clear();
        log_->Clear();
        Listen();
        loader_->viewAssetReference = c.address;
        loader_->Load();
        Step();
        EXPECT_FALSE(loader_->IsLoaded());
        ASSERT_EQ(heard_.size(), 1u);
        EXPECT_EQ(heard_[0].status, AsyncOperationStatus::Failed);
        EXPECT_FALSE(heard_[0].view);
        EXPECT_EQ(pools_->spawns, 0);
        EXPECT_TRUE(log_->Contains(LogType::Error, c.logged)) << log_->Dump();
        loader_->Unload();  // nothing loaded: nothing to give back
        EXPECT_FALSE(log_->Contains(LogType::Error, "Addressables.Release")) << log_->Dump();
    }
    // Only "Earlier" is left under the holder, so no half-made view was attached.
    EXPECT_EQ(holder_->transform().childCount(), 1);
}

TEST_F(AsyncViewLoaderTest, SetLoadActionReplacesTheCallbackAndNoCallbackIsFine) {
    int first = 0;
    loader_->SetLoadAction([&first](AsyncOperationStatus, Ref<GameObject>) { ++first; });
    Listen();
    loader_->viewAssetReference = "Panel";
    loader_->Load();
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(heard_.size(), 1u);

    loader_->SetLoadAction(nullptr);
    loader_->Load();
    Step();
    // The spawn count rises from 1 to 2 while heard_ stays at 1: without a callback the view is
    // still made.
    EXPECT_EQ(pools_->spawns, 2);
    EXPECT_EQ(heard_.size(), 1u);
}

TEST_F(AsyncViewLoaderTest, UnloadGivesEveryLoadBackAndLeavesTheViews) {
    Listen();
    loader_->viewAssetReference = "Panel";
    loader_->Load();
    Step();
    // A second Load with no Unload in between. It spawns a second view and must not lose track of
    // the first load.
    loader_->Load();
    Step();
    ASSERT_EQ(heard_.size(), 2u);
    // Two loads of one address count as one active load. The 0 after Unload shows that neither of
    // them still holds the asset.
    EXPECT_EQ(Addressables::activeLoadCount(), 1);
    loader_->Unload();
    EXPECT_FALSE(loader_->IsLoaded());
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
    EXPECT_TRUE(heard_[0].view);
    EXPECT_TRUE(heard_[1].view);
    loader_->Unload();  // a second unload does nothing
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

TEST_F(AsyncViewLoaderTest, ALoaderDestroyedWhileLoadingKeepsNothing) {
    Listen();
    // With two frames per load, the single Step below leaves the load pending when the holder is
    // destroyed.
    Addressables::SetLoadFrames(2);
    loader_->viewAssetReference = "Panel";
    loader_->Load();
    Step();
    engine::Object::Destroy(holder_.get());
    // Four frames run well past the end of the load, so a late completion would show up as a
    // callback, a spawn or a load still held.
    Step(4);
    EXPECT_FALSE(holder_);
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(pools_->spawns, 0);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
    EXPECT_EQ(log_->Count(LogType::Error) + log_->Count(LogType::Exception), 0u) << log_->Dump();
}

}  // namespace
