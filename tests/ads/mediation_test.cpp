// The adapters over the advert-mediation SDK, against its recording form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/mediation/IronSourceAdapters.h"
#include "engine/sdk/AdMediationService.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tavrin::Ads::Adapters;
using namespace Tavrin::Ads::Adapters::IronSources;
namespace sdk = engine::sdk;

class MediationTest : public ::testing::Test {
  protected:
    void SetUp() override { sdk::AdMediationService::SetInstance(sdk_); }
    void TearDown() override { sdk::AdMediationService::SetInstance(nullptr); }

    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& c : sdk_->log().calls())
            calls.push_back(c["call"]);
        return calls;
    }

    std::shared_ptr<sdk::RecordingAdMediation> sdk_ = std::make_shared<sdk::RecordingAdMediation>();
};

TEST(IronSourceUtilsTest, ErrorCodes) {
    struct Case {
        int code;
        AdErrorCode expected;
    };
    const Case cases[] = {
        {509, AdErrorCode::NoAdToShow},
        {1023, AdErrorCode::NoAdToShow},
        {510, AdErrorCode::ServerResponseFailed},
        {520, AdErrorCode::NoInternet},
        {524, AdErrorCode::ReachPlacementCapLimit},
        {526, AdErrorCode::ReachAdUnitDailyCapLimit},
        {1022, AdErrorCode::CannotShowWhileOtherShowing},
        {1036, AdErrorCode::CannotShowWhileOtherShowing},
        {1037, AdErrorCode::CannotLoadWhileOtherShowing},
        {0, AdErrorCode::Unexpected},
        {508, AdErrorCode::Unexpected},
        {-1, AdErrorCode::Unexpected},
    };
    for (const Case& c : cases) {
        AdError e = IronSourceUtils::ParseErrorCode(AdPlacement("Bottom"), {c.code, "sdk says"});
        EXPECT_EQ(e.ErrorCode(), c.expected) << c.code;
        EXPECT_EQ(e.Message(),
                  c.expected == AdErrorCode::Unexpected ? "Unexpected error" : "sdk says")
            << c.code;
        EXPECT_EQ(e.Placement().ToString(), "Bottom");
    }
}

TEST(IronSourceUtilsTest, SizesPositionsAndFormats) {
    using S = sdk::MediationBannerSize;
    EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Standard), S::Banner);
    EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Medium), S::Rectangle);
    EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Large), S::Large);
    EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Smart), S::Smart);
    EXPECT_EQ(IronSourceUtils::ConvertBannerSize(static_cast<BannerSize>(9)), S::Banner);
    EXPECT_EQ(static_cast<int>(IronSourceUtils::ConvertBannerPosition(BannerPosition::Top)), 1);
    EXPECT_EQ(static_cast<int>(IronSourceUtils::ConvertBannerPosition(BannerPosition::Bottom)), 2);
    EXPECT_EQ(
        static_cast<int>(IronSourceUtils::ConvertBannerPosition(static_cast<BannerPosition>(5))),
        2);
    EXPECT_EQ(IronSourceUtils::ParseAdFormat("banner"), AdFormat::Banner);
    EXPECT_EQ(IronSourceUtils::ParseAdFormat("interstitial"), AdFormat::Interstitial);
    EXPECT_EQ(IronSourceUtils::ParseAdFormat("rewarded_video"), AdFormat::RewardedVideo);
    EXPECT_EQ(IronSourceUtils::ParseAdFormat("Banner"), AdFormat::Unidentified);
    EXPECT_EQ(IronSourceUtils::ParseAdFormat("offerwall"), AdFormat::Unidentified);

    ImpressionData paid = IronSourceUtils::GetImpressionData({"banner", "net", 0.5});
    EXPECT_EQ(paid.AdPlatform(), AdPlatform::IronSource);
    EXPECT_EQ(paid.AdNetwork(), "net");
    EXPECT_EQ(paid.AdUnit(), "banner");
    EXPECT_EQ(paid.AdFormat(), AdFormat::Banner);
    EXPECT_EQ(paid.Currency(), "USD");
    EXPECT_EQ(paid.Revenue(), 0.5);
    EXPECT_EQ(IronSourceUtils::GetImpressionData({"banner", "net", std::nullopt}).Revenue(), -1.0);
}

TEST_F(MediationTest, InitializeStartsTheSdkAndCallsBackAtOnce) {
    IronSourceAdapter root("0a1b2c3d4");
    std::vector<std::string> seen;
    root.Initialize([&](bool ok) {
        seen = Calls();
        seen.push_back(ok ? "true" : "false");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Init", "SetNetworkStateTracking", "true"}));
    EXPECT_EQ(sdk_->appKey(), "0a1b2c3d4");
    EXPECT_EQ(sdk_->log().calls()[1]["on"], true);
    root.Initialize(nullptr);

    root.SetPause(true);
    root.SetGDPRConsent(true);
    root.SetCCPACompliance(true);
    root.SetCCPACompliance(false);
    auto meta = sdk_->log().CallsNamed("SetMetaData");
    ASSERT_EQ(meta.size(), 2u);
    EXPECT_EQ(meta[0]["key"], "do_not_sell");
    EXPECT_EQ(meta[0]["value"], "true");
    EXPECT_EQ(meta[1]["value"], "false");
    EXPECT_EQ(sdk_->log().CallsNamed("SetPaused")[0]["paused"], true);
    EXPECT_EQ(sdk_->log().CallsNamed("SetConsent")[0]["consent"], true);

    EXPECT_FALSE(root.Interstitial()->IsReady()) << "null adapters until set";
    auto banner = std::make_shared<IronSourceBanner>();
    root.SetBanner(banner);
    EXPECT_EQ(root.Banner(), banner);
}

TEST_F(MediationTest, BannerEventsCarryThePlacementOfTheLastLoad) {
    IronSourceBanner banner;
    std::vector<std::string> heard;
    auto sub123 = banner.OnLoadSucceeded().Add(
        [&](const AdPlacement& p) { heard.push_back("ok " + p.ToString()); });
    auto sub125 = banner.OnLoadFailed().Add([&](const AdError& e) {
        heard.push_back("fail " + e.Placement().ToString() + " " + NameOf(e.ErrorCode()) + " " +
                        e.Message());
    });
    sdk_->BannerLoadFailed.Raise({509, "early"});
    banner.Load(AdPlacement("Bottom"), BannerSize::Medium, BannerPosition::Bottom);
    sdk_->BannerLoaded.Raise();
    sdk_->BannerLoadFailed.Raise({520, "offline"});
    EXPECT_EQ(heard, (std::vector<std::string>{"fail  NoAdToShow early", "ok Bottom",
                                               "fail Bottom NoInternet offline"}));
    auto load = sdk_->log().CallsNamed("LoadBanner");
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0]["size"], "rectangle");
    EXPECT_EQ(load[0]["position"], "bottom");
    banner.Show();
    banner.Hide();
    EXPECT_EQ(sdk_->log().Count("DisplayBanner"), 1u);
    EXPECT_EQ(sdk_->log().Count("HideBanner"), 1u);
}

TEST_F(MediationTest, InterstitialEventsCarryThePlacementOfTheLastShow) {
    IronSourceInterstitial ad;
    std::vector<std::string> heard;
    auto sub148 = ad.OnLoadSucceeded().Add([&] { heard.push_back("loaded"); });
    auto sub149 = ad.OnLoadFailed().Add([&](const AdError& e) {
        heard.push_back("load fail [" + e.Placement().ToString() + "] " + NameOf(e.ErrorCode()));
    });
    auto sub152 = ad.OnShowFailed().Add([&](const AdError& e) {
        heard.push_back("show fail [" + e.Placement().ToString() + "] " + e.Message());
    });
    auto sub155 = ad.OnShowSucceeded().Add(
        [&](const AdPlacement& p) { heard.push_back("shown " + p.ToString()); });
    auto sub157 = ad.OnClicked().Add([&](const AdPlacement& p) { heard.push_back("click " + p.ToString()); });
    auto sub158 = ad.OnClosed().Add([&] { heard.push_back("closed"); });

    ad.Load();
    sdk_->InterstitialLoadFailed.Raise({1037, "busy"});
    sdk_->InterstitialReady.Raise();
    sdk_->interstitialReady = true;
    EXPECT_TRUE(ad.IsReady());
    ad.Show(AdPlacement("LevelComplete"));
    sdk_->InterstitialShowSucceeded.Raise();
    sdk_->InterstitialClicked.Raise();
    sdk_->InterstitialClosed.Raise();
    sdk_->InterstitialLoadFailed.Raise({42, "odd"});
    sdk_->InterstitialShowFailed.Raise({1036, "other showing"});
    EXPECT_EQ(heard, (std::vector<std::string>{"load fail [] CannotLoadWhileOtherShowing", "loaded",
                                               "shown LevelComplete", "click LevelComplete",
                                               "closed", "load fail [LevelComplete] Unexpected",
                                               "show fail [LevelComplete] other showing"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"LoadInterstitial", "ShowInterstitial"}));
}

TEST_F(MediationTest, RewardedVideoReportsTheRewardOfTheLastShow) {
    IronSourceRewardVideo ad;
    std::vector<std::string> heard;
    auto sub181 = ad.OnLoadSucceeded().Add([&] { heard.push_back("available"); });
    auto sub182 = ad.OnLoadFailed().Add(
        [&](const AdError& e) { heard.push_back("load fail " + e.Placement().ToString()); });
    auto sub184 = ad.OnShowFailed().Add(
        [&](const AdError& e) { heard.push_back("show fail " + e.Placement().ToString()); });
    auto sub186 = ad.OnVideoOpened().Add([&] { heard.push_back("opened"); });
    auto sub187 = ad.OnVideoClicked().Add([&] { heard.push_back("clicked"); });
    auto sub188 = ad.OnRewarded().Add([&](const RewardData& r) {
        heard.push_back("reward " + r.RewardId() + " " + r.AdPlacement().ToString());
    });
    auto sub191 = ad.OnVideoClosed().Add([&] { heard.push_back("closed"); });

    ad.Load();
    EXPECT_TRUE(sdk_->log().calls().empty()) << "the SDK loads rewarded videos by itself";
    sdk_->RewardedVideoAvailabilityChanged.Raise(false);
    sdk_->RewardedVideoAvailabilityChanged.Raise(true);
    sdk_->rewardedVideoAvailable = true;
    EXPECT_TRUE(ad.IsReady());
    ad.Show(RewardData("Skip", AdPlacement("Gameplay")));
    sdk_->RewardedVideoOpened.Raise();
    sdk_->RewardedVideoClicked.Raise({"sdk placement", "Coins", 5});
    sdk_->RewardedVideoRewarded.Raise({"sdk placement", "Coins", 5});
    sdk_->RewardedVideoClosed.Raise();
    sdk_->RewardedVideoShowFailed.Raise({509, "none"});
    sdk_->RewardedVideoDemandOnlyLoadFailed.Raise("instance", {509, "none"});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"available", "opened", "clicked", "reward Skip Gameplay",
                                        "closed", "show fail Gameplay", "load fail Gameplay"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowRewardedVideo"}));
}

TEST_F(MediationTest, ImpressionsReachOnlyTheAdapterOfTheirFormat) {
    IronSourceBanner banner;
    IronSourceInterstitial interstitial;
    IronSourceRewardVideo video;
    std::vector<std::string> heard;
    auto sub217 = banner.OnImpressionSuccess().Add(
        [&](const ImpressionData& d) { heard.push_back("banner " + d.AdUnit()); });
    auto sub219 = interstitial.OnImpressionSuccess().Add([&](const ImpressionData& d) {
        heard.push_back("interstitial " + d.Currency() + " " + std::to_string(d.Revenue()));
    });
    auto sub222 = video.OnImpressionSuccess().Add(
        [&](const ImpressionData& d) { heard.push_back("video " + d.AdUnit()); });
    sdk_->ImpressionSucceeded.Raise({"interstitial", "net", std::nullopt});
    sdk_->ImpressionSucceeded.Raise({"rewarded_video", "net", 0.02});
    sdk_->ImpressionSucceeded.Raise({"banner", "net", 0.001});
    sdk_->ImpressionSucceeded.Raise({"offerwall", "net", 1.0});
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial USD -1.000000", "video rewarded_video",
                                               "banner banner"}));
}

TEST_F(MediationTest, DestroyedAdaptersTakeTheirHandlersOffTheSdk) {
    {
        IronSourceBanner banner;
        IronSourceInterstitial interstitial;
        IronSourceRewardVideo video;
        EXPECT_EQ(sdk_->ImpressionSucceeded.Count(), 3u);
    }
    EXPECT_TRUE(sdk_->ImpressionSucceeded.Empty());
    EXPECT_TRUE(sdk_->BannerLoaded.Empty());
    EXPECT_TRUE(sdk_->InterstitialClosed.Empty());
    EXPECT_TRUE(sdk_->RewardedVideoAvailabilityChanged.Empty());
    EXPECT_TRUE(sdk_->RewardedVideoDemandOnlyLoadFailed.Empty());
    sdk_->ImpressionSucceeded.Raise({"banner", "net", 0.1});  // reaches no freed adapter
}

}  // namespace
