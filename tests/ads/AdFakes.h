#pragma once
// Scriptable format adapters for the advert tests: the test raises their events (the names below
// are the interface's own events); the fakes count the calls made to them and log, into a shared
// journal, which of their events was subscribed to, and in which order.
#include <memory>
#include <string>
#include <vector>

#include "ads/core/AdAdapters.h"

namespace trickbox::testing {

namespace A = Tavrin::Ads::Adapters;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Logs the name of each event accessor called, when given a journal.
class Noting {
  public:
    explicit Noting(Journal* subscriptions) : subs_(subscriptions) {}

  protected:
    template <typename E>
    E& Note(const char* name, E& event) {
        if (subs_ != nullptr)
            subs_->Add(name);
        return event;
    }

  private:
    Journal* subs_;
};

class FakeBanner : public A::IBannerAdapter, Noting {
  public:
    explicit FakeBanner(Journal* subscriptions = nullptr) : Noting(subscriptions) {}
    engine::Event<const A::AdError&>& OnLoadFailed() override {
        return Note("load failed", loadFailed);
    }
    engine::Event<const A::AdPlacement&>& OnLoadSucceeded() override {
        return Note("load succeeded", loadSucceeded);
    }
    engine::Event<const A::ImpressionData&>& OnImpressionSuccess() override {
        return Note("impression", impression);
    }
    void Load(const A::AdPlacement& placement, A::BannerSize size,
              A::BannerPosition position) override {
        loads.push_back({placement, size, position});
    }
    void Show() override { ++shows; }
    void Hide() override { ++hides; }

    struct LoadCall {
        A::AdPlacement placement;
        A::BannerSize size;
        A::BannerPosition position;
    };
    std::vector<LoadCall> loads;
    int shows = 0;
    int hides = 0;
    decltype(onLoadFailed_)& loadFailed = onLoadFailed_;
    decltype(onLoadSucceeded_)& loadSucceeded = onLoadSucceeded_;
    decltype(onImpressionSuccess_)& impression = onImpressionSuccess_;
};

class FakeInterstitial : public A::IInterstitialAdapter, Noting {
  public:
    explicit FakeInterstitial(Journal* subscriptions = nullptr) : Noting(subscriptions) {}
    engine::Event<>& OnLoadSucceeded() override { return Note("load succeeded", loadSucceeded); }
    engine::Event<const A::AdError&>& OnLoadFailed() override {
        return Note("load failed", loadFailed);
    }
    engine::Event<const A::AdError&>& OnShowFailed() override {
        return Note("show failed", showFailed);
    }
    engine::Event<const A::AdPlacement&>& OnShowSucceeded() override {
        return Note("show succeeded", showSucceeded);
    }
    engine::Event<const A::AdPlacement&>& OnClicked() override { return Note("clicked", clicked); }
    engine::Event<>& OnClosed() override { return Note("closed", closed); }
    engine::Event<const A::ImpressionData&>& OnImpressionSuccess() override {
        return Note("impression", impression);
    }
    bool IsReady() const override { return ready; }
    void Load() override { ++loads; }
    void Show(const A::AdPlacement& placement) override { shows.push_back(placement); }

    bool ready = false;
    int loads = 0;
    std::vector<A::AdPlacement> shows;
    decltype(onLoadSucceeded_)& loadSucceeded = onLoadSucceeded_;
    decltype(onLoadFailed_)& loadFailed = onLoadFailed_;
    decltype(onShowFailed_)& showFailed = onShowFailed_;
    decltype(onShowSucceeded_)& showSucceeded = onShowSucceeded_;
    decltype(onClicked_)& clicked = onClicked_;
    decltype(onClosed_)& closed = onClosed_;
    decltype(onImpressionSuccess_)& impression = onImpressionSuccess_;
};

class FakeRewardVideo : public A::IRewardVideoAdapter, Noting {
  public:
    explicit FakeRewardVideo(Journal* subscriptions = nullptr) : Noting(subscriptions) {}
    engine::Event<>& OnLoadSucceeded() override { return Note("load succeeded", loadSucceeded); }
    engine::Event<const A::AdError&>& OnLoadFailed() override {
        return Note("load failed", loadFailed);
    }
    engine::Event<const A::AdError&>& OnShowFailed() override {
        return Note("show failed", showFailed);
    }
    engine::Event<>& OnVideoOpened() override { return Note("video opened", opened); }
    engine::Event<>& OnVideoClosed() override { return Note("video closed", closed); }
    engine::Event<>& OnVideoClicked() override { return Note("video clicked", clicked); }
    engine::Event<const A::RewardData&>& OnRewarded() override {
        return Note("rewarded", rewarded);
    }
    engine::Event<const A::ImpressionData&>& OnImpressionSuccess() override {
        return Note("impression", impression);
    }
    bool IsReady() const override { return ready; }
    void Load() override { ++loads; }
    void Show(const A::RewardData& reward) override { shows.push_back(reward); }

    bool ready = false;
    int loads = 0;
    std::vector<A::RewardData> shows;
    decltype(onLoadSucceeded_)& loadSucceeded = onLoadSucceeded_;
    decltype(onLoadFailed_)& loadFailed = onLoadFailed_;
    decltype(onShowFailed_)& showFailed = onShowFailed_;
    decltype(onVideoOpened_)& opened = onVideoOpened_;
    decltype(onVideoClosed_)& closed = onVideoClosed_;
    decltype(onVideoClicked_)& clicked = onVideoClicked_;
    decltype(onRewarded_)& rewarded = onRewarded_;
    decltype(onImpressionSuccess_)& impression = onImpressionSuccess_;
};

inline A::AdError Error(A::AdErrorCode code, std::string placement = "Bottom") {
    return A::AdError(A::AdPlacement(std::move(placement)), code, "message");
}

inline A::ImpressionData Impression(A::AdFormat format = A::AdFormat::Interstitial,
                                    double revenue = 0.012) {
    return A::ImpressionData(A::AdPlatform::IronSource, "net", "interstitial", format, "USD",
                             revenue);
}

}  // namespace trickbox::testing
