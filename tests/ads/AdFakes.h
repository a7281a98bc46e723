#pragma once
// Scriptable format adapters for the advert tests: the test raises their events through the
// interface's event accessors; the fakes count the calls made to them and log, into a shared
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

class FakeBanner : public A::IBannerAdapter {
  public:
    explicit FakeBanner(Journal* subscriptions = nullptr) : subs_(subscriptions) {}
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
    engine::Event<const A::AdError&> loadFailed;
    engine::Event<const A::AdPlacement&> loadSucceeded;
    engine::Event<const A::ImpressionData&> impression;

  private:
    template <typename E>
    E& Note(const char* name, E& event) {
        if (subs_ != nullptr)
            subs_->Add(name);
        return event;
    }
    Journal* subs_;
};

class FakeInterstitial : public A::IInterstitialAdapter {
  public:
    explicit FakeInterstitial(Journal* subscriptions = nullptr) : subs_(subscriptions) {}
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
    engine::Event<> loadSucceeded;
    engine::Event<const A::AdError&> loadFailed;
    engine::Event<const A::AdError&> showFailed;
    engine::Event<const A::AdPlacement&> showSucceeded;
    engine::Event<const A::AdPlacement&> clicked;
    engine::Event<> closed;
    engine::Event<const A::ImpressionData&> impression;

  private:
    template <typename E>
    E& Note(const char* name, E& event) {
        if (subs_ != nullptr)
            subs_->Add(name);
        return event;
    }
    Journal* subs_;
};

class FakeRewardVideo : public A::IRewardVideoAdapter {
  public:
    explicit FakeRewardVideo(Journal* subscriptions = nullptr) : subs_(subscriptions) {}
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
    engine::Event<> loadSucceeded;
    engine::Event<const A::AdError&> loadFailed;
    engine::Event<const A::AdError&> showFailed;
    engine::Event<> opened;
    engine::Event<> closed;
    engine::Event<> clicked;
    engine::Event<const A::RewardData&> rewarded;
    engine::Event<const A::ImpressionData&> impression;

  private:
    template <typename E>
    E& Note(const char* name, E& event) {
        if (subs_ != nullptr)
            subs_->Add(name);
        return event;
    }
    Journal* subs_;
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
