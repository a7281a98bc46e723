#pragma once
// Decorators that keep adverts loaded: after a failed load they ask their request strategy for
// a re-request (which loads again when its cool-down ends); after a success they tell the
// strategy; after a failed show or a close they load the next advert at once. Each override
// calls the base handler first, so the event reaches the decorator's listeners before the
// re-request starts.
#include <memory>

#include "ads/core/Decorators.h"
#include "ads/requests/RequestStrategies.h"

namespace Tavrin::Ads::Extensions::Requests {

namespace A = Tavrin::Ads::Adapters;

class AutoRequestBanner : public A::BannerDecorator {
  public:
    AutoRequestBanner(std::shared_ptr<IRequestStrategy> requestStrategy,
                      std::shared_ptr<A::IBannerAdapter> adapter);
    ~AutoRequestBanner() override;

  protected:
    void LoadSucceededHandler(const A::AdPlacement& placement) override;
    void LoadFailedHandler(const A::AdError& error) override;

  private:
    // Loads again with the last placement, size and position.
    void RequestHandler();

    std::shared_ptr<IRequestStrategy> requestStrategy;
    engine::Subscription requestToken_;
};

class AutoRequestInterstitial : public A::InterstitialDecorator {
  public:
    AutoRequestInterstitial(std::shared_ptr<IRequestStrategy> requestStrategy,
                            std::shared_ptr<A::IInterstitialAdapter> adapter);
    ~AutoRequestInterstitial() override;

    // Moves the request handler from the old strategy's OnRequest to the new one's.
    void SetRequestStrategy(std::shared_ptr<IRequestStrategy> strategy);

  protected:
    void LoadSucceededHandler() override;
    void LoadFailedHandler(const A::AdError& error) override;
    void ShowFailedHandler(const A::AdError& error) override;
    void ClosedHandler() override;

  private:
    void RequestHandler();

    std::shared_ptr<IRequestStrategy> requestStrategy;
    engine::Subscription requestToken_;
};

class AutoRequestRewardVideo : public A::RewardVideoDecorator {
  public:
    AutoRequestRewardVideo(std::shared_ptr<IRequestStrategy> requestStrategy,
                           std::shared_ptr<A::IRewardVideoAdapter> adapter);
    ~AutoRequestRewardVideo() override;

    void SetRequestStrategy(std::shared_ptr<IRequestStrategy> strategy);

  protected:
    void LoadSucceededHandler() override;
    void LoadFailedHandler(const A::AdError& error) override;
    void ShowFailedHandler(const A::AdError& error) override;
    void VideoClosedHandler() override;

  private:
    void RequestHandler();

    std::shared_ptr<IRequestStrategy> requestStrategy;
    engine::Subscription requestToken_;
};

}  // namespace Tavrin::Ads::Extensions::Requests
