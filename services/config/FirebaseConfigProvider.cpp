#include "services/config/FirebaseConfigProvider.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Tavrin::Configs::Firebase {

namespace {

engine::sdk::RemoteConfigService& Service() {
    return engine::sdk::RemoteConfigService::Instance();
}

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void KeepDefault(std::string_view key, std::string_view type) {
    engine::Log::Warning(fmt::format(
        "Remote config: the fetched value of \"{}\" is not {}; the key keeps its default", key,
        type));
}

}  // namespace

FirebaseConfigValue::FirebaseConfigValue(std::string_view id) : value_(Service().GetValue(id)) {}

double FirebaseConfigValue::Double() const {
    return value_.DoubleValue();
}

float FirebaseConfigValue::Float() const {
    return Core::detail::NarrowToFloat(Double());
}

std::int64_t FirebaseConfigValue::Long() const {
    return value_.LongValue();
}

std::int32_t FirebaseConfigValue::Int() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Long()));
}

std::string FirebaseConfigValue::String() const {
    return value_.StringValue();
}

bool FirebaseConfigValue::Boolean() const {
    return value_.BooleanValue();
}

std::optional<std::int32_t> FirebaseConfigValue::TryInt() const {
    auto whole = value_.TryLong();
    if (!whole)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*whole));
}

std::optional<float> FirebaseConfigValue::TryFloat() const {
    auto number = value_.TryDouble();
    if (!number || !Core::detail::FitsFloat(*number))
        return std::nullopt;
    return Core::detail::NarrowToFloat(*number);
}

std::optional<bool> FirebaseConfigValue::TryBoolean() const {
    return value_.TryBoolean();
}

FirebaseConfigProvider::FirebaseConfigProvider(std::shared_ptr<Core::IConfigCache> cache)
    : cache(std::move(cache)), alive_(std::make_shared<bool>(true)) {}

FirebaseConfigProvider::~FirebaseConfigProvider() {
    *alive_ = false;
}

std::unique_ptr<Core::IConfigValue> FirebaseConfigProvider::GetValue(std::string_view id) const {
    return std::make_unique<FirebaseConfigValue>(id);
}

engine::Task<> FirebaseConfigProvider::SetDefaultValues(
    std::shared_ptr<Core::IConfigBlueprint> config) {
    auto alive = alive_;
    if (!config)
        throw std::invalid_argument("SetDefaultValues: the blueprint is null");
    if (cache)
        cache->Load(*config);
    defaultConfig = config;

    engine::sdk::DefaultValues values;
    for (auto& [key, value] : config->Export()) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            values.emplace_back(key, static_cast<std::int64_t>(*i));
        } else if (const auto* f = std::get_if<float>(&value)) {
            values.emplace_back(key, static_cast<double>(*f));
        } else if (const auto* b = std::get_if<bool>(&value)) {
            values.emplace_back(key, *b);
        } else {
            values.emplace_back(key, std::get<std::string>(value));
        }
    }
    engine::Task<> handOver = Service().SetDefaultsAsync(std::move(values));
    try {
        co_await handOver;
    } catch (...) {
        // The hand-over has ended, in whatever state; the handler counts it as complete.
    }
    if (!*alive)
        co_return;
    SetDefaultCompleteHandler(handOver);
}

void FirebaseConfigProvider::SetDefaultCompleteHandler(const engine::Task<>& task) {
    if (task.IsCompleted())
        onSetDefaultComplete_.Raise();
}

engine::Task<> FirebaseConfigProvider::Fetch() {
    auto alive = alive_;
    engine::Task<> fetch = Service().FetchAsync(std::chrono::seconds(0));
    try {
        co_await fetch;
    } catch (...) {
        // A failed fetch shows in the fetch information.
    }
    if (!*alive)
        co_return;
    FetchCompleteHandler(fetch);
}

void FirebaseConfigProvider::FetchCompleteHandler(const engine::Task<>& /*fetchTask*/) {
    HandleFetchStatus(Service().Info()).Forget();
}

engine::Task<> FirebaseConfigProvider::HandleFetchStatus(engine::sdk::FetchInfo info) {
    auto alive = alive_;
    switch (info.lastFetchStatus) {
        case engine::sdk::LastFetchStatus::Success: {
            std::exception_ptr failure;
            try {
                co_await Service().ActivateAsync();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!*alive)
                co_return;
            if (failure) {
                engine::Log::Warning(fmt::format(
                    "Remote config: activating the fetched values failed: {}", ErrorText(failure)));
                onFetchError_.Raise();
                co_return;
            }
            onFetchSuccess_.Raise();
            if (!*alive || !defaultConfig)
                co_return;
            UpdateDefaults();
            if (cache)
                cache->Cache(*defaultConfig);
            break;
        }
        case engine::sdk::LastFetchStatus::Failure:
            ParseFetchError(info);
            onFetchError_.Raise();
            break;
        default:
            onFetchError_.Raise();
            break;
    }
}

void FirebaseConfigProvider::ParseFetchError(const engine::sdk::FetchInfo& /*info*/) {}

void FirebaseConfigProvider::UpdateDefaults() {
    Core::IConfigBlueprint& config = *defaultConfig;
    for (const std::string& key : config.IntKeys()) {
        FirebaseConfigValue value(key);
        if (auto v = value.TryInt()) {
            config.SetInt(key, *v);
        } else {
            KeepDefault(key, "an integer");
        }
    }
    for (const std::string& key : config.FloatKeys()) {
        FirebaseConfigValue value(key);
        if (auto v = value.TryFloat()) {
            config.SetFloat(key, *v);
        } else {
            KeepDefault(key, "a number");
        }
    }
    for (const std::string& key : config.StringKeys()) {
        config.SetString(key, FirebaseConfigValue(key).String());
    }
    for (const std::string& key : config.BoolKeys()) {
        FirebaseConfigValue value(key);
        if (auto v = value.TryBoolean()) {
            config.SetBool(key, *v);
        } else {
            KeepDefault(key, "a boolean");
        }
    }
}

}  // namespace Tavrin::Configs::Firebase
