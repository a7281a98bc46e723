// The level-template loader: one handle per address, held templates given without a new load,
// releases, failed loads (released, not stored, reported) and overlapping loads of one address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Addressables.h"
#include "game/levels/LevelLoader.h"
#include "tests/game/game_fixture.h"

using engine::Addressables;
using engine::LogType;
using engine::Task;
using Game::AddressableLevelLoader;
using Game::LevelTemplate;
using Game::LevelTemplateLoadException;
using Game::SheetLevelData;
using Game::SheetLevelRepository;
using Game::UnknownLevelException;

namespace {

std::vector<std::shared_ptr<SheetLevelData>> Rows() {
    std::vector<std::shared_ptr<SheetLevelData>> out;
    const std::pair<const char*, const char*> rows[] = {
        {"tap", "L1"},      {"lamp", "SampleLamp"},        {"fx", "Drag_HighlightFx"},
        {"tapAgain", "L1"}, {"missing", "NoSuchTemplate"}, {"sprite", "SampleButton"},
    };
    for (const auto& [id, address] : rows) {
        auto row = std::make_shared<SheetLevelData>();
        row->Id = id;
        row->TemplateAddress = address;
        out.push_back(row);
    }
    return out;
}

class LevelLoaderTest : public game_test::GameContentTest {
  protected:
    void TearDown() override {
        loader.reset();
        EXPECT_EQ(Addressables::activeLoadCount(), 0);  // the loader leaves nothing loaded
        GameContentTest::TearDown();
    }
    // Steps until the task ends (a few frames at most).
    template <typename T>
    void Finish(const Task<T>& task) {
        for (int k = 0; k < 10 && !task.IsCompleted(); ++k)
            Step();
        ASSERT_TRUE(task.IsCompleted());
    }
    SheetLevelRepository repo{Rows()};
    std::unique_ptr<AddressableLevelLoader> loader = std::make_unique<AddressableLevelLoader>(repo);
};

TEST_F(LevelLoaderTest, LoadsAndHoldsOneHandlePerAddress) {
    auto task = loader->Load("tap");
    EXPECT_FALSE(task.IsCompleted());
    Finish(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << log_->Dump();
    LevelTemplate level = task.Result();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->root().name(), "Level");
    EXPECT_TRUE(loader->Holds("L1"));
    EXPECT_EQ(Addressables::activeLoadCount(), 1);

    // Held: given at once, no new load; another level of the same address shares it.
    for (const char* id : {"tap", "tapAgain"}) {
        auto again = loader->Load(id);
        ASSERT_TRUE(again.IsCompletedSuccessfully()) << id;
        EXPECT_EQ(again.Result(), level) << id;
    }
    EXPECT_EQ(loader->HeldCount(), 1u);
    EXPECT_EQ(Addressables::activeLoadCount(), 1);
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

TEST_F(LevelLoaderTest, ReleasesWhatItHolds) {
    for (const char* id : {"tap", "lamp", "fx"})
        Finish(loader->Load(id));
    ASSERT_EQ(loader->HeldCount(), 3u);

    loader->Release("tapAgain");  // same address as "tap"
    EXPECT_FALSE(loader->Holds("L1"));
    EXPECT_EQ(Addressables::activeLoadCount(), 2);
    // Nothing held, or no such level: nothing happens, nothing is logged.
    loader->Release("tap");
    loader->Release("nobody");
    EXPECT_EQ(loader->HeldCount(), 2u);
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();

    loader->ReleaseAllExcept("fx");
    EXPECT_EQ(loader->HeldCount(), 1u);
    EXPECT_TRUE(loader->Holds("Drag_HighlightFx"));
    EXPECT_EQ(Addressables::activeLoadCount(), 1);
    loader->ReleaseAllExcept("fx");  // keeps it again
    EXPECT_TRUE(loader->Holds("Drag_HighlightFx"));

    // A released template is loaded anew.
    auto reload = loader->Load("tap");
    EXPECT_FALSE(reload.IsCompleted());
    Finish(reload);
    EXPECT_EQ(loader->HeldCount(), 2u);
    loader->ReleaseAll();
    EXPECT_EQ(loader->HeldCount(), 0u);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
    loader->ReleaseAll();  // twice: nothing
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

TEST_F(LevelLoaderTest, ReleaseAllExceptAnUnknownLevelKeepsNothing) {
    Finish(loader->Load("tap"));
    loader->ReleaseAllExcept("nobody");
    EXPECT_EQ(loader->HeldCount(), 0u);
    EXPECT_TRUE(log_->Contains(LogType::Warning,
                               "ReleaseAllExcept: no level with id 'nobody': releasing all"));
}

// A load that did not succeed fails the task, keeps no handle and is tried again next time.
TEST_F(LevelLoaderTest, FailedLoadIsReleasedNotStoredAndReported) {
    struct Case {
        const char* levelId;
        const char* address;
        const char* reason;
        bool scripted;
    };
    const Case cases[] = {
        {"missing", "NoSuchTemplate", "unknown address", false},
        {"sprite", "SampleButton", "not a", false},
        {"tap", "L1", "disk on fire", true},
    };
    for (const auto& c : cases) {
        if (c.scripted)
            Addressables::ScriptFailure(c.address, c.reason);
        auto task = loader->Load(c.levelId);
        Finish(task);
        ASSERT_TRUE(task.IsFaulted()) << c.levelId;
        try {
            task.Result();
        } catch (const LevelTemplateLoadException& e) {
            EXPECT_EQ(e.address(), c.address);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(loader->HeldCount(), 0u) << c.levelId;
        EXPECT_EQ(loader->LoadingCount(), 0u) << c.levelId;
        EXPECT_EQ(Addressables::activeLoadCount(), 0) << c.levelId;
    }
    // The asset system logs each failure once; the loader adds nothing of its own.
    EXPECT_EQ(log_->Count(LogType::Error), 3u) << log_->Dump();
    // Once the fault is gone the next load succeeds.
    Addressables::ClearScripts();
    auto retry = loader->Load("tap");
    Finish(retry);
    EXPECT_TRUE(retry.IsCompletedSuccessfully());
    EXPECT_TRUE(loader->Holds("L1"));
}

TEST_F(LevelLoaderTest, LoadOfAnUnknownLevelFails) {
    auto task = loader->Load("nobody");
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), UnknownLevelException);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
}

// The next level's preload has not finished when that level starts: both share the one load.
TEST_F(LevelLoaderTest, OverlappingLoadsShareTheLoadInFlight) {
    Addressables::SetLoadFrames("L1", 2);
    auto preload = loader->Load("tap");
    auto start = loader->Load("tapAgain");
    EXPECT_EQ(loader->LoadingCount(), 1u);
    EXPECT_EQ(Addressables::activeLoadCount(), 1);
    Finish(start);
    ASSERT_TRUE(preload.IsCompletedSuccessfully());
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(preload.Result());
    EXPECT_EQ(preload.Result(), start.Result());
    EXPECT_EQ(loader->HeldCount(), 1u);
    EXPECT_EQ(loader->LoadingCount(), 0u);
    loader->Release("tap");
    EXPECT_EQ(Addressables::activeLoadCount(), 0);  // the one handle was the only one
}

TEST_F(LevelLoaderTest, OverlappingLoadsShareAFailure) {
    Addressables::ScriptFailure("L1", "broken");
    auto first = loader->Load("tap");
    auto second = loader->Load("tap");
    Finish(second);
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_EQ(loader->HeldCount(), 0u);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
}

// A release while the load runs wins: the callers get the template, the handle is not kept.
TEST_F(LevelLoaderTest, ReleaseDuringALoadDropsItsHandle) {
    using Release = void (*)(AddressableLevelLoader&);
    const Release releases[] = {
        [](AddressableLevelLoader& l) { l.Release("tap"); },
        [](AddressableLevelLoader& l) { l.ReleaseAllExcept("fx"); },
        [](AddressableLevelLoader& l) { l.ReleaseAll(); },
    };
    for (auto release : releases) {
        auto task = loader->Load("tap");
        release(*loader);
        EXPECT_EQ(loader->LoadingCount(), 0u);
        Finish(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_TRUE(task.Result());
        EXPECT_EQ(loader->HeldCount(), 0u);
        EXPECT_EQ(Addressables::activeLoadCount(), 0);
    }
}

TEST_F(LevelLoaderTest, LoaderGoneBeforeItsLoadEndsLeavesNothing) {
    auto task = loader->Load("tap");
    loader.reset();
    Finish(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
}

}  // namespace
