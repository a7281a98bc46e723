/*
 * Simulates a remote configuration client whose outcomes are scripted: each asynchronous call logs
 * itself, posts a completion for a later frame and returns its task at once. Fetched values wait
 * in a layer of their own and reach readers only through an activation, so a caller finishes the
 * fetch, then activates, then reads. Service and completions share one state block, where the
 * script can still change while a call is under way. The desktop variant fills that same script
 * from settings and a JSON file.
 */
#include "engine/sdk/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::sdk {

namespace {

std::string_view Trim(std::string_view text) {
    // std::isspace is undefined for negative values, which bytes of non-ASCII text have where char
    // is signed; hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::shared_ptr<RemoteConfigService>& Slot() {
    static std::shared_ptr<RemoteConfigService> service;
    return service;
}

std::string JsonValueText(const Json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    // Integers are tested before is_number, which holds for them too: through a double,
    // 9007199254740993 would lose its last digit. The unsigned branch keeps values above the
    // signed 64-bit maximum.
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? fmt::format("{}", value.get<std::uint64_t>())
                                          : fmt::format("{}", value.get<std::int64_t>());
    }
    if (value.is_number())
        return fmt::format("{}", value.get<double>());
    return value.dump();
}

// The whole text as a number in the invariant culture: blanks around it and one leading '+' are
// allowed, nothing else.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a minus sign but no plus, so "+5" has to become "5" first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end is compared as
    // well: "12abc" is refused, and so is "1.5" read as an integer. A number out of range comes
    // back through ec.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> RemoteValue::TryDouble() const {
    // Answered before parsing, because the empty text of a default-constructed value would
    // otherwise count as a failed conversion. Callers can thus tell a missing key (0.0) from a
    // text that is no number (nullopt).
    if (source_ == ValueSource::Static)
        return 0.0;
    return ParseNumber<double>(text_);
}

std::optional<std::int64_t> RemoteValue::TryLong() const {
    if (source_ == ValueSource::Static)
        return 0;
    return ParseNumber<std::int64_t>(text_);
}

std::optional<bool> RemoteValue::TryBoolean() const {
    if (source_ == ValueSource::Static)
        return false;
    // " Yes " becomes "yes" and gives true; "2" matches neither list and gives nullopt, which
    // BooleanValue turns into false.
    std::string t = Lower(Trim(text_));
    if (t == "true" || t == "t" || t == "yes" || t == "y" || t == "on" || t == "1")
        return true;
    if (t == "false" || t == "f" || t == "no" || t == "n" || t == "off" || t == "0")
        return false;
    return std::nullopt;
}

std::string DefaultValueText(const DefaultValue& value) {
    struct Visitor {
        std::string operator()(std::int64_t v) const { return fmt::format("{}", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    // The visitor has one overload for each alternative, so a bool is written as a word and not as
    // 1 or 0. A double of 2.5 is held as "2.5", which later reads as 2.5 through DoubleValue but
    // as 0 through LongValue.
    return std::visit(Visitor{}, value);
}

RemoteConfigService& RemoteConfigService::Instance() {
    return *SharedInstance();
}

std::shared_ptr<RemoteConfigService> RemoteConfigService::SharedInstance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<ScriptedRemoteConfig>();
    return slot;
}

void RemoteConfigService::SetInstance(std::shared_ptr<RemoteConfigService> service) {
    Slot() = std::move(service);
}

ScriptedRemoteConfig::ScriptedRemoteConfig() : state_(std::make_shared<State>()) {}

// Delegates first so that state_ exists before the script is moved into it.
ScriptedRemoteConfig::ScriptedRemoteConfig(Script script) : ScriptedRemoteConfig() {
    state_->script = std::move(script);
}

Task<DependencyStatus> ScriptedRemoteConfig::CheckDependenciesAsync() {
    log_.Record("CheckDependencies");
    TaskCompletionSource<DependencyStatus> done;
    // The status is copied at the time of the call, so a later script change does not affect this
    // check, and the completion needs nothing from the service.
    DependencyStatus status = state_->script.dependencyStatus;
    PostAfterFrames(1, [done, status]() mutable { done.TrySetResult(status); });
    return done.Task();
}

Task<> ScriptedRemoteConfig::SetDefaultsAsync(DefaultValues defaults) {
    Json fields = Json::object();
    fields["defaults"] = Json::object();
    for (const auto& [key, value] : defaults)
        fields["defaults"][key] = DefaultValueText(value);
    log_.Record("SetDefaults", fields);

    TaskCompletionSource<> done;
    // A weak pointer lets the state go with the service; a completion that runs afterwards returns
    // without settling its task.
    std::weak_ptr<State> weak = state_;
    // The latency is fixed at the time of the call, while setDefaultsFails is read in the
    // completion, so a test may still change the outcome in between.
    PostAfterFrames(state_->script.setDefaultsLatencyFrames,
                    [weak, done, defaults = std::move(defaults)]() mutable {
                        auto state = weak.lock();
                        if (!state)
                            return;
                        if (state->script.setDefaultsFails) {
                            done.TrySetException(std::make_exception_ptr(
                                RemoteConfigError("Setting the defaults failed")));
                            return;
                        }
                        // Clearing comes after the failure check, so a failed call leaves the
                        // earlier defaults in force. With duplicates the last wins: "a" given as 1
                        // and then 2 is held as "2".
                        state->defaults.clear();
                        for (auto& [key, value] : defaults) {
                            state->defaults[key] = DefaultValueText(value);
                        }
                        done.TrySetResult();
                    });
    return done.Task();
}

Task<> ScriptedRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    log_.Record("Fetch", Json{{"cacheExpirationSeconds", cacheExpiration.count()}});
    // Set at once, so Info() reports Pending until the completion runs; fetchFrame keeps the frame
    // of the previous fetch until then.
    state_->info.lastFetchStatus = LastFetchStatus::Pending;
    TaskCompletionSource<> done;
    std::weak_ptr<State> weak = state_;
    PostAfterFrames(state_->script.fetchLatencyFrames, [weak, done]() mutable {
        auto state = weak.lock();
        if (!state)
            return;
        FetchInfo& info = state->info;
        info.fetchFrame = Time::frameCount();
        // Tested before connectivity, so this flag decides the outcome even when the script is
        // also offline.
        if (state->script.fetchEndsPending) {
            info.lastFetchStatus = LastFetchStatus::Pending;
            info.lastFetchFailureReason = FetchFailureReason::None;
            done.TrySetException(
                std::make_exception_ptr(RemoteConfigError("The fetch has not finished")));
        } else if (!state->script.online) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Offline;
            done.TrySetException(
                std::make_exception_ptr(RemoteConfigError("The fetch failed: no connection")));
        } else {
            info.lastFetchStatus = LastFetchStatus::Success;
            info.lastFetchFailureReason = FetchFailureReason::None;
            // Copied by range because the two maps have different comparator types. A fetch not
            // yet activated is replaced whole, not merged, and the script keeps its values for the
            // next fetch.
            state->fetched.emplace(state->script.serverValues.begin(),
                                   state->script.serverValues.end());
            done.TrySetResult();
        }
    });
    return done.Task();
}

Task<bool> ScriptedRemoteConfig::ActivateAsync() {
    log_.Record("Activate");
    TaskCompletionSource<bool> done;
    std::weak_ptr<State> weak = state_;
    PostAfterFrames(state_->script.activateLatencyFrames, [weak, done]() mutable {
        auto state = weak.lock();
        if (!state)
            return;
        if (state->script.activationFails) {
            done.TrySetException(
                std::make_exception_ptr(RemoteConfigError("Activating the fetched values failed")));
            return;
        }
        bool changed = false;
        if (state->fetched) {
            // Compared before the move, which leaves the source in an unspecified state. Active
            // {a: 1} with fetched {a: 1} gives false, with {a: 2} true.
            changed = *state->fetched != state->active;
            state->active = std::move(*state->fetched);
            // A moved-from optional still counts as filled; without the reset, a second activation
            // would overwrite the active values with what the move left behind.
            state->fetched.reset();
        }
        done.TrySetResult(changed);
    });
    return done.Task();
}

RemoteValue ScriptedRemoteConfig::GetValue(std::string_view key) const {
    // An activated value hides the default even when its text does not convert: active "abc" over
    // default "5" makes LongValue 0, not 5.
    if (auto it = state_->active.find(key); it != state_->active.end()) {
        return RemoteValue(it->second, ValueSource::Remote);
    }
    if (auto it = state_->defaults.find(key); it != state_->defaults.end()) {
        return RemoteValue(it->second, ValueSource::Default);
    }
    return RemoteValue();
}

DesktopRemoteConfig::DesktopRemoteConfig(const SdkSettings& settings) {
    const RemoteConfigSettings& rc = settings.remoteConfig;
    // A reference into the shared state, so these assignments configure the completions directly.
    // Server values loaded below stay invisible to GetValue until a fetch and an activation have
    // succeeded.
    Script& s = script();
    s.online = !rc.offline;
    s.setDefaultsLatencyFrames = rc.setDefaultsLatencyFrames;
    s.fetchLatencyFrames = rc.fetchLatencyFrames;
    s.activateLatencyFrames = rc.activateLatencyFrames;
    if (!rc.logFile.empty())
        log_.MirrorTo(DataFile(rc.logFile), false);

    if (rc.serverFile.empty())
        return;
    const std::string path = settings.Resolve(rc.serverFile);
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Error(
            fmt::format("{}: cannot be read; the remote configuration defines no key", path));
        return;
    }
    // The false argument turns parse exceptions off; malformed text gives a discarded value,
    // tested next.
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(fmt::format("{}: /: expected an object of key to value", path));
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // A bad entry is logged and skipped, and the remaining keys still load.
        if (value.is_object() || value.is_array() || value.is_null()) {
            Log::Error(fmt::format("{}: /{}: expected a number, text or boolean", path, key));
            continue;
        }
        s.serverValues[key] = JsonValueText(value);
    }
    log_.Record("ServerValues", Json{{"file", path}, {"keys", s.serverValues.size()}});
}

}  // namespace engine::sdk
