// The asset loader over the engine's addressable loads, and the asset cache.
#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Addressables.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "services/assets/AssetCache.h"
#include "services/assets/AssetLoader.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tavrin::Games::AssetManagement;
using engine::Addressables;
using engine::TextAsset;
namespace fs = std::filesystem;

// Counts the requests it makes: each one is one platform load.
class CountingFactory : public IAssetRequestFactory {
  public:
    std::shared_ptr<IAnyAssetRequest> CreateRequestCore(const AssetType& type,
                                                        std::string address) override {
        auto request = inner_.CreateRequestCore(type, std::move(address));
        // Keeping a reference here lets a test look at a request after the loader has dropped it,
        // for example to see that its result was cleared.
        made.push_back(request);
        return request;
    }
    // The text request made n-th.
    std::shared_ptr<IAssetRequest<TextAsset>> Text(std::size_t n) const {
        // The list mixes asset types: the cast gives null when the n-th request is not a text
        // request, and at() throws when fewer were made.
        return std::dynamic_pointer_cast<IAssetRequest<TextAsset>>(made.at(n));
    }
    std::vector<std::shared_ptr<IAnyAssetRequest>> made;

  private:
    AddressableRequestFactory inner_;
};

class AssetLoaderTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and test name keep test processes running side by side out of each
        // other's directories.
        root_ = fs::temp_directory_path() /
                ("trickbox-assets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Mount reads the directory.
        std::ofstream(root_ / "catalog.json") << R"({"assets": [
            {"address": "Hello", "type": "text", "file": "hello.txt"},
            {"address": "Other", "type": "text", "file": "other.txt"}]})";
        std::ofstream(root_ / "hello.txt") << "hello";
        std::ofstream(root_ / "other.txt") << "other";
        engine::content::Reset();
        // A fatal failure here leaves SetUp at once with loader_ still null; gtest then skips the
        // test body but still runs TearDown.
        ASSERT_TRUE(engine::content::Mount(root_.string())) << log_->Dump();
        loader_ = std::make_unique<AssetLoader>(factory_);
        // Failures are recorded as "address: message". The subscription is kept in subs_ so that
        // it lasts through the whole test.
        subs_.push_back(loader_->OnLoadFailed().Add(
            [this](const LoadError& e) { failures_.push_back(e.Address + ": " + e.Message); }));
    }
    void TearDown() override {
        // The loader goes first, while the content it loaded from is still mounted, and the files
        // are deleted last.
        loader_.reset();
        engine::content::Reset();
        EngineTest::TearDown();
        fs::remove_all(root_);
    }

    engine::Task<std::shared_ptr<TextAsset>> Load(std::string address,
                                                  engine::CancellationToken token = {}) {
        return loader_->LoadAsync<TextAsset>(std::move(address), token);
    }
    // Counts text entries only. An entry exists from the moment a load is started, so running
    // loads are included.
    std::size_t Cached() const { return loader_->CachedCount(AssetType::Of<TextAsset>()); }

    fs::path root_;
    std::shared_ptr<CountingFactory> factory_ = std::make_shared<CountingFactory>();
    std::unique_ptr<AssetLoader> loader_;
    std::vector<std::string> failures_;
    std::vector<engine::Subscription> subs_;
};

TEST_F(AssetLoaderTest, LoadsOfOneAddressStartedTogetherShareOnePlatformLoad) {
    auto first = Load("Hello");
    auto second = Load("Hello");
    auto third = Load("Hello");
    // The request is made inside the first LoadAsync call, before any frame has run, which is why
    // the two later calls find it and join.
    EXPECT_EQ(factory_->made.size(), 1u);
    Step();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(first.Result());
    EXPECT_EQ(first.Result()->text(), "hello");
    EXPECT_FALSE(second.IsCompleted()) << "a joined load completes a frame or more later";
    // The platform load ends in the first frame and completes the first caller; the joined callers
    // need this second one.
    Step();
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(second.Result(), first.Result());
    EXPECT_EQ(third.Result(), first.Result());
    EXPECT_EQ(factory_->Text(0)->OnReturningResult().Count(), 0u)
        << "joined loads stop listening when they end";
}

TEST_F(AssetLoaderTest, ALoadedAssetIsGivenAtOnce) {
    auto first = Load("Hello");
    Step();
    auto again = Load("Hello");
    ASSERT_TRUE(again.IsCompletedSuccessfully()) << "no frame waited";
    EXPECT_EQ(again.Result(), first.Result());
    EXPECT_EQ(factory_->made.size(), 1u);
    // A load answered from a finished request must not leave a listener behind on it.
    EXPECT_EQ(factory_->Text(0)->OnReturningResult().Count(), 0u);
}

TEST_F(AssetLoaderTest, EachAssetTypeHasItsOwnEntryAndPlatformLoad) {
    auto text = Load("Hello");
    // Entries are kept by asset type as well as by address, so the same "Hello" loaded as
    // engine::Asset does not join the text load.
    auto asset = loader_->LoadAsync<engine::Asset>("Hello");
    EXPECT_EQ(factory_->made.size(), 2u);
    EXPECT_EQ(Cached(), 1u);
    EXPECT_EQ(loader_->CachedCount(AssetType::Of<engine::Asset>()), 1u);
    Step();
    EXPECT_TRUE(text.Result());
    EXPECT_TRUE(asset.Result());
}

TEST_F(AssetLoaderTest, UnloadReleasesAndTheNextLoadStartsAnew) {
    auto first = Load("Hello");
    Step();
    EXPECT_EQ(Addressables::activeLoadCount(), 1);
    loader_->Unload<TextAsset>("Other");  // not cached: nothing
    // Right address but wrong type: the text entry has to survive this.
    loader_->Unload<engine::Asset>("Hello");
    EXPECT_EQ(Cached(), 1u);
    loader_->Unload<TextAsset>("Hello");
    EXPECT_EQ(Cached(), 0u);
    EXPECT_EQ(Addressables::activeLoadCount(), 0) << "the platform handle was released";
    // The factory still holds the first request, so this shows that unloading cleared the request
    // itself and did not merely forget it.
    EXPECT_EQ(factory_->Text(0)->Result(), nullptr);
    auto again = Load("Hello");
    EXPECT_EQ(factory_->made.size(), 2u);
    Step();
    EXPECT_TRUE(again.Result());
}

TEST_F(AssetLoaderTest, AnUnknownAddressFailsOnceAndIsTriedAgainNextTime) {
    auto missing = Load("Nope");
    Step();
    // A failed load does not fault its task. It completes normally with a null asset, and the
    // reason goes to OnLoadFailed.
    ASSERT_TRUE(missing.IsCompletedSuccessfully());
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_EQ(failures_, (std::vector<std::string>{"Nope: unknown address \"Nope\""}));
    EXPECT_EQ(Cached(), 0u);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);

    // A second loader has its own entries and its own failure event but shares the factory. The
    // count below is therefore 3: the first miss, this one and the retry.
    AssetLoader quiet(factory_);  // nobody listens: the entry still goes
    auto q = quiet.LoadAsync<TextAsset>("Nope");
    Step();
    EXPECT_EQ(quiet.CachedCount(AssetType::Of<TextAsset>()), 0u);
    auto retry = Load("Nope");
    EXPECT_EQ(factory_->made.size(), 3u);
    Step();
}

// The shared load runs under the token of the caller who started it. The second caller passes no
// token and still gets null, and the failure is raised once for each of the two.
TEST_F(AssetLoaderTest, CancellingTheFirstCallerFailsEveryoneWaitingOnItsLoad) {
    // Three frames keep the platform load running past the cancel, so the entry can be seen gone
    // while the handle is still held.
    Addressables::SetLoadFrames(3);
    engine::CancellationTokenSource cancel;
    auto first = Load("Hello", cancel.Token());
    auto second = Load("Hello");
    Step();
    cancel.Cancel();
    Step();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_EQ(second.Result(), nullptr);
    EXPECT_EQ(failures_, (std::vector<std::string>{"Hello: The operation was canceled.",
                                                   "Hello: The operation was canceled."}));
    EXPECT_EQ(Cached(), 0u);
    EXPECT_EQ(Addressables::activeLoadCount(), 1) << "released when the platform load ends";
    Step(2);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
}

// The counterpart of the test above. A joined caller's token covers only its own wait: its task
// ends as canceled rather than as a null result, no failure is raised, and the shared load goes on
// to serve the first caller.
TEST_F(AssetLoaderTest, AJoinedCallersOwnCancelEndsOnlyItsWait) {
    Addressables::SetLoadFrames(2);
    engine::CancellationTokenSource cancel;
    auto first = Load("Hello");
    auto joined = Load("Hello", cancel.Token());
    Step();
    cancel.Cancel();
    Step();
    EXPECT_TRUE(joined.IsCanceled());
    EXPECT_TRUE(failures_.empty());
    Step(2);
    ASSERT_TRUE(first.Result());
    EXPECT_EQ(Cached(), 1u);
    EXPECT_EQ(factory_->Text(0)->OnReturningResult().Count(), 0u);
}

TEST_F(AssetLoaderTest, AJoinedFailureNeverRemovesANewerRequest) {
    Addressables::ScriptFailure("Hello", "broken disk");
    auto first = Load("Hello");
    auto joined = Load("Hello");
    Step();  // the first fails and removes its request; the joined one hears it next frame
    EXPECT_EQ(first.Result(), nullptr);
    Addressables::ClearScripts();
    // This is made in the gap between the two failures. When the joined load then fails, the entry
    // under "Hello" belongs to this request, so the failure may remove an entry only if it still
    // holds the request that failed.
    auto fresh = Load("Hello");  // a newer request for the same address
    EXPECT_EQ(factory_->made.size(), 2u);
    Step();
    ASSERT_TRUE(joined.IsCompleted());
    EXPECT_EQ(joined.Result(), nullptr);
    EXPECT_EQ(failures_, (std::vector<std::string>{"Hello: broken disk", "Hello: broken disk"}));
    ASSERT_TRUE(fresh.Result());
    EXPECT_EQ(Cached(), 1u) << "the newer request stays";
    // Answered from the newer entry, which shows that it is usable and not just counted.
    auto again = Load("Hello");
    EXPECT_EQ(again.Result(), fresh.Result());
}

// A load asked for from a failure listener, for the address that failed, starts a fresh request
// and completes; it never joins the request that failed.
TEST_F(AssetLoaderTest, ALoadFromAFailureListenerStartsAfresh) {
    Addressables::ScriptFailure("Hello", "broken disk");
    // Stays empty until the listener first runs, which also marks whether a retry was already
    // started.
    std::optional<engine::Task<std::shared_ptr<TextAsset>>> retry;
    subs_.push_back(loader_->OnLoadFailed().Add([this, &retry](const LoadError&) {
        // The joined load reports its own failure later and calls this listener again; without the
        // check that call would replace the retry being tested.
        if (retry)
            return;
        // The scripted failure has to be cleared before the load, or the retry would fail in the
        // same way.
        Addressables::ClearScripts();
        retry = Load("Hello");
    }));
    auto first = Load("Hello");
    auto joined = Load("Hello");
    Step(3);
    EXPECT_EQ(first.Result(), nullptr);
    ASSERT_TRUE(joined.IsCompleted());
    EXPECT_EQ(joined.Result(), nullptr);
    ASSERT_TRUE(retry.has_value());
    ASSERT_TRUE(retry->IsCompletedSuccessfully());
    ASSERT_TRUE(retry->Result());
    EXPECT_EQ(retry->Result()->text(), "hello");
    // One request failed and one was made by the retry. A third would mean that a waiting caller
    // had started its own.
    EXPECT_EQ(factory_->made.size(), 2u);
    EXPECT_EQ(Cached(), 1u);
}

// Unloading in the middle of a load counts as a failure for both waiting callers: each gets null
// and raises OnLoadFailed once, and the platform handle is still released.
TEST_F(AssetLoaderTest, UnloadingARunningLoadEndsEveryWaitWithoutAnAsset) {
    Addressables::SetLoadFrames(2);
    auto first = Load("Hello");
    auto joined = Load("Hello");
    Step();
    loader_->Unload<TextAsset>("Hello");
    Step(4);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(joined.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_EQ(joined.Result(), nullptr);
    EXPECT_EQ(failures_.size(), 2u);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
}

TEST_F(AssetLoaderTest, DisposeReleasesEveryEntry) {
    auto a = Load("Hello");
    auto b = Load("Other");
    auto c = loader_->LoadAsync<engine::Asset>("Other");
    Step();
    // Three handles for two addresses, as "Other" is loaded under two types.
    EXPECT_EQ(Addressables::activeLoadCount(), 3);
    loader_->Dispose();
    EXPECT_EQ(Cached(), 0u);
    // Cached() sees text entries only, so the handle count is what shows that the engine::Asset
    // entry was released too.
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
}

// Destroying the loader differs from unloading: the waiting tasks still complete and the handle is
// released, but no failure is raised, as the event belonged to the loader.
TEST_F(AssetLoaderTest, ALoaderGoneBeforeItsLoadsEndIsNotCalledBack) {
    Addressables::SetLoadFrames(2);
    auto first = Load("Hello");
    auto joined = Load("Hello");
    Step();
    loader_.reset();
    // Enough frames for the two-frame platform load to end and for the joined wait to follow it.
    Step(4);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(joined.IsCompleted());
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
}

// ---- the asset cache ----------------------------------------------------------------------

TEST(AssetCacheTest, StoresByAddressWithTypeChecks) {
    using namespace std::chrono;
    // With the clock standing still, the stored CacheTime can be compared for equality with a
    // later UtcNow().
    engine::Clock::SetFixedUtc(sys_days{year{2024} / 3 / 9} + hours{12});
    AssetCache cache;
    auto text = std::make_shared<TextAsset>("x");
    cache.Cache<TextAsset>("Sheet", text);
    // Null is a value that can be cached: Get returns it, whereas an address that was never stored
    // throws.
    cache.Cache<engine::Asset>("Empty", nullptr);
    EXPECT_TRUE(cache.HasCache("Sheet"));
    EXPECT_FALSE(cache.HasCache("Other"));
    EXPECT_EQ(cache.Get<TextAsset>("Sheet"), text);
    EXPECT_EQ(cache.Get<engine::Asset>("Empty"), nullptr);
    EXPECT_EQ(cache.Info("Sheet")->CacheTime, engine::Clock::UtcNow());
    // The fixed time is shared by the process, so it is undone before other tests run.
    engine::Clock::UseSystemClock();

    // Turns the expected exception into its text so that each rule fits on one line. An exception
    // of another type passes through and fails the test.
    auto message = [&](auto&& call) {
        try {
            call();
        } catch (const InvalidOperationException& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message([&] { cache.Cache<TextAsset>("Sheet", text); }),
              "Asset with address Sheet has already cached");
    EXPECT_EQ(message([&] { (void)cache.Get<TextAsset>("Other"); }),
              "Address Not Found: Other not found in cache");
    // The type asked for is checked against the type the asset was cached under, and the message
    // names the stored type first.
    EXPECT_EQ(message([&] { (void)cache.Get<engine::Asset>("Sheet"); }),
              "Type Mismatch: Asset Sheet with type engine.TextAsset cannot be casted to "
              "engine.Asset");
    EXPECT_EQ(message([&] { cache.Remove<engine::Asset>("Sheet"); }),
              "Type Mismatch: Asset Sheet with type engine.TextAsset cannot be casted to "
              "engine.Asset");
    // Works only because the mismatched Remove above threw without dropping the entry.
    cache.Remove<TextAsset>("Sheet");
    EXPECT_FALSE(cache.HasCache("Sheet"));
    cache.Dispose();
    EXPECT_FALSE(cache.HasCache("Empty"));
}

}  // namespace
