// Skeleton data by address: the "skeleton" catalogue kind through the asset loader, shared by its
// users, none for what does not load, and nothing after the repository is released.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/SpineRepository.h"
#include "services/assets/AssetLoader.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

namespace AM = Tavrin::Games::AssetManagement;
namespace fs = std::filesystem;

// Mounts a small catalogue of its own from a temporary folder, and keeps the loader beside the
// repository so that the tests can look at its cache and its failures.
class SpineRepositoryTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder. Whatever an earlier run left under the same name is removed first.
        root_ = fs::temp_directory_path() /
                ("trickbox-spine-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // One entry for each outcome: Rig loads, Broken points to a file with a nameless bone, and
        // Notes exists but is of another kind. Each stream is a temporary that closes at the end
        // of its statement, so the files are complete before Mount reads them.
        std::ofstream(root_ / "catalog.json") << R"({"assets": [
            {"address": "Rig", "type": "skeleton", "file": "rig.json"},
            {"address": "Broken", "type": "skeleton", "file": "broken.json"},
            {"address": "Notes", "type": "text", "file": "notes.txt"}]})";
        std::ofstream(root_ / "rig.json") << R"({"name": "rig",
            "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
            "animations": [{"name": "wave", "duration": 0.5}]})";
        std::ofstream(root_ / "broken.json") << R"({"name": "broken", "bones": [{"x": 1}]})";
        std::ofstream(root_ / "notes.txt") << "not a skeleton";
        // Drops whatever was mounted before, so that only the three addresses above are known.
        engine::content::Reset();
        ASSERT_TRUE(engine::content::Mount(root_.string())) << log_->Dump();
        loader_ = std::make_shared<AM::AssetLoader>(std::make_shared<AM::AddressableRequestFactory>());
        // Subscribed before the repository exists, so no failure is missed. The handler writes
        // into this fixture, so the subscription has to end before the fixture does.
        failed_ = loader_->OnLoadFailed().Add(
            [this](const AM::LoadError& e) { failures_.push_back(e.Address + ": " + e.Message); });
        repository_ = std::make_unique<Game::SpineRepository>(loader_);
    }
    void TearDown() override {
        // Taken down in reverse: the repository lets go of the loader, the handler is removed,
        // then loader and content go. The folder is deleted last, when nothing can read from it
        // any more.
        repository_.reset();
        failed_.Reset();
        loader_.reset();
        engine::content::Reset();
        EngineTest::TearDown();
        fs::remove_all(root_);
    }

    // The load's result once it is done (a few frames at most).
    std::shared_ptr<engine::SkeletonData> Get(const std::string& address) {
        // Steps frames only while the task is open, five at most, so a load that hangs fails the
        // test instead of blocking it.
        auto task = repository_->GetSkeletonData(address);
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i)
            Step();
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << address;
        // Null stands both for a load that gave nothing and for a task that did not finish; the
        // check above tells the two apart for callers that expect null.
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    fs::path root_;
    std::shared_ptr<AM::AssetLoader> loader_;
    std::unique_ptr<Game::SpineRepository> repository_;
    engine::Subscription failed_;
    // One "address: message" entry for each failed load, in the order they were reported.
    std::vector<std::string> failures_;
};

TEST_F(SpineRepositoryTest, LoadsSkeletonDataByAddressAndSharesItBetweenItsUsers) {
    // Both requests are made before a frame is stepped, so the second does not wait for the first
    // one's result.
    auto first = repository_->GetSkeletonData("Rig");
    auto second = repository_->GetSkeletonData("Rig");
    for (int i = 0; i < 5 && !(first.IsCompleted() && second.IsCompleted()); ++i)
        Step();
    ASSERT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully());
    auto data = first.Result();
    ASSERT_TRUE(data);
    // Compares the pointers, not the contents: both users must hold the same object.
    EXPECT_EQ(data, second.Result()) << "one load for both users";
    EXPECT_EQ(data->name(), "rig");
    ASSERT_NE(data->FindBone("arm"), nullptr);
    // A bone names its parent by index, so "root" is looked up as an index too.
    EXPECT_EQ(data->FindBone("arm")->parent, data->FindBoneIndex("root"));
    ASSERT_NE(data->FindAnimation("wave"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration(), 0.5f);
    EXPECT_EQ(loader_->CachedCount(AM::AssetType::Of<engine::SkeletonData>()), 1u);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(SpineRepositoryTest, WhatDoesNotLoadAsSkeletonDataGivesNoneAndIsReported) {
    struct Case {
        const char* address;
        const char* reported;  // part of the failure's message
    };
    const Case cases[] = {
        {"Missing", "unknown address \"Missing\""},
        {"Broken", "broken.json"},
        {"Notes", "Notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared for each address, so that the single failure expected below belongs to this one.
        failures_.clear();
        // A failed load still completes successfully and carries null; the reason comes only
        // through the loader's failure event.
        EXPECT_EQ(Get(c.address), nullptr);
        ASSERT_EQ(failures_.size(), 1u);
        EXPECT_NE(failures_[0].find(c.reported), std::string::npos) << failures_[0];
    }
}

TEST_F(SpineRepositoryTest, AfterReleaseTheLoaderIsDisposedAndNothingLoads) {
    // Something must be in the cache first, or the count of 0 after the release would prove
    // nothing.
    ASSERT_TRUE(Get("Rig"));
    repository_->Release();
    EXPECT_EQ(loader_->CachedCount(AM::AssetType::Of<engine::SkeletonData>()), 0u);
    // A request after the release is still answered: its task completes, with null, and does not
    // throw or hang.
    EXPECT_EQ(Get("Rig"), nullptr);
    repository_->Release();  // a second release does nothing
}

// The game's own skeletons are "skeleton" entries of its catalogue.
class GameSkeletonsTest : public GameContentTest {};

// Runs over the game's real content instead of the temporary catalogue, so a renamed address or a
// skeleton without animations shows up here.
TEST_F(GameSkeletonsTest, EveryGameSkeletonLoadsThroughTheRepository) {
    Game::SpineRepository repository(
        std::make_shared<AM::AssetLoader>(std::make_shared<AM::AddressableRequestFactory>()));
    for (const char* address : {"Skeleton_Balloon", "Skeleton_Lever"}) {
        SCOPED_TRACE(address);
        auto task = repository.GetSkeletonData(address);
        // The same limit of five frames as in Get above, written out because this fixture has no
        // such helper.
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i)
            Step();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        ASSERT_TRUE(task.Result()) << log_->Dump();
        EXPECT_FALSE(task.Result()->animations().empty());
    }
}

}  // namespace
}  // namespace game_test
