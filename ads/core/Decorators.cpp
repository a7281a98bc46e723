/*
 * Passes calls inward and events outward for the three decorator bases. Each constructor first
 * checks the wrapped adapter, then ties every event of it to a handler, and the base handler
 * raises the decorator's own event of the same name. Operations go straight to the wrapped
 * adapter; of the three, the banner alone also remembers its arguments. Nothing is filtered,
 * delayed or put in another order here, so any change of behaviour in a chain comes from a derived
 * class.
 */
#include "ads/core/Decorators.h"

#include <stdexcept>

namespace Tavrin::Ads::Adapters {

namespace {
// Runs in the initializer list, so a null adapter throws before the constructor body uses it and
// before anything is subscribed. BannerDecorator(nullptr) gives the message "BannerDecorator: the
// wrapped adapter is null".
template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> adapter, const char* who) {
    if (!adapter)
        throw std::invalid_argument(std::string(who) + ": the wrapped adapter is null");
    return adapter;
}
}  // namespace

// ---- Banner ------------------------------------------------------------------------------

BannerDecorator::BannerDecorator(std::shared_ptr<IBannerAdapter> adapter)
    : adapter(Required(std::move(adapter), "BannerDecorator")) {
    // The parameter has the member's name and was moved from above, so it is null by now; plain
    // `adapter` would mean the parameter here.
    IBannerAdapter& a = *this->adapter;
    subscriptions_[0] = a.OnLoadFailed().Add([this](const AdError& e) { LoadFailedHandler(e); });
    subscriptions_[1] = a.OnLoadSucceeded().Add([this](const AdPlacement& p) { LoadSucceededHandler(p); });
    subscriptions_[2] = a.OnImpressionSuccess().Add(
        [this](const ImpressionData& d) { ImpressionSuccessHandler(d); });
}

// Members go in reverse order of declaration: the subscriptions end first, while `adapter` still
// holds the wrapped object whose events they belong to.
BannerDecorator::~BannerDecorator() = default;

void BannerDecorator::Load(const AdPlacement& placement, BannerSize size, BannerPosition position) {
    // Stored before forwarding, so if the wrapped adapter raises its outcome inside Load, an
    // override that reads LastPlacement already sees this call's value. Passing LastPlacement()
    // back in to reload also works, as it only assigns the string to itself.
    lastPlacement_ = placement;
    lastSize_ = size;
    lastPosition_ = position;
    adapter->Load(placement, size, position);
}

void BannerDecorator::Show() {
    adapter->Show();
}

void BannerDecorator::Hide() {
    adapter->Hide();
}

// An override that does not call this base handler stops the event here: listeners on this
// decorator and on those outside it would not get it.
void BannerDecorator::ImpressionSuccessHandler(const ImpressionData& impressionData) {
    onImpressionSuccess_.Raise(impressionData);
}

void BannerDecorator::LoadSucceededHandler(const AdPlacement& placement) {
    onLoadSucceeded_.Raise(placement);
}

void BannerDecorator::LoadFailedHandler(const AdError& error) {
    onLoadFailed_.Raise(error);
}

// ---- Interstitial ------------------------------------------------------------------------

InterstitialDecorator::InterstitialDecorator(std::shared_ptr<IInterstitialAdapter> adapter)
    : adapter(Required(std::move(adapter), "InterstitialDecorator")) {
    IInterstitialAdapter& a = *this->adapter;
    // The slots must match the array size in the class: an eighth event needs a larger
    // subscriptions_ as well as a new handler.
    subscriptions_[0] = a.OnLoadFailed().Add([this](const AdError& e) { LoadFailedHandler(e); });
    subscriptions_[1] = a.OnShowFailed().Add([this](const AdError& e) { ShowFailedHandler(e); });
    subscriptions_[2] = a.OnShowSucceeded().Add([this](const AdPlacement& p) { ShowSucceededHandler(p); });
    subscriptions_[3] = a.OnClicked().Add([this](const AdPlacement& p) { ClickHandler(p); });
    subscriptions_[4] = a.OnImpressionSuccess().Add(
        [this](const ImpressionData& d) { ImpressionSuccessHandler(d); });
    subscriptions_[5] = a.OnLoadSucceeded().Add([this] { LoadSucceededHandler(); });
    subscriptions_[6] = a.OnClosed().Add([this] { ClosedHandler(); });
}

InterstitialDecorator::~InterstitialDecorator() = default;

// Asked anew on each call and not cached, so through a chain of decorators the answer is that of
// the innermost adapter.
bool InterstitialDecorator::IsReady() const {
    return adapter->IsReady();
}

void InterstitialDecorator::Load() {
    adapter->Load();
}

// The placement is not kept here; the one that listeners receive later is whatever the wrapped
// adapter puts in its event.
void InterstitialDecorator::Show(const AdPlacement& placement) {
    adapter->Show(placement);
}

void InterstitialDecorator::ClosedHandler() {
    onClosed_.Raise();
}

void InterstitialDecorator::LoadSucceededHandler() {
    onLoadSucceeded_.Raise();
}

void InterstitialDecorator::ImpressionSuccessHandler(const ImpressionData& impressionData) {
    onImpressionSuccess_.Raise(impressionData);
}

void InterstitialDecorator::ShowSucceededHandler(const AdPlacement& placement) {
    onShowSucceeded_.Raise(placement);
}

void InterstitialDecorator::ShowFailedHandler(const AdError& error) {
    onShowFailed_.Raise(error);
}

void InterstitialDecorator::LoadFailedHandler(const AdError& error) {
    onLoadFailed_.Raise(error);
}

// Not virtual, unlike the other handlers of this class, so a derived decorator cannot add work to
// a click by overriding it.
void InterstitialDecorator::ClickHandler(const AdPlacement& placement) {
    onClicked_.Raise(placement);
}

// ---- Rewarded video ----------------------------------------------------------------------

RewardVideoDecorator::RewardVideoDecorator(std::shared_ptr<IRewardVideoAdapter> adapter)
    : adapter(Required(std::move(adapter), "RewardVideoDecorator")) {
    IRewardVideoAdapter& a = *this->adapter;
    subscriptions_[0] = a.OnShowFailed().Add([this](const AdError& e) { ShowFailedHandler(e); });
    subscriptions_[1] = a.OnVideoOpened().Add([this] { VideoOpenedHandler(); });
    subscriptions_[2] = a.OnVideoClosed().Add([this] { VideoClosedHandler(); });
    // The reward comes from the wrapped adapter's event, not from the argument of Show.
    subscriptions_[3] = a.OnRewarded().Add([this](const RewardData& r) { RewardHandler(r); });
    subscriptions_[4] = a.OnLoadFailed().Add([this](const AdError& e) { LoadFailedHandler(e); });
    subscriptions_[5] = a.OnLoadSucceeded().Add([this] { LoadSucceededHandler(); });
    subscriptions_[6] = a.OnVideoClicked().Add([this] { VideoClickHandler(); });
    subscriptions_[7] = a.OnImpressionSuccess().Add(
        [this](const ImpressionData& d) { ImpressionSuccessHandler(d); });
}

RewardVideoDecorator::~RewardVideoDecorator() = default;

bool RewardVideoDecorator::IsReady() const {
    return adapter->IsReady();
}

void RewardVideoDecorator::Load() {
    adapter->Load();
}

void RewardVideoDecorator::Show(const RewardData& reward) {
    adapter->Show(reward);
}

void RewardVideoDecorator::LoadSucceededHandler() {
    onLoadSucceeded_.Raise();
}

void RewardVideoDecorator::ImpressionSuccessHandler(const ImpressionData& impressionData) {
    onImpressionSuccess_.Raise(impressionData);
}

void RewardVideoDecorator::VideoClickHandler() {
    onVideoClicked_.Raise();
}

void RewardVideoDecorator::LoadFailedHandler(const AdError& error) {
    onLoadFailed_.Raise(error);
}

void RewardVideoDecorator::RewardHandler(const RewardData& rewardData) {
    onRewarded_.Raise(rewardData);
}

// Closing and rewarding are separate events passed on in the order they arrive, so an override
// must not assume that the reward came first.
void RewardVideoDecorator::VideoClosedHandler() {
    onVideoClosed_.Raise();
}

void RewardVideoDecorator::VideoOpenedHandler() {
    onVideoOpened_.Raise();
}

void RewardVideoDecorator::ShowFailedHandler(const AdError& error) {
    onShowFailed_.Raise(error);
}

}  // namespace Tavrin::Ads::Adapters
