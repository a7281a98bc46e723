#pragma once
// Stand-in for the attribution SDK: debug switch, initialise with the developer key and a
// conversion listener, start; it records what it is given, the key masked. (The remote
// platform's dependency check is RemoteConfigService::CheckDependenciesAsync.)
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

// Receives conversion data; every notification is optional.
class IConversionListener {
  public:
    virtual ~IConversionListener() = default;
    virtual void OnConversionDataSuccess(const std::string&) {}
    virtual void OnConversionDataFail(const std::string&) {}
    virtual void OnAppOpenAttribution(const std::string&) {}
    virtual void OnAppOpenAttributionFailure(const std::string&) {}
};

class AttributionService {
  public:
    explicit AttributionService(AttributionSettings settings = {}, bool mirrorToFile = false);

    virtual ~AttributionService() = default;
    virtual void SetIsDebug(bool debug);
    virtual void InitSDK(std::string_view devKey, std::string_view appId,
                         IConversionListener* listener);
    virtual void StartSDK();

    bool debug() const { return debug_; }
    bool started() const { return started_; }
    IConversionListener* listener() const { return listener_; }
    // The key it was initialised with (kept for tests, never logged).
    const std::string& devKey() const { return devKey_; }
    const CallLog& log() const { return log_; }

    static AttributionService& Instance();
    static std::shared_ptr<AttributionService> SharedInstance();
    static void SetInstance(std::shared_ptr<AttributionService> service);

  private:
    CallLog log_;
    bool debug_ = false;
    bool started_ = false;
    IConversionListener* listener_ = nullptr;
    std::string devKey_;
};

}  // namespace engine::sdk
