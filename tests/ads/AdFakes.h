/*
 * Gives tests banner, interstitial and reward-video adapters that record their calls and do
 * nothing else; no event follows a load or a show until the test raises one. Every event accessor
 * goes through one helper that notes the event's name before returning the event. Raising uses the
 * same accessors as subscribing, so with a journal in place a raise adds a line too.
 */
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

// The fakes keep a bare pointer to the journal, so it must outlive them.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Logs the name of each event accessor called, when given a journal.
class Noting {
  public:
    explicit Noting(Journal* subscriptions) : subs_(subscriptions) {}

  protected:
    // A template because the events differ in their argument types. It returns the very event it
    // was given, so callers subscribe to and raise the adapter's own event, not a copy.
    template <typename E>
    E& Note(const char* name, E& event) {
        if (subs_ != nullptr)
            subs_->Add(name);
        return event;
    }

  private:
    Journal* subs_;
};

// Noting has no access word and is therefore a private base: the fake can use its helper, but
// tests cannot reach it through the fake. The events themselves are inherited from the adapter
// interface.
class FakeBanner : public A::IBannerAdapter, Noting {
  public:
    explicit FakeBanner(Journal* subscriptions = nullptr) : Noting(subscriptions) {}
    engine::Event<const A::AdError&>& OnLoadFailed() override {
        return Note("load failed", onLoadFailed_);
    }
    engine::Event<const A::AdPlacement&>& OnLoadSucceeded() override {
        return Note("load succeeded", onLoadSucceeded_);
    }
    engine::Event<const A::ImpressionData&>& OnImpressionSuccess() override {
        return Note("impression", onImpressionSuccess_);
    }
    // Keeps all three arguments of each call, so a test can check how often the banner was loaded
    // as well as with what.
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
};

// Readiness is a flag that the test sets. Load() does not turn it on, and Show() records the
// placement without looking at it.
class FakeInterstitial : public A::IInterstitialAdapter, Noting {
  public:
    explicit FakeInterstitial(Journal* subscriptions = nullptr) : Noting(subscriptions) {}
    engine::Event<>& OnLoadSucceeded() override { return Note("load succeeded", onLoadSucceeded_); }
    engine::Event<const A::AdError&>& OnLoadFailed() override {
        return Note("load failed", onLoadFailed_);
    }
    engine::Event<const A::AdError&>& OnShowFailed() override {
        return Note("show failed", onShowFailed_);
    }
    engine::Event<const A::AdPlacement&>& OnShowSucceeded() override {
        return Note("show succeeded", onShowSucceeded_);
    }
    engine::Event<const A::AdPlacement&>& OnClicked() override {
        return Note("clicked", onClicked_);
    }
    engine::Event<>& OnClosed() override { return Note("closed", onClosed_); }
    engine::Event<const A::ImpressionData&>& OnImpressionSuccess() override {
        return Note("impression", onImpressionSuccess_);
    }
    bool IsReady() const override { return ready; }
    void Load() override { ++loads; }
    void Show(const A::AdPlacement& placement) override { shows.push_back(placement); }

    bool ready = false;
    int loads = 0;
    std::vector<A::AdPlacement> shows;
};

// Show() only stores the reward it is given. The test decides whether OnRewarded is raised, and
// whether that comes before or after the video closes.
class FakeRewardVideo : public A::IRewardVideoAdapter, Noting {
  public:
    explicit FakeRewardVideo(Journal* subscriptions = nullptr) : Noting(subscriptions) {}
    engine::Event<>& OnLoadSucceeded() override { return Note("load succeeded", onLoadSucceeded_); }
    engine::Event<const A::AdError&>& OnLoadFailed() override {
        return Note("load failed", onLoadFailed_);
    }
    engine::Event<const A::AdError&>& OnShowFailed() override {
        return Note("show failed", onShowFailed_);
    }
    engine::Event<>& OnVideoOpened() override { return Note("video opened", onVideoOpened_); }
    engine::Event<>& OnVideoClosed() override { return Note("video closed", onVideoClosed_); }
    engine::Event<>& OnVideoClicked() override { return Note("video clicked", onVideoClicked_); }
    engine::Event<const A::RewardData&>& OnRewarded() override {
        return Note("rewarded", onRewarded_);
    }
    engine::Event<const A::ImpressionData&>& OnImpressionSuccess() override {
        return Note("impression", onImpressionSuccess_);
    }
    bool IsReady() const override { return ready; }
    void Load() override { ++loads; }
    void Show(const A::RewardData& reward) override { shows.push_back(reward); }

    bool ready = false;
    int loads = 0;
    std::vector<A::RewardData> shows;
};

// The message text is fixed, so tests can tell errors apart by code and placement only.
inline A::AdError Error(A::AdErrorCode code, std::string placement = "Bottom") {
    return A::AdError(A::AdPlacement(std::move(placement)), code, "message");
}

// Only the format and the revenue can be chosen. The other texts stay the same whatever the
// format, so a RewardedVideo impression still carries "interstitial" as its third argument, and
// that word shows up in the printed text a test expects.
inline A::ImpressionData Impression(A::AdFormat format = A::AdFormat::Interstitial,
                                    double revenue = 0.012) {
    return A::ImpressionData(A::AdPlatform::IronSource, "net", "interstitial", format, "USD",
                             revenue);
}

}  // namespace trickbox::testing
