// The advert abstraction: null and debug adapters, and the decorator bases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/core/Decorators.h"
#include "ads/core/NullAdapters.h"
#include "tests/ads/AdFakes.h"

namespace {

using namespace Tavrin::Ads::Adapters;
using trickbox::testing::Error;
using trickbox::testing::FakeBanner;
using trickbox::testing::FakeInterstitial;
using trickbox::testing::FakeRewardVideo;
using trickbox::testing::Impression;
using trickbox::testing::Journal;

// A fresh root hands out the shared null instances, which the first three checks compare by
// identity.
TEST(NullAdaptersTest, AcceptEverythingAndStaySilent) {
    DebugAdAdapter root;
    EXPECT_EQ(root.Banner(), NullBannerAdapter::Instance());
    EXPECT_EQ(root.Interstitial(), NullInterstitialAdapter::Instance());
    EXPECT_EQ(root.RewardVideo(), NullRewardVideoAdapter::Instance());
    EXPECT_FALSE(root.Interstitial()->IsReady());
    EXPECT_FALSE(root.RewardVideo()->IsReady());

    int heard = 0;
    auto sub31 = root.Interstitial()->OnClosed().Add([&] { ++heard; });
    root.Interstitial()->Show(AdPlacement("LevelComplete"));
    root.RewardVideo()->Show(RewardData("Brain", AdPlacement("WinView")));
    root.Banner()->Load(AdPlacement("Bottom"), BannerSize::Standard, BannerPosition::Bottom);

    // Listeners added before the chain is installed stay on the null instance.
    auto chain = std::make_shared<FakeInterstitial>();
    root.SetInterstitial(chain);
    EXPECT_EQ(root.Interstitial(), chain);
    // The zero checked next covers two things: this raise does not reach the earlier listener, and
    // the Show call made above on the null adapter raised no close.
    chain->OnClosed().Raise();
    EXPECT_EQ(heard, 0);

    // A decorator over a null adapter never raises anything.
    InterstitialDecorator decorator(NullInterstitialAdapter::Instance());
    // The same counter goes on, so it must still be zero after a load and a show have passed
    // through the decorator.
    auto sub45 = decorator.OnClosed().Add([&] { ++heard; });
    decorator.Load();
    decorator.Show(AdPlacement("LevelComplete"));
    EXPECT_EQ(heard, 0);
}

// The outcome is read straight after the calls with nothing run in between, so the callback has to
// run inside Initialize. A null callback must be accepted, and it leaves the list at one entry.
TEST(DebugAdAdapterTest, InitializeCallsBackAtOnceWhenGiven) {
    DebugAdAdapter root;
    std::vector<bool> outcomes;
    root.Initialize([&](bool ok) { outcomes.push_back(ok); });
    root.Initialize(nullptr);
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
}

// Nothing but construction happens before the journals are read, so the lists show what the
// decorators subscribe to in their constructors. Moving a subscription within a decorator breaks
// this test even when every event still gets through. The order differs by format: the banner
// starts with "load failed", the reward video with "show failed".
TEST(DecoratorTest, SubscribeToTheWrappedEventsInTheirOrder) {
    // Declared ahead of the decorators so that the journals are destroyed after the fakes that
    // point to them.
    Journal banner, interstitial, reward;
    BannerDecorator b(std::make_shared<FakeBanner>(&banner));
    InterstitialDecorator i(std::make_shared<FakeInterstitial>(&interstitial));
    RewardVideoDecorator r(std::make_shared<FakeRewardVideo>(&reward));
    EXPECT_EQ(banner.lines,
              (std::vector<std::string>{"load failed", "load succeeded", "impression"}));
    EXPECT_EQ(interstitial.lines,
              (std::vector<std::string>{"load failed", "show failed", "show succeeded", "clicked",
                                        "impression", "load succeeded", "closed"}));
    EXPECT_EQ(reward.lines, (std::vector<std::string>{"show failed", "video opened", "video closed",
                                                      "rewarded", "load failed", "load succeeded",
                                                      "video clicked", "impression"}));
}

// The listeners sit on the decorator while the raises go to the wrapped fake, so each text in
// heard has crossed the decorator together with its argument. All eight events of the reward-video
// fake are raised once.
TEST(DecoratorTest, ReRaiseEveryEventWithItsArgument) {
    auto inner = std::make_shared<FakeRewardVideo>();
    RewardVideoDecorator d(inner);
    std::vector<std::string> heard;
    auto sub78 = d.OnLoadSucceeded().Add([&] { heard.push_back("load"); });
    auto sub79 = d.OnLoadFailed().Add(
        [&](const AdError& e) { heard.push_back("fail " + e.Placement().ToString()); });
    auto sub81 = d.OnShowFailed().Add(
        [&](const AdError& e) { heard.push_back("show fail " + NameOf(e.ErrorCode())); });
    auto sub83 = d.OnVideoOpened().Add([&] { heard.push_back("open"); });
    auto sub84 = d.OnVideoClosed().Add([&] { heard.push_back("close"); });
    auto sub85 = d.OnVideoClicked().Add([&] { heard.push_back("click"); });
    auto sub86 = d.OnRewarded().Add([&](const RewardData& r) {
        heard.push_back("reward " + r.RewardId() + " " + r.AdPlacement().ToString());
    });
    auto sub89 = d.OnImpressionSuccess().Add([&](const ImpressionData& i) { heard.push_back(i.ToString()); });

    inner->OnLoadSucceeded().Raise();
    inner->OnLoadFailed().Raise(Error(AdErrorCode::NoInternet, "Gameplay"));
    // The listener writes the name of the error code only, so the default placement "Bottom" does
    // not appear in the expected text.
    inner->OnShowFailed().Raise(Error(AdErrorCode::NoAdToShow));
    inner->OnVideoOpened().Raise();
    inner->OnRewarded().Raise(RewardData("Skip", AdPlacement("Gameplay")));
    inner->OnVideoClicked().Raise();
    inner->OnVideoClosed().Raise();
    // A revenue this small prints in exponent form, which pins the upper-case E and the two-digit
    // exponent: 1.5e-05 becomes "1.5E-05".
    inner->OnImpressionSuccess().Raise(Impression(AdFormat::RewardedVideo, 1.5e-05));
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "load", "fail Gameplay", "show fail NoAdToShow", "open",
                         "reward Skip Gameplay", "click", "close",
                         "Impression data: net interstitial RewardedVideo 1.5E-05 USD"}));
}

TEST(DecoratorTest, ForwardOperationsAndRememberTheLastBannerLoad) {
    auto banner = std::make_shared<FakeBanner>();
    BannerDecorator b(banner);
    EXPECT_EQ(b.LastPlacement().ToString(), "");
    EXPECT_EQ(b.LastSize(), BannerSize::Standard);
    EXPECT_EQ(b.LastPosition(), BannerPosition::Top);
    // Smart and Bottom differ from the Standard and Top reported before any load, so the checks
    // below cannot pass on the initial values.
    b.Load(AdPlacement("Bottom"), BannerSize::Smart, BannerPosition::Bottom);
    banner->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    EXPECT_EQ(b.LastPlacement().ToString(), "Bottom") << "kept when the load then fails";
    EXPECT_EQ(b.LastSize(), BannerSize::Smart);
    EXPECT_EQ(b.LastPosition(), BannerPosition::Bottom);
    b.Show();
    b.Hide();
    // An ASSERT, because the next line indexes loads[0] and must not run on an empty vector.
    ASSERT_EQ(banner->loads.size(), 1u);
    EXPECT_EQ(banner->loads[0].size, BannerSize::Smart);
    EXPECT_EQ(banner->shows, 1);
    EXPECT_EQ(banner->hides, 1);

    auto inter = std::make_shared<FakeInterstitial>();
    InterstitialDecorator i(inter);
    // Set after the decorator was built, so IsReady() has to ask the wrapped adapter when called;
    // a copy taken at construction would still be false.
    inter->ready = true;
    EXPECT_TRUE(i.IsReady());
    i.Load();
    i.Show(AdPlacement("LevelComplete"));
    EXPECT_EQ(inter->loads, 1);
    ASSERT_EQ(inter->shows.size(), 1u);
    EXPECT_EQ(inter->shows[0].ToString(), "LevelComplete");
}

// A decorator that notes its own work after the base handler re-raised.
class NotingInterstitial : public InterstitialDecorator {
  public:
    // The name is stored by value but the output list by reference, so the list must outlive the
    // decorator.
    NotingInterstitial(std::string name, std::vector<std::string>& out,
                       std::shared_ptr<IInterstitialAdapter> adapter)
        : InterstitialDecorator(std::move(adapter)), name_(std::move(name)), out_(out) {}

  protected:
    void LoadFailedHandler(const AdError& error) override {
        // This call does the re-raising; without it the decorator's own listeners, and any
        // decorator wrapped around it, would hear nothing of the failure.
        InterstitialDecorator::LoadFailedHandler(error);
        out_.push_back(name_ + " own work");
    }

  private:
    std::string name_;
    std::vector<std::string>& out_;
};

// The fake's event enters inner, whose base handler re-raises it. That reaches outer, which
// re-raises to "game" and then notes its own work; next comes "inner listener", and inner notes
// its work last. The order rests on listeners being called in the order they were added and on
// each handler re-raising before it works.
TEST(DecoratorTest, OverridesAreReachedAndAChainRunsListenersFirstThenWorkOutsideIn) {
    std::vector<std::string> order;
    auto fake = std::make_shared<FakeInterstitial>();
    auto inner = std::make_shared<NotingInterstitial>("inner", order, fake);
    // Subscribes to inner here, ahead of the listener added below. With the two swapped, "inner
    // listener" would come first in the expected list.
    NotingInterstitial outer("outer", order, inner);
    auto sub157 = inner->OnLoadFailed().Add([&](const AdError&) { order.push_back("inner listener"); });
    auto sub158 = outer.OnLoadFailed().Add([&](const AdError&) { order.push_back("game"); });
    fake->OnLoadFailed().Raise(Error(AdErrorCode::NoAdToShow));
    EXPECT_EQ(order, (std::vector<std::string>{"game", "outer own work", "inner listener",
                                               "inner own work"}));
}

// The block ends the decorator's life while the fake lives on. The count of 1 inside it shows that
// the decorator really was subscribed, which gives the empty events afterwards their meaning. A
// subscription left behind would make the raise call into a destroyed object.
TEST(DecoratorTest, ADestroyedDecoratorLeavesTheWrappedAdapterClean) {
    auto fake = std::make_shared<FakeInterstitial>();
    {
        InterstitialDecorator d(fake);
        EXPECT_EQ(fake->OnClosed().Count(), 1u);
    }
    EXPECT_TRUE(fake->OnClosed().Empty());
    EXPECT_TRUE(fake->OnLoadFailed().Empty());
    fake->OnClosed().Raise();  // nothing left to call
    // A decorator needs an adapter to subscribe to, so the constructor refuses null with an
    // exception, and no half-built object remains.
    EXPECT_THROW(BannerDecorator(nullptr), std::invalid_argument);
}

}  // namespace
