// Addressable loads and resources: sharing, release, failures, cancelled waits, completion order,
// and the refusal of addresses that are not catalogue keys.
#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/content/Addressables.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ReferenceProblems.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "tests/engine/content_fixture.h"

using namespace engine;
using content_test::ContentTest;

namespace {

using ContentAddressablesTest = ContentTest;

// With no scripted frame count a load still takes one frame. The handle is valid at once but
// reports None and a null result until Step runs, then status and result arrive together.
TEST_F(ContentAddressablesTest, CompletesOnTheNextFrameByDefault) {
    auto handle = Addressables::LoadAssetAsync<Sprite>("Pixel");
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(handle.Result(), nullptr);
    Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_TRUE(handle.Result());
    EXPECT_EQ(handle.Result()->texture()->width, 1);
    EXPECT_TRUE(handle.errorMessage().empty());
}

// Door is requested first and finishes last, so the order recorded below follows the frame counts
// and not the order of the requests.
TEST_F(ContentAddressablesTest, CompletionOrderFollowsTheScriptedFrames) {
    // Scripted frames come on top of the usual one: with 2 the load is still pending after the
    // second Step and done after the third.
    Addressables::SetLoadFrames("Door", 2);
    auto slow = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    auto fast = Addressables::LoadAssetAsync<Sprite>("Pixel");
    std::vector<std::string> order;
    // The handle and name are taken by value, so the coroutine keeps its own copies across
    // co_await. The order vector is reached through the closure, so both watch and order must
    // outlive the two waits.
    auto watch = [&](auto handle, std::string name) -> Task<> {
        co_await handle.WaitAsync();
        order.push_back(name);
    };
    watch(slow, "Door").Forget();
    watch(fast, "Pixel").Forget();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Pixel"}));
    EXPECT_FALSE(slow.IsDone());
    // This uses up the second scripted frame, and Door is still pending; the next Step completes
    // it.
    Step();
    EXPECT_FALSE(slow.IsDone());
    Step();
    EXPECT_TRUE(slow.IsDone());
    EXPECT_EQ(order, (std::vector<std::string>{"Pixel", "Door"}));
}

TEST_F(ContentAddressablesTest, LoadsOfOneAddressShareTheAssetUntilTheLastRelease) {
    auto a = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    auto b = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    // The count is of loads, not handles: two requests for Door made before any Step are one load.
    EXPECT_EQ(Addressables::activeLoadCount(), 1);
    Step();
    ASSERT_TRUE(a.Result()) << a.errorMessage();
    EXPECT_EQ(a.Result(), b.Result());
    // A weak pointer watches the asset without holding it. A shared one here would keep it alive
    // and defeat the expired() check at the end.
    std::weak_ptr<ObjectTemplate> asset = a.Result();

    auto later = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    EXPECT_TRUE(later.IsDone());  // joins the finished load
    EXPECT_EQ(later.Result(), a.Result());

    // Three handles share the load at this point. Releasing one empties that handle alone, so a
    // turns invalid with a null result while b still reaches the asset.
    Addressables::Release(a);
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.Result(), nullptr);
    EXPECT_TRUE(b.Result());
    // These are the last two of the three holds. Only when both are gone does the count fall to 0
    // and the asset get destroyed.
    Addressables::Release(b);
    Addressables::Release(later);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);
    EXPECT_TRUE(asset.expired());  // nothing references it any more

    Addressables::Release(later);  // twice: logged, nothing else
    EXPECT_EQ(log_->Count(LogType::Error), 1u);
}

// The sprite must be held by the copied component's own reference, because the handle that brought
// the template in is given up before the check.
TEST_F(ContentAddressablesTest, AnInstanceKeepsItsAssetsAfterTheHandleIsReleased) {
    auto handle = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    Step();
    ASSERT_TRUE(handle.Result()) << handle.errorMessage();
    auto copy = Instantiate(*handle.Result());
    // An empty icon reference would give a weak pointer that is expired from the start, so the
    // check below also proves that the icon was filled in.
    std::weak_ptr<Sprite> icon = copy->GetComponent<content_test::Door>()->icon.asset();
    Addressables::Release(handle);
    EXPECT_FALSE(icon.expired());
    EXPECT_TRUE(copy);
}

TEST_F(ContentAddressablesTest, ScriptedFailuresReportTheirMessage) {
    Addressables::ScriptFailure("Door", "disk on fire");
    auto handle = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    // A scripted failure arrives through the same frame step as a success, so the handle has to be
    // stepped before its message can be read.
    Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.errorMessage(), "disk on fire");
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(Addressables::activeLoadCount(), 0);  // a failed load is forgotten at once

    // The retry starts a new load that needs its own Step. A failed load is not joined by later
    // requests, unlike a finished one that succeeded.
    Addressables::ClearScripts();
    auto retry = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    Step();
    EXPECT_EQ(retry.Status(), AsyncOperationStatus::Succeeded);
}

// The address exists but holds a template. The mismatch is a failed load whose message names both
// types, not a success with a null result.
TEST_F(ContentAddressablesTest, AnAssetOfAnotherTypeFails) {
    auto handle = Addressables::LoadAssetAsync<Sprite>("Door");
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.errorMessage(), "address \"Door\" holds a ObjectTemplate, not a Sprite");
}

TEST_F(ContentAddressablesTest, ACancelledWaitEndsTheWaitButNotTheLoad) {
    // Without an address the frame count is not tied to one entry. With 3, Door completes on the
    // fourth Step: one before the cancel and three after it.
    Addressables::SetLoadFrames(3);
    auto handle = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    CancellationTokenSource cts;
    Task<> wait = handle.WaitAsync(cts.Token());
    Step();
    // No Step follows before the check, so the waiting task must turn cancelled during Cancel
    // itself. The load behind it carries on.
    cts.Cancel();
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_FALSE(handle.IsDone());
    Step(3);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);

    // A token cancelled before the wait begins gives a task that is cancelled from the start, even
    // though the load was only just requested.
    CancellationTokenSource already;
    already.Cancel();
    auto other = Addressables::LoadAssetAsync<Sprite>("Pixel");
    EXPECT_TRUE(other.WaitAsync(already.Token()).IsCanceled());
}

// The part before the bracket names the atlas and the part inside names the sprite. Each such
// address is a load of its own, so the missing moon fails while star succeeds.
TEST_F(ContentAddressablesTest, AtlasSpritesAreAddressedByAtlasAndName) {
    auto star = Addressables::LoadAssetAsync<Sprite>("Icons[star]");
    auto moon = Addressables::LoadAssetAsync<Sprite>("Icons[moon]");
    Step();
    ASSERT_TRUE(star.Result());
    // The sprite starts at x 2 and is 2 wide, which is the right half of the atlas texture, 4
    // pixels wide.
    EXPECT_EQ(star.Result()->rect(), (Rect{2.f, 0.f, 2.f, 2.f}));
    EXPECT_EQ(star.Result()->key(), "Icons[star]");
    EXPECT_EQ(moon.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(moon.errorMessage(),
              "address \"Icons[moon]\": atlas \"Icons\" has no sprite \"moon\"");
}

// ContentTest supplies the mounted catalogue and WithParamInterface supplies the address, so each
// value runs against a fresh mount.
class ContentAddressRefusalTest : public ContentTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(ContentAddressRefusalTest, IsAnUnknownAddressEverywhere) {
    const std::string address = GetParam();
    // Loading as the base class Asset rules out a type mismatch, leaving the address itself as the
    // reason for the failure.
    auto handle = Addressables::LoadAssetAsync<Asset>(address);
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.errorMessage(), "unknown address \"" + address + "\"");
    // The same refusal takes three forms: a failed handle with a message, a null pointer from
    // Resources, and a ContentError thrown by AssetDatabase.
    EXPECT_EQ(Resources::LoadAsset(address), nullptr);
    EXPECT_THROW(content::AssetDatabase::LoadAddress(address), content::ContentError);
}

// Addresses are matched as whole text. "Door/../Door" would become a known key if it were tidied
// like a path, "door" differs from a key only in case, and "[star]" and "Icons[]" each lack one
// half of an atlas address.
INSTANTIATE_TEST_SUITE_P(Content, ContentAddressRefusalTest,
                         ::testing::Values("../x", "/etc/passwd", "templates/door.json",
                                           "../tests/content/templates/door.json", "Door/../Door",
                                           "", "door", "[star]", "Icons[]"));

TEST_F(ContentTest, ResourcesLoadByResourceNameAndType) {
    auto door = Resources::Load<ObjectTemplate>("Templates/Door");
    ASSERT_TRUE(door);
    // Asking again returns the same pointer and not a second copy, which callers may rely on while
    // they hold the asset.
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Templates/Door"), door);
    EXPECT_EQ(door->root().name(), "Door");
    EXPECT_EQ(Resources::Load<Sprite>("Templates/Door"), nullptr);  // another type
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Door"), nullptr);    // an address, not a resource
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Nope"), nullptr);
    // The three null answers above are quiet: a wrong type or an unknown name logs nothing, so the
    // caller has to test the pointer.
    EXPECT_EQ(log_->Count(LogType::Error), 0u);

    // The same entry by address is the same asset while it is held.
    auto handle = Addressables::LoadAssetAsync<ObjectTemplate>("Door");
    Step();
    EXPECT_EQ(handle.Result(), door);
}

TEST_F(ContentTest, UnloadUnusedAssetsReleasesResourcesNothingHolds) {
    auto spark = Resources::Load<ObjectTemplate>("Fx/Spark");
    std::weak_ptr<ObjectTemplate> weakSpark = spark;
    // The shared pointer returned here is a temporary, so after this line the test holds no claim
    // on the square. It still counts as loaded because Resources keeps it.
    std::weak_ptr<Sprite> square = Resources::Load<Sprite>("Sprites/Square");
    EXPECT_EQ(Resources::loadedCount(), 2);
    SceneManager::UnloadUnusedAssets();
    Step();
    EXPECT_EQ(Resources::loadedCount(), 1);  // the square; the spark is still held here
    EXPECT_TRUE(square.expired());
    // Dropping the test's own pointer leaves the spark with no outside holder, so the next unload
    // pass can free it.
    spark.reset();
    SceneManager::UnloadUnusedAssets();
    Step();
    EXPECT_EQ(Resources::loadedCount(), 0);
    EXPECT_TRUE(weakSpark.expired());
}

TEST_F(ContentTest, DataAssetsReadTheirFieldsAndAssetReferences) {
    auto handle = Addressables::LoadAssetAsync<content_test::LevelSettings>("Settings");
    Step();
    auto s = handle.Result();
    ASSERT_TRUE(s) << handle.errorMessage();
    EXPECT_EQ(s->title, "Hall of doors");
    EXPECT_FLOAT_EQ(s->timeLimit, 12.5f);
    // Fatal checks come before the indexing and dereferencing, since a short list or an empty
    // reference would otherwise crash the run instead of failing this test.
    ASSERT_EQ(s->levels.size(), 2u);
    EXPECT_EQ(s->levels[1].Id, "L2");
    EXPECT_EQ(s->levels[1].mode, content_test::Mode::Spin);
    EXPECT_EQ(s->levels[1].tags, (std::vector<std::string>{"fast", "red"}));
    ASSERT_TRUE(s->background);
    EXPECT_TRUE(s->background->isShape());
    ASSERT_TRUE(s->door);
    EXPECT_EQ(s->door->root().name(), "Door");
}

TEST_F(ContentTest, SpritesComeFromPngFilesAndShapes) {
    auto pixel = content::AssetDatabase::LoadAddress("Pixel");
    // The raw pointer borrows from pixel, which must stay in scope for as long as p is used.
    auto* p = dynamic_cast<Sprite*>(pixel.get());
    ASSERT_NE(p, nullptr);
    // One pixel of four bytes. Checking the first and third bytes, 10 and 30, would expose red and
    // blue being swapped.
    ASSERT_EQ(p->texture()->rgba.size(), 4u);
    EXPECT_EQ(p->texture()->rgba[0], 10);
    EXPECT_EQ(p->texture()->rgba[2], 30);

    auto atlas =
        std::dynamic_pointer_cast<SpriteAtlas>(content::AssetDatabase::LoadAddress("Icons"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"star", "dot"}));
    auto star = atlas->GetSprite("star");
    EXPECT_EQ(star->size(), (Vec2{1.f, 1.f}));  // 2 pixels at 2 pixels per unit
    // The texture belongs to the whole atlas, so its width is 4 although the star covers only 2
    // pixels of it.
    EXPECT_EQ(star->texture()->width, 4);
    // An atlas can mix image regions with drawn shapes: star has a rectangle in the texture, while
    // dot is an ellipse with a colour.
    auto dot = atlas->GetSprite("dot");
    EXPECT_EQ(dot->shape().kind, ShapeKind::Ellipse);
    EXPECT_FLOAT_EQ(dot->shape().color.r, 1.f);
    // Colour channels are stored as fractions of 255, so an alpha byte of 128 reads as about
    // 0.502.
    EXPECT_NEAR(dot->shape().color.a, 128.f / 255.f, 1e-6f);

    auto square = Resources::Load<Sprite>("Sprites/Square");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->shape().kind, ShapeKind::RoundedRectangle);
    EXPECT_FLOAT_EQ(square->shape().cornerRadius, 0.25f);
    EXPECT_EQ(square->size(), (Vec2{2.f, 1.f}));

    auto text = std::dynamic_pointer_cast<TextAsset>(content::AssetDatabase::LoadAddress("Sheet"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->text().find("TemplateAddress"), std::string::npos);
}

// Menu (tests/content/data/menu.json) names a good template, a malformed one and a sprite, each
// read on first use.
std::shared_ptr<content_test::Menu> LoadMenu() {
    // The cast gives null if the entry is of another class, so callers assert on the result before
    // using it.
    return std::dynamic_pointer_cast<content_test::Menu>(
        content::AssetDatabase::LoadAddress("Menu"));
}

TEST_F(ContentTest, TemplatesReadOnFirstUseAreReadThenAndAFaultIsReportedOnceThere) {
    auto menu = LoadMenu();
    ASSERT_TRUE(menu);
    // The malformed template was not read with the menu.
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
    EXPECT_TRUE(menu->good.deferred());
    EXPECT_TRUE(menu->broken.deferred());

    using Field = LazyAssetRef<ObjectTemplate> content_test::Menu::*;
    // The member pointer lets one loop visit three differently named references of the same menu.
    // An empty error list means that no error may be logged.
    struct Case {
        Field field;
        const char* root;  // the template's root when it reads, else none
        std::vector<const char*> error;
    };
    // An error for a deferred reference has to name the place that refers to it, the address, and
    // the underlying cause, down to the path inside broken.json.
    const Case cases[] = {
        {&content_test::Menu::good, "Door", {}},
        {&content_test::Menu::broken,
         nullptr,
         {"menu.json: $.fields.broken", "\"Broken\"",
          "broken.json: $.root.components[0].fields.hits"}},
        {&content_test::Menu::wrongKind,
         nullptr,
         {"menu.json: $.fields.wrongKind", "\"Square\"", "Sprite"}},
    };
    for (const auto& c : cases) {
        // Clearing the log for each case makes the counts below belong to one reference only.
        log_->Clear();
        const auto& ref = (*menu).*(c.field);
        // Testing the reference as a bool is its first use, so the read happens inside the check
        // in either branch.
        if (c.root != nullptr) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->root().name(), c.root);
        } else {
            EXPECT_FALSE(ref);
            // A reference whose read failed throws when it is dereferenced; it does not hand out a
            // null pointer.
            EXPECT_THROW(ref->root(), NullReferenceException);
        }
        // A failed read also ends the deferred state, which is why asking again neither retries
        // nor logs a second time.
        EXPECT_FALSE(ref.deferred());
        ASSERT_EQ(log_->Count(LogType::Error), c.error.empty() ? 0u : 1u) << log_->Dump();
        for (const char* words : c.error)
            EXPECT_TRUE(log_->Contains(LogType::Error, words)) << words << "\n" << log_->Dump();
        // Asked again: the same answer, reported once only.
        EXPECT_EQ(static_cast<bool>(ref), c.root != nullptr);
        EXPECT_EQ(log_->Count(LogType::Error), c.error.empty() ? 0u : 1u) << log_->Dump();
    }
}

TEST_F(ContentTest, CopiesOfAReferenceReadOnFirstUseShareOneRead) {
    auto menu = LoadMenu();
    ASSERT_TRUE(menu);
    // The copy is made before either side has been read, so it must share the later outcome with
    // the original and not just a finished result.
    const LazyAssetRef<ObjectTemplate> copy = menu->broken;
    EXPECT_FALSE(copy);
    EXPECT_FALSE(menu->broken);
    // Two reads would have logged two errors, one for each of the checks above.
    EXPECT_EQ(log_->Count(LogType::Error), 1u) << log_->Dump();
    const LazyAssetRef<ObjectTemplate> good = menu->good;
    ASSERT_TRUE(good);
    EXPECT_EQ(good.get(), menu->good.get());
}

// Only the reading of the asset is put off. The address is looked up while the menu itself loads,
// so an unknown one makes the whole load throw.
TEST_F(ContentTest, AReferenceReadOnFirstUseStillNeedsAnAddressTheCatalogueHas) {
    try {
        content::AssetDatabase::LoadAddress("UnknownMenu");
        // Reached only if nothing was thrown. The exception is caught by hand because its message
        // has to be searched.
        FAIL() << "read";
    } catch (const content::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("$.fields.good"), std::string::npos) << what;
        EXPECT_NE(what.find("unknown address \"Nope\""), std::string::npos) << what;
    }
}

// The content check reads every reference at once, so a fault behind one read on first use is
// still found before release.
TEST_F(ContentTest, UnderTheContentCheckReferencesForFirstUseAreReadAtOnce) {
    // While the scope lives, references meant for first use are read during the load and their
    // problems are collected in it, so it must exist before LoadMenu runs.
    content::ReferenceProblemScope scope;
    auto menu = LoadMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->good.deferred());
    EXPECT_EQ(menu->good->root().name(), "Door");
    std::vector<std::string> paths;
    for (const auto& p : scope.problems())
        paths.push_back(p.path);
    // The good template adds no entry, and the other two appear in the order in which Menu
    // registers its fields.
    EXPECT_EQ(paths, (std::vector<std::string>{"$.fields.broken", "$.fields.wrongKind"}));
}

}  // namespace
