/*
 * Connects each advert decorator to a request strategy so that failed loads repeat. The path is a
 * loop: the load-failed handler calls Request, the strategy waits and raises OnRequest, and the
 * subscribed RequestHandler calls Load, whose outcome comes back through the load handlers. The
 * subscription captures `this`, so a decorator must stay at its address while the token holds it.
 * Two decorators given one strategy also share its state: a success in one resets the retry count
 * for the other.
 */
#include "ads/requests/AutoRequestAdapters.h"

#include <stdexcept>
#include <string>

namespace Tavrin::Ads::Extensions::Requests {

namespace {
// Runs inside the constructors' initializer lists, so a null strategy throws before any
// subscription is made; `who` opens the message, as in "SetRequestStrategy: the request strategy
// is null".
std::shared_ptr<IRequestStrategy> Required(std::shared_ptr<IRequestStrategy> strategy,
                                           const char* who) {
    if (!strategy)
        throw std::invalid_argument(std::string(who) + ": the request strategy is null");
    return strategy;
}
}  // namespace

// ---- Banner ------------------------------------------------------------------------------

AutoRequestBanner::AutoRequestBanner(std::shared_ptr<IRequestStrategy> requestStrategy,
                                     std::shared_ptr<A::IBannerAdapter> adapter)
    : BannerDecorator(std::move(adapter)),
      requestStrategy(Required(std::move(requestStrategy), "AutoRequestBanner")) {
    // `this->` matters: the parameter of the same name was moved from in the initializer list and
    // is null by now.
    requestToken_ = this->requestStrategy->OnRequest().Add([this] { RequestHandler(); });
}

// Members are destroyed in reverse order of declaration, so requestToken_ goes before the pointer
// to the strategy it was made from.
AutoRequestBanner::~AutoRequestBanner() = default;

void AutoRequestBanner::LoadSucceededHandler(const A::AdPlacement& placement) {
    BannerDecorator::LoadSucceededHandler(placement);
    requestStrategy->MarkSuccess();
}

void AutoRequestBanner::LoadFailedHandler(const A::AdError& error) {
    BannerDecorator::LoadFailedHandler(error);
    requestStrategy->Request();
}

void AutoRequestBanner::RequestHandler() {
    // Copies: Load stores them again.
    const A::AdPlacement placement = LastPlacement();
    Load(placement, LastSize(), LastPosition());
}

// ---- Interstitial ------------------------------------------------------------------------

AutoRequestInterstitial::AutoRequestInterstitial(std::shared_ptr<IRequestStrategy> requestStrategy,
                                                 std::shared_ptr<A::IInterstitialAdapter> adapter)
    : InterstitialDecorator(std::move(adapter)),
      requestStrategy(Required(std::move(requestStrategy), "AutoRequestInterstitial")) {
    requestToken_ = this->requestStrategy->OnRequest().Add([this] { RequestHandler(); });
}

AutoRequestInterstitial::~AutoRequestInterstitial() = default;

void AutoRequestInterstitial::SetRequestStrategy(std::shared_ptr<IRequestStrategy> strategy) {
    // Checked before anything changes: a null argument throws and leaves the old strategy and its
    // subscription in place.
    strategy = Required(std::move(strategy), "SetRequestStrategy");
    // Dropped before the new one is added, so passing the current strategy again still leaves one
    // handler; a cool-down ending on the old strategy no longer loads here.
    requestToken_.Reset();
    requestStrategy = std::move(strategy);
    requestToken_ = requestStrategy->OnRequest().Add([this] { RequestHandler(); });
}

void AutoRequestInterstitial::LoadSucceededHandler() {
    InterstitialDecorator::LoadSucceededHandler();
    requestStrategy->MarkSuccess();
}

void AutoRequestInterstitial::LoadFailedHandler(const A::AdError& error) {
    InterstitialDecorator::LoadFailedHandler(error);
    requestStrategy->Request();
}

void AutoRequestInterstitial::ShowFailedHandler(const A::AdError& error) {
    InterstitialDecorator::ShowFailedHandler(error);
    // Goes round the strategy: no wait and no change to its retry count. If this load fails in
    // turn, LoadFailedHandler starts the cool-down.
    Load();
}

void AutoRequestInterstitial::ClosedHandler() {
    InterstitialDecorator::ClosedHandler();
    Load();
}

void AutoRequestInterstitial::RequestHandler() {
    Load();
}

// ---- Rewarded video ----------------------------------------------------------------------

AutoRequestRewardVideo::AutoRequestRewardVideo(std::shared_ptr<IRequestStrategy> requestStrategy,
                                               std::shared_ptr<A::IRewardVideoAdapter> adapter)
    : RewardVideoDecorator(std::move(adapter)),
      requestStrategy(Required(std::move(requestStrategy), "AutoRequestRewardVideo")) {
    requestToken_ = this->requestStrategy->OnRequest().Add([this] { RequestHandler(); });
}

AutoRequestRewardVideo::~AutoRequestRewardVideo() = default;

// Works as the interstitial's does: the null check comes first, then the handler moves, and at no
// time do two strategies call this decorator.
void AutoRequestRewardVideo::SetRequestStrategy(std::shared_ptr<IRequestStrategy> strategy) {
    strategy = Required(std::move(strategy), "SetRequestStrategy");
    requestToken_.Reset();
    requestStrategy = std::move(strategy);
    requestToken_ = requestStrategy->OnRequest().Add([this] { RequestHandler(); });
}

void AutoRequestRewardVideo::LoadSucceededHandler() {
    RewardVideoDecorator::LoadSucceededHandler();
    requestStrategy->MarkSuccess();
}

void AutoRequestRewardVideo::LoadFailedHandler(const A::AdError& error) {
    RewardVideoDecorator::LoadFailedHandler(error);
    requestStrategy->Request();
}

void AutoRequestRewardVideo::ShowFailedHandler(const A::AdError& error) {
    RewardVideoDecorator::ShowFailedHandler(error);
    Load();
}

void AutoRequestRewardVideo::VideoClosedHandler() {
    RewardVideoDecorator::VideoClosedHandler();
    Load();
}

void AutoRequestRewardVideo::RequestHandler() {
    Load();
}

}  // namespace Tavrin::Ads::Extensions::Requests
