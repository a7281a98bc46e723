// The screens' effects: the multiplier bar's segments and swing, the flying icons' reuse, and
// the wobble that a second start replaces.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/screens/ScreenEffects.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Game::CoinCollectFx;
using Game::MultiplierInfo;
using Game::RewardMultipleBar;
using Game::TweenShake;

namespace {

// Builds bars out of bare marks on the x axis, so that each expected multiplier follows from x
// alone.
class ScreenEffectsTest : public trickbox::testing::EngineTest {
  public:
    Ref<Transform> Mark(const std::string& name, float x) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition({x, 0.f, 0.f});
        return Ref<Transform>(&go->transform());
    }
    // Segments starting at x = 0, 1, 2 with multipliers 2, 3, 5; the arrow swings from -1 to 3.
    Ref<RewardMultipleBar> Bar(std::vector<std::pair<float, float>> segments) {
        // The arrow is made at 0, away from the start mark at -1, which lets a test see StartArrow
        // move it.
        auto go = GameObject::Create("bar");
        auto bar = go->AddComponent<RewardMultipleBar>();
        bar->arrowTransform = Mark("arrow", 0.f);
        bar->arrowStart = Mark("start", -1.f);
        bar->arrowEnd = Mark("end", 3.f);
        // The pair is position then multiplier, while MultiplierInfo takes the multiplier first.
        // Segments are added in the order given; an empty list makes a bar without any.
        for (auto [x, m] : segments)
            bar->rewards.push_back(MultiplierInfo{m, Mark("seg", x)});
        return bar;
    }
};

TEST_F(ScreenEffectsTest, MultiplierOfTheSegmentUnderTheArrow) {
    auto bar = Bar({{0.f, 2.f}, {1.f, 3.f}, {2.f, 5.f}});
    // A segment reaches from its own mark to the next one: 0.5 lies between the marks 0 and 1 and
    // gives 2, and exactly 1 already belongs to the second segment and gives 3. Past the last mark
    // the last segment holds, so 2.7 and 99 give 5. Left of the first mark, -0.3 gives the last
    // segment's 5 as well.
    struct Case {
        float x, multiplier;
    } cases[] = {{0.5f, 2.f}, {1.f, 3.f}, {2.7f, 5.f}, {-0.3f, 5.f}, {0.f, 2.f}, {99.f, 5.f}};
    for (const Case& c : cases) {
        bar->arrowTransform->SetPosition({c.x, 0.f, 0.f});
        EXPECT_EQ(bar->GetMultiplier(), c.multiplier) << c.x;
    }
    // With a single segment the place of the arrow does not matter: left of it, on it and right of
    // it all give 4.
    auto one = Bar({{1.f, 4.f}});
    for (float x : {-5.f, 1.f, 7.f}) {
        one->arrowTransform->SetPosition({x, 0.f, 0.f});
        EXPECT_EQ(one->GetMultiplier(), 4.f) << x;
    }
}

TEST_F(ScreenEffectsTest, BarSwingsBackAndForthAndStopsWhereItIs) {
    auto bar = Bar({{0.f, 2.f}, {1.f, 3.f}, {2.f, 5.f}});
    bar->StartArrow();
    // Checked before any frame is stepped, so StartArrow itself has to put the arrow on the start
    // mark.
    EXPECT_EQ(bar->arrowTransform->position().x, -1.f) << "starts at the start mark";
    Step(30);  // 0.5 s: at the end mark
    EXPECT_NEAR(bar->arrowTransform->position().x, 3.f, 0.01f);
    Step(15);  // back half way
    // Half of the way back from 3 to -1 is 1. The arrow covers 4 units in 30 frames, about 0.13 a
    // frame on average, so the tolerance is roughly one frame of travel.
    EXPECT_NEAR(bar->arrowTransform->position().x, 1.f, 0.15f);
    // Taken before StopArrow, so the exact comparison below covers both the stop itself and the 20
    // frames after it.
    const float x = bar->arrowTransform->position().x;
    const float m = bar->StopArrow();
    EXPECT_EQ(m, bar->GetMultiplier());
    Step(20);
    EXPECT_EQ(bar->arrowTransform->position().x, x) << "a stopped arrow stays";

    bar->StartArrow();
    bar->gameObject().SetActive(false);
    EXPECT_FALSE(bar->IsSwinging()) << "hiding the bar stops it";

    // A bar without segments refuses to swing, but still answers with the multiplier 1, which
    // leaves an amount as it is.
    auto empty = Bar({});
    EXPECT_THROW(empty->StartArrow(), std::logic_error);
    EXPECT_EQ(empty->GetMultiplier(), 1.f);
}

TEST_F(ScreenEffectsTest, IconsFlyToTheTargetAndAreReused) {
    auto target = Mark("target", 10.f);
    auto iconTemplate = GameObject::Create("icon");
    auto go = GameObject::Create("fx");
    // Kept inactive while the fields are filled, so that the icons are made on activation with the
    // template and maxCoins already set. All 4 must exist right after SetActive(true).
    go->SetActive(false);
    auto fx = go->AddComponent<CoinCollectFx>();
    fx->animatedCoinTemplate = iconTemplate;
    fx->target = target;
    fx->maxCoins = 4;
    // The longest flight is 0.3 s, so the 30 frames stepped below, half a second, outlast every
    // icon.
    fx->minAnimDuration = 0.2f;
    fx->maxAnimDuration = 0.3f;
    fx->spread = 1.f;
    go->SetActive(true);
    ASSERT_EQ(fx->MadeCount(), 4u);
    EXPECT_EQ(go->transform().childCount(), 4);

    fx->Animate({0.f, 5.f, 0.f}, 6);  // more than there are: the rest are skipped
    EXPECT_EQ(fx->IdleCount(), 0u);
    int flying = 0;
    // The icons stay children of the effect whether they fly or not; the active ones are those in
    // flight. No frame has run yet, so they are at their starting points: x within the spread of 1
    // around 0, and y exactly 5.
    for (int i = 0; i < go->transform().childCount(); ++i) {
        GameObject& icon = go->transform().GetChild(i).gameObject();
        if (!icon.activeSelf())
            continue;
        ++flying;
        EXPECT_GE(icon.transform().position().x, -1.f);
        EXPECT_LE(icon.transform().position().x, 1.f);
        EXPECT_EQ(icon.transform().position().y, 5.f);
    }
    EXPECT_EQ(flying, 4);
    Step(30);
    EXPECT_EQ(fx->IdleCount(), 4u) << "every icon came back";
    for (int i = 0; i < go->transform().childCount(); ++i)
        EXPECT_FALSE(go->transform().GetChild(i).gameObject().activeSelf());
    // Takes two of the four icons that came back, which leaves 4 - 2 = 2 idle.
    fx->AddCoins({0.f, 0.f, 0.f}, 2);
    EXPECT_EQ(fx->IdleCount(), 2u);
}

TEST_F(ScreenEffectsTest, WobbleRestartedRunsOnceAndStopsWhenDisabled) {
    auto go = GameObject::Create("hint");
    auto shake = go->AddComponent<TweenShake>();
    shake->angle = 10.f;
    shake->duration = 0.1f;
    shake->delay = 1.f;
    shake->ease = Ease::Linear;
    // The count does not end the wobble: with loop at 2 it must still be running after some 600
    // frames, about 10 s.
    shake->loop = 2;
    shake->DoShake();
    shake->DoShake();
    // The count covers all running tweens, so the test relies on nothing else being animated.
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "the second call replaced the first";
    EXPECT_TRUE(shake->IsShaking());
    // Six frames are 0.1 s, far less than the delay of 1 s. The object must already be turned, so
    // the delay does not hold back the first swing.
    Step(6);
    EXPECT_NE(go->transform().localRotation(), Quaternion());
    Step(600);
    EXPECT_TRUE(shake->IsShaking()) << "it repeats for ever";
    // Disabling has to end the tween as well as the flag, hence the count of 0 below.
    shake->SetEnabled(false);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
