#pragma once
// The remote-configuration provider over the remote-configuration service
// (engine::sdk::RemoteConfigService::Instance()).
//
// SetDefaultValues overlays the blueprint with the values stored by the last successful fetch
// and hands it to the service as its defaults. Fetch asks the server (cache expiry zero); after
// a success the fetched values are activated, OnFetchSuccess is raised, the blueprint takes the
// activated values and the cache stores them. Every completion runs on the main thread.
//
// Beyond the bare flow: a failed activation raises OnFetchError (logged); a fetched value that
// does not convert to its key's type leaves that key at its default (logged), and the other
// keys still update.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/RemoteConfigService.h"
#include "services/config/ConfigCore.h"

namespace Tavrin::Configs::Firebase {

// The service's value of one key, read when made.
class FirebaseConfigValue : public Core::IConfigValue {
  public:
    explicit FirebaseConfigValue(std::string_view id);

    float Float() const override;  // Double() narrowed to single precision
    double Double() const override;
    std::int32_t Int() const override;  // the low 32 bits of Long()
    std::int64_t Long() const override;
    std::string String() const override;
    bool Boolean() const override;

    // The same readings, none when the value does not convert (a float beyond the single
    // range does not).
    std::optional<std::int32_t> TryInt() const;
    std::optional<float> TryFloat() const;
    std::optional<bool> TryBoolean() const;

  private:
    engine::sdk::RemoteValue value_;
};

class FirebaseConfigProvider : public Core::IConfigProvider {
  public:
    explicit FirebaseConfigProvider(std::shared_ptr<Core::IConfigCache> cache);
    ~FirebaseConfigProvider() override;

    engine::Event<>& OnFetchSuccess() override { return onFetchSuccess_; }
    engine::Event<>& OnFetchError() override { return onFetchError_; }
    engine::Event<>& OnSetDefaultComplete() override { return onSetDefaultComplete_; }
    std::unique_ptr<Core::IConfigValue> GetValue(std::string_view id) const override;
    engine::Task<> SetDefaultValues(std::shared_ptr<Core::IConfigBlueprint> config) override;
    // Completes when the status handling has paused for the activation, or ended.
    engine::Task<> Fetch() override;

  protected:
    virtual void SetDefaultCompleteHandler(const engine::Task<>& task);
    virtual void FetchCompleteHandler(const engine::Task<>& fetchTask);
    virtual engine::Task<> HandleFetchStatus(engine::sdk::FetchInfo info);
    virtual void ParseFetchError(const engine::sdk::FetchInfo& info);

    std::shared_ptr<Core::IConfigCache> cache;
    std::shared_ptr<Core::IConfigBlueprint> defaultConfig;

  private:
    // Copies the activated values into the blueprint, key by key.
    void UpdateDefaults();

    engine::Event<> onFetchSuccess_;
    engine::Event<> onFetchError_;
    engine::Event<> onSetDefaultComplete_;
    // Read by continuations still pending when the provider goes.
    std::shared_ptr<bool> alive_;
};

}  // namespace Tavrin::Configs::Firebase
