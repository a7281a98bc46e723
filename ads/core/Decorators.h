#pragma once
// Decorator bases: each wraps a format adapter, forwards every operation to it and re-raises
// every event of it as its own.
//
// The constructor subscribes one handler per event of the wrapped adapter; each subscription
// calls the handler through the object's own class, so a derived decorator's override receives
// the event (events only come after a later Load or Show, when the object is complete). A base
// handler re-raises the event with the unchanged argument; an override calls the base handler
// first and then adds its own work. So in a chain, an event reaches the game's listeners on the
// outermost decorator first, and then the decorators' own work runs from the outside in.
//
// The subscriptions are members: they last as long as the decorator and leave the wrapped
// adapter with it.
#include <memory>

#include "ads/core/AdAdapters.h"

namespace Tavrin::Ads::Adapters {

class BannerDecorator : public IBannerAdapter {
  public:
    explicit BannerDecorator(std::shared_ptr<IBannerAdapter> adapter);
    ~BannerDecorator() override;
    BannerDecorator(const BannerDecorator&) = delete;
    BannerDecorator& operator=(const BannerDecorator&) = delete;

    // Stores the arguments as LastPlacement, LastSize and LastPosition, then forwards them.
    void Load(const AdPlacement& placement, BannerSize size, BannerPosition position) override;
    void Show() override;
    void Hide() override;

    // The arguments of the last Load: an empty placement, Standard and Top until then.
    const AdPlacement& LastPlacement() const { return lastPlacement_; }
    BannerSize LastSize() const { return lastSize_; }
    BannerPosition LastPosition() const { return lastPosition_; }

  protected:
    virtual void ImpressionSuccessHandler(const ImpressionData& impressionData);
    virtual void LoadSucceededHandler(const AdPlacement& placement);
    virtual void LoadFailedHandler(const AdError& error);

    std::shared_ptr<IBannerAdapter> adapter;

  private:
    AdPlacement lastPlacement_;
    BannerSize lastSize_ = BannerSize::Standard;
    BannerPosition lastPosition_ = BannerPosition::Top;
    engine::Subscription subscriptions_[3];
};

class InterstitialDecorator : public IInterstitialAdapter {
  public:
    explicit InterstitialDecorator(std::shared_ptr<IInterstitialAdapter> adapter);
    ~InterstitialDecorator() override;
    InterstitialDecorator(const InterstitialDecorator&) = delete;
    InterstitialDecorator& operator=(const InterstitialDecorator&) = delete;

    bool IsReady() const override;
    void Load() override;
    void Show(const AdPlacement& placement) override;

  protected:
    virtual void ClosedHandler();
    virtual void LoadSucceededHandler();
    virtual void ImpressionSuccessHandler(const ImpressionData& impressionData);
    virtual void ShowSucceededHandler(const AdPlacement& placement);
    virtual void ShowFailedHandler(const AdError& error);
    virtual void LoadFailedHandler(const AdError& error);

    std::shared_ptr<IInterstitialAdapter> adapter;

  private:
    void ClickHandler(const AdPlacement& placement);

    engine::Subscription subscriptions_[7];
};

class RewardVideoDecorator : public IRewardVideoAdapter {
  public:
    explicit RewardVideoDecorator(std::shared_ptr<IRewardVideoAdapter> adapter);
    ~RewardVideoDecorator() override;
    RewardVideoDecorator(const RewardVideoDecorator&) = delete;
    RewardVideoDecorator& operator=(const RewardVideoDecorator&) = delete;

    bool IsReady() const override;
    void Load() override;
    void Show(const RewardData& reward) override;

  protected:
    virtual void LoadSucceededHandler();
    virtual void ImpressionSuccessHandler(const ImpressionData& impressionData);
    virtual void VideoClickHandler();
    virtual void LoadFailedHandler(const AdError& error);
    virtual void RewardHandler(const RewardData& rewardData);
    virtual void VideoClosedHandler();
    virtual void VideoOpenedHandler();
    virtual void ShowFailedHandler(const AdError& error);

    std::shared_ptr<IRewardVideoAdapter> adapter;

  private:
    engine::Subscription subscriptions_[8];
};

}  // namespace Tavrin::Ads::Adapters
