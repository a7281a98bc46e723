#pragma once
// Stand-in for the remote-configuration service's client.
//
// The service holds three layers of values by key: the defaults the game hands over, the values
// of the last fetch (not yet in use) and the activated values. A reading takes the activated
// value when there is one, else the default, else the service's empty value (source Static).
// Values are held as text and read as double, 64-bit integer, text or boolean; a reading that
// does not convert gives the type's empty value (0, false), never an exception.
//
// Every asynchronous operation completes through the main-thread queue, a scripted number of
// frames later; a failed fetch or activation faults its task with RemoteConfigError.
//
// ScriptedRemoteConfig is scripted in code (tests); DesktopRemoteConfig takes its "server"
// values, latency and connectivity from the settings and logs every call to a JSON-lines file.
// The game reaches the service in use through RemoteConfigService::Instance().
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Exception.h"
#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

class RemoteConfigError : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

enum class ValueSource { Static, Default, Remote };

// One value of the service.
class RemoteValue {
  public:
    RemoteValue() = default;  // the empty value (source Static)
    RemoteValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    ValueSource source() const { return source_; }

    // Conversions that tell when the text does not convert. The empty value converts to the
    // type's empty value. Numbers are read in the invariant culture; surrounding blanks are
    // ignored. Booleans: true, t, yes, y, on, 1 / false, f, no, n, off, 0, in any letter case.
    std::optional<double> TryDouble() const;
    std::optional<std::int64_t> TryLong() const;
    std::optional<bool> TryBoolean() const;

    // Readings: the conversion, or the type's empty value when it does not convert.
    double DoubleValue() const { return TryDouble().value_or(0.0); }
    std::int64_t LongValue() const { return TryLong().value_or(0); }
    const std::string& StringValue() const { return text_; }
    bool BooleanValue() const { return TryBoolean().value_or(false); }

  private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

// A default handed to the service.
using DefaultValue = std::variant<std::int64_t, double, std::string, bool>;
using DefaultValues = std::vector<std::pair<std::string, DefaultValue>>;

// The text a default is held as: integers in decimal, doubles in the shortest text that reads
// back to the same value, booleans as "true"/"false".
std::string DefaultValueText(const DefaultValue& value);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled, Offline };
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::int64_t fetchFrame = -1;  // frame of the last fetch that ended; -1: none yet
};

class RemoteConfigService {
  public:
    virtual ~RemoteConfigService() = default;

    virtual Task<DependencyStatus> CheckDependenciesAsync() = 0;
    // Replaces every default. A later key of the same name replaces an earlier one.
    virtual Task<> SetDefaultsAsync(DefaultValues defaults) = 0;
    // Fetches the server's values. Completes in every outcome: faulted when the fetch did not
    // succeed. `Info()` then tells the outcome.
    virtual Task<> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    // Puts the last fetched values in use; gives whether that changed anything.
    virtual Task<bool> ActivateAsync() = 0;
    virtual FetchInfo Info() const = 0;
    virtual RemoteValue GetValue(std::string_view key) const = 0;

    // The service in use: the one set last, else a ScriptedRemoteConfig made on first use.
    static RemoteConfigService& Instance();
    static std::shared_ptr<RemoteConfigService> SharedInstance();
    // Null goes back to a fresh default on next use.
    static void SetInstance(std::shared_ptr<RemoteConfigService> service);
};

class ScriptedRemoteConfig : public RemoteConfigService {
  public:
    struct Script {
        std::map<std::string, std::string> serverValues;  // what a fetch brings
        bool online = true;
        bool fetchEndsPending = false;  // a fetch that ends still pending (not a success)
        bool activationFails = false;
        bool setDefaultsFails = false;
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        int setDefaultsLatencyFrames = 1;
        int fetchLatencyFrames = 1;
        int activateLatencyFrames = 1;
    };

    ScriptedRemoteConfig();
    explicit ScriptedRemoteConfig(Script script);

    Script& script() { return state_->script; }
    // Every call received, in order ({"call": "Fetch", ...}).
    const CallLog& log() const { return log_; }

    Task<DependencyStatus> CheckDependenciesAsync() override;
    Task<> SetDefaultsAsync(DefaultValues defaults) override;
    Task<> FetchAsync(std::chrono::seconds cacheExpiration) override;
    Task<bool> ActivateAsync() override;
    FetchInfo Info() const override { return state_->info; }
    RemoteValue GetValue(std::string_view key) const override;

  protected:
    CallLog log_;

  private:
    using Values = std::map<std::string, std::string, std::less<>>;
    // Held apart so that a completion still in the queue when the service goes finds nothing.
    struct State {
        Script script;
        Values defaults;
        std::optional<Values> fetched;
        Values active;
        FetchInfo info;
    };
    std::shared_ptr<State> state_;
};

class DesktopRemoteConfig : public ScriptedRemoteConfig {
  public:
    // The server values come from settings.serverFile (resolved against the settings' folder);
    // a missing or malformed server file is logged and defines no key.
    explicit DesktopRemoteConfig(const SdkSettings& settings);
};

}  // namespace engine::sdk
