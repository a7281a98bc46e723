#pragma once
// App-open adverts: shown once at start-up when one has loaded in time, and whenever the player
// comes back to the application, except on the return from the game's level-complete
// interstitial. The manager loads through three advert units in turn (tiers), keeps the advert
// for 4 hours and shows it; the launcher starts the SDK and watches pause and resume.
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event/Subscription.h"
#include "engine/reflect/Describe.h"
#include "engine/sdk/AppOpenAdService.h"
#include "framework/util/SingletonComponent.h"

namespace Game {

class AppOpenAdManager {
  public:
    using Clock = std::chrono::system_clock;

    // The one instance, made on first use (reset with the engine).
    static AppOpenAdManager& Instance();
    static void ResetInstance();

    // The advert unit ids of tiers 1 to 3, from the build settings.
    std::string ID_TIER_1, ID_TIER_2, ID_TIER_3;

    void LoadAOA();
    void LoadAd() { LoadAOA(); }
    bool IsAdAvailable() const;
    void ShowAdIfAvailable();

    int tierIndex() const { return tierIndex_; }
    bool isShowingAd() const { return isShowingAd_; }
    bool showFirstOpen() const { return showFirstOpen_; }
    bool hasAd() const { return ad_ != nullptr; }
    Clock::time_point loadTime() const { return loadTime_; }

    // The start-up advert may show; an advert may show on return; the coming return is the one
    // from the game's interstitial.
    static bool ConfigOpenApp;
    static bool ConfigResumeApp;
    static bool ResumeFromAds;

  private:
    AppOpenAdManager();
    void OnLoaded(std::shared_ptr<engine::sdk::AppOpenAd> ad,
                  std::optional<engine::sdk::AppOpenAdError> error);
    void Drop();

    std::shared_ptr<engine::sdk::AppOpenAd> ad_;
    std::vector<engine::Subscription> adSubscriptions_;  // on the advert being shown
    Clock::time_point loadTime_{};
    bool isShowingAd_ = false;
    bool showFirstOpen_ = false;
    int tierIndex_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AppOpenAdLauncher : public Rook::Util::SingletonComponent<AppOpenAdLauncher> {
  protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    TB_REFLECT(AppOpenAdLauncher, "Game", engine::Behaviour) {}
};

}  // namespace Game
