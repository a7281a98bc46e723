// The erase mechanics from their levels in content/levels, driven by injected strokes: rubbing
// every point in several strokes, a forbidden point spoiling a stroke, the mask wiped at a lift;
// scratching short of the share (put back) and past it (solved); the brush graphics' speed, the
// image effect's blend, the mask as the renderer builds it, and the mask wipe action.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Touch.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/mechanics/Erase.h"
#include "tests/levelflow/MechanicsSupport.h"
#include "tests/support/RenderScene.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Touch;
using engine::Vec2;
using engine::Vec3;
using namespace VisualFlow;

namespace {

class EraseTest : public trickbox::testing::LevelContentTest {
  public:
    // One stroke through the world points, one per frame, lifted at the end.
    void Stroke(const std::vector<Vec2>& points) {
        for (const Vec2& p : points)
            Touch::Inject(0, Pixel(p.x, p.y), true);
        Touch::Inject(0, Pixel(points.back().x, points.back().y), false);
        Step(static_cast<int>(points.size()) + 1);
    }
};

// Delete -----------------------------------------------------------------------------------------

TEST_F(EraseTest, RubbingEveryPointSolvesTheStainAndAForbiddenPointSpoilsOnlyItsStroke) {
    auto copy = Level("LevelErase");
    ASSERT_TRUE(copy);
    auto rub = copy->transform().Find("Script/RubTheStainAway")->gameObject().GetComponent<Delete>();
    auto eraser = copy->transform().Find("Eraser")->gameObject().GetComponent<Eraser>();
    ASSERT_TRUE(rub && eraser);
    EXPECT_EQ(rub->Path().size(), 2u);
    auto play = copy->GetComponent<Timeline>()->Play();
    Step();
    auto firstMask = eraser->MaskCamera()->targetTexture();
    ASSERT_TRUE(firstMask);
    EXPECT_EQ(eraser->overlayImage->texture(), firstMask);
    EXPECT_EQ(eraser->maskRenderer->sharedMaterial()->mainTexture(), firstMask);
    EXPECT_EQ(eraser->quadTrans->localScale(), (Vec3{10, 10, 0}));  // covers the 10 x 10 view

    // Point A alone: not solved; the lift wipes the mask (a fresh texture) but A stays rubbed.
    Stroke({{-1, 0}, {-0.5f, 0}});
    EXPECT_TRUE(rub->bounds()[0].Done);
    EXPECT_FALSE(rub->completeAfterFingerUp());
    EXPECT_NE(eraser->MaskCamera()->targetTexture(), firstMask);
    EXPECT_FALSE(firstMask->IsCreated());

    // B, then over the forbidden eye: every point is rubbed but this stroke does not count.
    Touch::Inject(0, Pixel(1, 0), true);
    Step();
    EXPECT_TRUE(rub->done());
    EXPECT_TRUE(eraser->brushAreaRoot->activeSelf());
    Stroke({{0.5f, 1}, {0, 1.5f}, {0, 0}});
    EXPECT_FALSE(rub->done());
    EXPECT_FALSE(rub->completeAfterFingerUp());
    EXPECT_FALSE(eraser->brushAreaRoot->activeSelf());
    EXPECT_FALSE(play.IsCompleted());

    // A clean stroke anywhere: every mark is still there, so its first update sets done again.
    Stroke({{0, -1.5f}});
    Step();
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_TRUE(rub->Completed());
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    EXPECT_FALSE(log_->Contains(engine::LogType::Error, "")) << log_->Dump();
}

TEST_F(EraseTest, DeleteWithoutPointsTheBrushTrailAndFailuresLoggedAsErrors) {
    auto copy = Level("LevelErase");
    auto rub = copy->transform().Find("Script/RubTheStainAway")->gameObject().GetComponent<Delete>();
    auto points = copy->transform().Find("Script/RubTheStainAway/Points");
    engine::Object::DestroyImmediate(&points->GetChild(1).gameObject());
    engine::Object::DestroyImmediate(&points->GetChild(0).gameObject());
    auto brush = copy->transform().Find("Brush");
    auto run = rub->Execute({});
    // The brush graphic heads for the finger at 40 units a second: 0.4 a frame at 0.01 s.
    Touch::Inject(0, Pixel(-2, 0), true);
    Step(1, 0.01f);
    EXPECT_NEAR(brush->position().x, -2.f, 1e-5f);
    Touch::Inject(0, Pixel(2, 0), true);
    Step(1, 0.01f);
    EXPECT_NEAR(brush->position().x, -1.6f, 1e-5f);
    Touch::Inject(0, Pixel(2, 0), false);
    Step(2, 0.01f);
    EXPECT_TRUE(run.IsCompletedSuccessfully());  // no points: solved at the first clean lift

    // An eraser left empty fails inside the step: logged with its message, the action ends.
    auto go = GameObject::Create("broken");
    go->SetActive(false);
    auto broken = go->AddComponent<Delete>();
    broken->pointRoot = engine::Ref<engine::Transform>(&go->transform());
    go->SetActive(true);
    auto failed = broken->Execute({});
    EXPECT_TRUE(failed.IsCompletedSuccessfully());
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "\n"));
    EXPECT_EQ(Touch::fingerDown().Count(), 0u);
}

TEST_F(EraseTest, TheImageEffectKeepsWhatWasPaintedCapsItsTransparencyAndResets) {
    auto go = GameObject::Create("camera");
    auto effect = go->AddComponent<ClearFlagsImageEffect>();
    effect->_maxTransparency = 1.5f;
    EXPECT_EQ(effect->MaxTransparency(), 1.f);
    Step();  // Start makes the past frame
    ASSERT_TRUE(effect->pastFrame());
    engine::RenderTexture source(engine::Screen::width(), engine::Screen::height());
    engine::RenderTexture destination(engine::Screen::width(), engine::Screen::height());
    source.Create();
    destination.Create();
    auto paint = [&](int x, int y) {
        auto& px = source.pixels();
        std::fill(px.rgba.begin(), px.rgba.end(), std::uint8_t{0});
        px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4 + 3] = 255;
    };
    paint(10, 10);
    effect->OnRenderImage(source, destination);
    paint(20, 20);  // the next picture shows only the new spot
    effect->OnRenderImage(source, destination);
    auto alpha = [&](int x, int y) {
        const auto& px = destination.pixels();
        return px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(10, 10), 255);  // kept from the first
    EXPECT_EQ(alpha(20, 20), 255);
    EXPECT_EQ(alpha(30, 30), 0);
    EXPECT_FLOAT_EQ(effect->material()->GetFloat("_MaxTransparency"), 1.f);
    EXPECT_EQ(effect->material()->GetTexture("_PrevFrame"), effect->pastFrame());

    effect->ResetTexture();
    paint(20, 20);
    effect->OnRenderImage(source, destination);
    EXPECT_EQ(alpha(10, 10), 0);  // forgotten
}

// Drawn frame by frame as the game draws: the drawing camera clears its mask each frame and
// paints the brush where the finger is; its image effect, run by the renderer after the camera,
// keeps what earlier frames painted. Without the effect only the newest spot is left.
TEST_F(EraseTest, TheRendererBuildsTheMaskUpWhereTheBrushWent) {
    struct Case {
        bool effect;
        bool firstSpotKept;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.effect ? "with the image effect" : "without it");
        auto copy = Level("LevelErase");
        ASSERT_TRUE(copy);
        auto eraser = copy->transform().Find("Eraser")->gameObject().GetComponent<Eraser>();
        eraser->clearFlagsImageEffect->SetEnabled(c.effect);
        auto play = copy->GetComponent<Timeline>()->Play();
        Step();
        const auto before = trickbox::testing::DrawSoftware();
        for (Vec2 p : {Vec2{-2, -2}, Vec2{-0.5f, -2}}) {
            Touch::Inject(0, Pixel(p.x, p.y), true);
            Step();
            trickbox::testing::DrawSoftware();
        }
        const auto picture = trickbox::testing::DrawSoftware();
        auto mask = eraser->MaskCamera()->targetTexture();
        ASSERT_TRUE(mask);
        auto maskAlpha = [&](float wx, float wy) {
            const Vec2 p = Pixel(wx, wy);
            const auto& px = mask->pixels();
            const int y = px.height - 1 - static_cast<int>(p.y);
            return px.rgba[(static_cast<std::size_t>(y) * px.width + static_cast<int>(p.x)) * 4 + 3];
        };
        EXPECT_GT(maskAlpha(-0.5f, -2), 0);
        EXPECT_EQ(maskAlpha(-2.2f, -2) > 0, c.firstSpotKept);
        EXPECT_EQ(maskAlpha(2, 2), 0);
        // On screen the overlay shows the mask: the picture changed where the brush went (the
        // first spot is clear of the trailing brush graphic) and nowhere else.
        EXPECT_NE(PictureAt(picture, -0.5f, -2), PictureAt(before, -0.5f, -2));
        EXPECT_EQ(PictureAt(picture, -2.2f, -2) != PictureAt(before, -2.2f, -2), c.firstSpotKept);
        EXPECT_EQ(PictureAt(picture, 2, 2), PictureAt(before, 2, 2));
        EXPECT_EQ(PictureAt(picture, 0.5f, -2), PictureAt(before, 0.5f, -2));
        Touch::Inject(0, Pixel(-0.5f, -2), false);
        engine::Object::Destroy(copy.get());
        Step(2);
    }
}

TEST_F(EraseTest, ClearEraseBrushWipesTheMaskAndIgnoresTheToken) {
    auto copy = Level("LevelErase");
    auto eraser = copy->transform().Find("Eraser")->gameObject().GetComponent<Eraser>();
    eraser->Init();
    auto before = eraser->MaskCamera()->targetTexture();
    auto clear = GameObject::Create("clear")->AddComponent<ClearEraseBrush>();
    clear->eraser = eraser;
    CancellationTokenSource cancelled;
    cancelled.Cancel();
    EXPECT_TRUE(clear->Execute(cancelled.Token()).IsCompletedSuccessfully());
    EXPECT_NE(eraser->MaskCamera()->targetTexture(), before);
    EXPECT_TRUE(eraser->MaskCamera()->enabled());
    clear->eraser = {};
    EXPECT_TRUE(clear->Execute({}).IsCompletedSuccessfully());
}

// SmoothDelete -----------------------------------------------------------------------------------

class ScratchLevelTest : public EraseTest {
  public:
    void SetUp() override {
        EraseTest::SetUp();
        copy = Level("LevelScratch");
        ASSERT_TRUE(copy);
        scratch =
            copy->transform().Find("Script/ScratchItOff")->gameObject().GetComponent<SmoothDelete>();
        card = copy->transform().Find("Cover")->gameObject().GetComponent<engine::ScratchCard>();
        ASSERT_TRUE(scratch && card);
    }
    Ref<GameObject> copy;
    Ref<SmoothDelete> scratch;
    Ref<engine::ScratchCard> card;
};

TEST_F(ScratchLevelTest, AStrokeShortOfTheShareIsPutBackAndOnePastItSolvesTheLevel) {
    // The surface is set up from the level: the cover's sprite, round brush 128 cells across.
    EXPECT_EQ(card->maskWidth(), 200);
    EXPECT_EQ(card->surfaceMaterial->shader()->name(), "Custom/ScratchMask");
    EXPECT_EQ(scratch->eraserMaterial()->shader()->name(), "Custom/MaskBrush");
    EXPECT_EQ(card->progressMaterial->shader()->name(), "Custom/ScratchProgress");
    EXPECT_EQ(scratch->Path(), (std::vector<Vec3>{{-1, -1, 0}, {1, 1, 0}}));
    auto play = copy->GetComponent<Timeline>()->Play();
    Step();

    // One pass across the middle scratches a band of about two thirds: put back at the lift.
    Touch::Inject(0, Pixel(-1, 0), true);
    for (float x : {-0.5f, 0.f, 0.5f, 1.f})
        Touch::Inject(0, Pixel(x, 0), true);
    Step(5);
    const float band = card->Progress();
    EXPECT_GT(band, 0.5f);
    EXPECT_LT(band, 0.8f);
    Touch::Inject(0, Pixel(1, 0), false);
    Step(2);
    EXPECT_EQ(card->Progress(), 0.f);
    EXPECT_FALSE(play.IsCompleted());

    // Three passes in one stroke: everything scratched; solved at the lift.
    std::vector<Vec2> zigzag;
    for (float y : {0.7f, 0.f, -0.7f})
        for (float x : {-1.f, -0.5f, 0.f, 0.5f, 1.f})
            zigzag.push_back({y == 0.f ? -x : x, y});
    for (const Vec2& p : zigzag)
        Touch::Inject(0, Pixel(p.x, p.y), true);
    Step(static_cast<int>(zigzag.size()));
    EXPECT_GE(card->Progress(), 0.8f);
    EXPECT_FALSE(play.IsCompleted());  // a finger is still down
    Touch::Inject(0, Pixel(1, -0.7f), false);
    Step(2);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_EQ(audio->played, (std::vector<std::string>{"SFX_Found"}));
    EXPECT_EQ(vibration->defaults, 1);
    EXPECT_FALSE(copy->transform().Find("Cover")->gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_EQ(Touch::fingerUp().Count(), 1u);  // the scratch card's own, not the mechanic's
}

TEST_F(ScratchLevelTest, TheShareIsJudgedAtTheLiftAgainstTheTargetExactly) {
    card->brushScale = {1, 1};
    auto run = scratch->Execute({});
    card->SetBrushTexture(nullptr);
    struct Case {
        int tenths;  // of a per cent
        bool solved;
    };
    // A 20 x 20 cell square brush on the 200 x 200 mask scratches exactly 1 % per stamp.
    auto square = std::make_shared<engine::Texture>();
    square->width = square->height = 20;
    square->rgba.assign(20 * 20 * 4, 255);
    for (Case c : {Case{79, false}, Case{80, true}}) {
        SCOPED_TRACE(c.tenths);
        card->SetBrushTexture(square);
        card->inputEnabled = false;  // the finger below only lifts
        for (int i = 0; i < c.tenths; ++i)
            card->StampAt({10.f + 20.f * static_cast<float>(i % 10), 10.f + 20.f * static_cast<float>(i / 10)});
        EXPECT_FLOAT_EQ(card->Progress(), c.tenths / 100.f);
        Touch::Inject(0, Pixel(0, 0), true);
        Touch::Inject(0, Pixel(0, 0), false);
        Step(3);
        EXPECT_EQ(run.IsCompleted(), c.solved);
        EXPECT_EQ(card->Progress(), c.solved ? 0.8f : 0.f);
    }
    // The brush graphic trailed at 50 units a second and was switched off at the lift.
    EXPECT_FALSE(scratch->eraserBrush->gameObject().activeSelf());
}

TEST_F(ScratchLevelTest, ACancelledScratchStillPlaysItsEndAndHidesTheCover) {
    CancellationTokenSource cts;
    auto run = scratch->Execute(cts.Token());
    cts.Cancel();
    Step();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(audio->played, (std::vector<std::string>{"SFX_Found"}));
    EXPECT_FALSE(scratch->maskSpriteRenderer->enabled());
    EXPECT_EQ(Touch::fingerDown().Count(), 0u);
}

}  // namespace
