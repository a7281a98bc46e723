/*
 * Keeps one app-open advert ready and shows it at start-up or on resume. The launcher starts the
 * SDK, whose callback asks the manager to load; OnLoaded either moves to the next tier or stores
 * the advert, and the dismiss and failure handlers drop it and load the next. SDK callbacks can
 * arrive after the manager is gone, so each holds a weak reference to alive_ and checks it first.
 * The static switches live outside the instance and can be set before it exists.
 */
#include "game/appopen/AppOpenAds.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkSettings.h"

namespace Game {

namespace sdk = engine::sdk;
using engine::Log;

bool AppOpenAdManager::ConfigOpenApp = true;
bool AppOpenAdManager::ConfigResumeApp = true;
bool AppOpenAdManager::ResumeFromAds = false;

namespace {
std::unique_ptr<AppOpenAdManager>& Slot() {
    static std::unique_ptr<AppOpenAdManager> instance;
    return instance;
}
constexpr double kKeepHours = 4.0;
}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
    auto& slot = Slot();
    // Uses new because the constructor is private, out of reach of make_unique.
    if (!slot)
        slot.reset(new AppOpenAdManager());
    return *slot;
}

void AppOpenAdManager::ResetInstance() {
    // Destroying the manager also releases alive_, which turns callbacks still on their way into
    // no-ops. The static switches outlive it and have to be put back by hand.
    Slot().reset();
    ConfigOpenApp = true;
    ConfigResumeApp = true;
    ResumeFromAds = false;
}

AppOpenAdManager::AppOpenAdManager() {
    const auto& units = sdk::SdkSettings::Current().appOpen.unitIds;
    std::array<std::string*, 3> ids{&ID_TIER_1, &ID_TIER_2, &ID_TIER_3};
    // Stops at the shorter of the two lists: with two configured units, ID_TIER_3 stays empty.
    for (std::size_t i = 0; i < ids.size() && i < units.size(); ++i)
        *ids[i] = units[i];
}

void AppOpenAdManager::LoadAOA() {
    Log::Info("LoadAOA");
    const std::string& id = tierIndex_ == 2 ? ID_TIER_2 : tierIndex_ == 3 ? ID_TIER_3 : ID_TIER_1;
    Log::Info(fmt::format("Start request Open App Ads Tier {}", tierIndex_));
    // A weak reference, so a pending load does not keep the token alive. It is checked before this
    // is used.
    std::weak_ptr<bool> alive = alive_;
    sdk::AppOpenAdService::Instance().Load(
        id, sdk::AppOpenOrientation::Portrait,
        [this, alive](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::AppOpenAdError> e) {
            if (alive.lock())
                OnLoaded(std::move(ad), std::move(e));
        });
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<sdk::AppOpenAd> ad,
                                std::optional<sdk::AppOpenAdError> error) {
    if (error) {
        Log::Info(fmt::format("Failed to load the ad. (reason: {0}), tier {1}", error->message,
                              tierIndex_));
        // Failures step through tiers 1, 2 and 3. The third one makes the index 4, which puts it
        // back to 1 and ends the round, so nothing more is requested until LoadAOA is called
        // again.
        ++tierIndex_;
        if (tierIndex_ > 3) {
            tierIndex_ = 1;
            return;
        }
        LoadAOA();
        return;
    }
    ad_ = std::move(ad);
    tierIndex_ = 1;
    loadTime_ = engine::Clock::UtcNow();
    // Only the first advert to load with ConfigOpenApp on is shown straight away. While the switch
    // is off the flag stays false, so the start-up showing is still to come.
    if (!showFirstOpen_ && ConfigOpenApp) {
        ShowAdIfAvailable();
        showFirstOpen_ = true;
    }
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (!ad_)
        return false;
    // Counts in fractional hours: 3 h 45 min is 3.75 and still good, exactly 4 hours is not.
    const std::chrono::duration<double, std::ratio<3600>> age = engine::Clock::UtcNow() - loadTime_;
    return age.count() < kKeepHours;
}

void AppOpenAdManager::Drop() {
    ad_.reset();
    isShowingAd_ = false;
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd_)
        return;
    // A second owner for the advert: a handler that runs during Show may call Drop, which resets
    // ad_.
    auto ad = ad_;
    std::weak_ptr<bool> alive = alive_;
    const auto live = [alive] { return alive.lock() != nullptr; };
    // Lets go of the handles from the last showing before new ones are stored.
    adSubscriptions_.clear();
    adSubscriptions_.push_back(ad->OnAdDidDismissFullScreenContent.Add([this, live] {
        if (!live())
            return;
        Log::Info("Closed app open ad");
        Drop();
        LoadAOA();
    }));
    adSubscriptions_.push_back(ad->OnAdFailedToPresentFullScreenContent.Add([this, live](const sdk::AppOpenAdError& e) {
        if (!live())
            return;
        Log::Info(fmt::format("Failed to present the ad (reason: {0})", e.message));
        Drop();
        LoadAOA();
    }));
    adSubscriptions_.push_back(ad->OnAdDidPresentFullScreenContent.Add([this, live] {
        if (!live())
            return;
        Log::Info("Displayed app open ad");
        isShowingAd_ = true;
    }));
    adSubscriptions_.push_back(ad->OnAdDidRecordImpression.Add([live] {
        if (live())
            Log::Info("Recorded ad impression");
    }));
    adSubscriptions_.push_back(ad->OnPaidEvent.Add([live](const sdk::AppOpenAdValue& value) {
        if (live())
            Log::Info(fmt::format("Received paid event. (currency: {0}, value: {1}",
                                  value.currencyCode, value.value));
    }));
    // Comes last, so that the handlers are in place before the advert can report anything.
    ad->Show();
}

void AppOpenAdLauncher::Awake() {
    // Captures nothing and fetches the manager when the SDK is ready, so there is no pointer here
    // to go stale.
    sdk::AppOpenAdService::Instance().Initialize([] { AppOpenAdManager::Instance().LoadAOA(); });
}

void AppOpenAdLauncher::OnApplicationPause(bool paused) {
    if (paused)
        return;
    // The flag covers one return: it is cleared here, and the next resume is treated normally.
    if (AppOpenAdManager::ResumeFromAds) {
        AppOpenAdManager::ResumeFromAds = false;
        return;
    }
    if (AppOpenAdManager::ConfigResumeApp)
        AppOpenAdManager::Instance().ShowAdIfAvailable();
}

}  // namespace Game
