#include "ads/core/Decorators.h"

#include <stdexcept>

namespace Tavrin::Ads::Adapters {

namespace {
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
    IBannerAdapter& a = *this->adapter;
    tokens_[0] = a.OnLoadFailed().Add([this](const AdError& e) { LoadFailedHandler(e); });
    tokens_[1] = a.OnLoadSucceeded().Add([this](const AdPlacement& p) { LoadSucceededHandler(p); });
    tokens_[2] = a.OnImpressionSuccess().Add(
        [this](const ImpressionData& d) { ImpressionSuccessHandler(d); });
}

BannerDecorator::~BannerDecorator() {
    adapter->OnLoadFailed().Remove(tokens_[0]);
    adapter->OnLoadSucceeded().Remove(tokens_[1]);
    adapter->OnImpressionSuccess().Remove(tokens_[2]);
}

void BannerDecorator::Load(const AdPlacement& placement, BannerSize size, BannerPosition position) {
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
    tokens_[0] = a.OnLoadFailed().Add([this](const AdError& e) { LoadFailedHandler(e); });
    tokens_[1] = a.OnShowFailed().Add([this](const AdError& e) { ShowFailedHandler(e); });
    tokens_[2] = a.OnShowSucceeded().Add([this](const AdPlacement& p) { ShowSucceededHandler(p); });
    tokens_[3] = a.OnClicked().Add([this](const AdPlacement& p) { ClickHandler(p); });
    tokens_[4] = a.OnImpressionSuccess().Add(
        [this](const ImpressionData& d) { ImpressionSuccessHandler(d); });
    tokens_[5] = a.OnLoadSucceeded().Add([this] { LoadSucceededHandler(); });
    tokens_[6] = a.OnClosed().Add([this] { ClosedHandler(); });
}

InterstitialDecorator::~InterstitialDecorator() {
    adapter->OnLoadFailed().Remove(tokens_[0]);
    adapter->OnShowFailed().Remove(tokens_[1]);
    adapter->OnShowSucceeded().Remove(tokens_[2]);
    adapter->OnClicked().Remove(tokens_[3]);
    adapter->OnImpressionSuccess().Remove(tokens_[4]);
    adapter->OnLoadSucceeded().Remove(tokens_[5]);
    adapter->OnClosed().Remove(tokens_[6]);
}

bool InterstitialDecorator::IsReady() const {
    return adapter->IsReady();
}

void InterstitialDecorator::Load() {
    adapter->Load();
}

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

void InterstitialDecorator::ClickHandler(const AdPlacement& placement) {
    onClicked_.Raise(placement);
}

// ---- Rewarded video ----------------------------------------------------------------------

RewardVideoDecorator::RewardVideoDecorator(std::shared_ptr<IRewardVideoAdapter> adapter)
    : adapter(Required(std::move(adapter), "RewardVideoDecorator")) {
    IRewardVideoAdapter& a = *this->adapter;
    tokens_[0] = a.OnShowFailed().Add([this](const AdError& e) { ShowFailedHandler(e); });
    tokens_[1] = a.OnVideoOpened().Add([this] { VideoOpenedHandler(); });
    tokens_[2] = a.OnVideoClosed().Add([this] { VideoClosedHandler(); });
    tokens_[3] = a.OnRewarded().Add([this](const RewardData& r) { RewardHandler(r); });
    tokens_[4] = a.OnLoadFailed().Add([this](const AdError& e) { LoadFailedHandler(e); });
    tokens_[5] = a.OnLoadSucceeded().Add([this] { LoadSucceededHandler(); });
    tokens_[6] = a.OnVideoClicked().Add([this] { VideoClickHandler(); });
    tokens_[7] = a.OnImpressionSuccess().Add(
        [this](const ImpressionData& d) { ImpressionSuccessHandler(d); });
}

RewardVideoDecorator::~RewardVideoDecorator() {
    adapter->OnShowFailed().Remove(tokens_[0]);
    adapter->OnVideoOpened().Remove(tokens_[1]);
    adapter->OnVideoClosed().Remove(tokens_[2]);
    adapter->OnRewarded().Remove(tokens_[3]);
    adapter->OnLoadFailed().Remove(tokens_[4]);
    adapter->OnLoadSucceeded().Remove(tokens_[5]);
    adapter->OnVideoClicked().Remove(tokens_[6]);
    adapter->OnImpressionSuccess().Remove(tokens_[7]);
}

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
