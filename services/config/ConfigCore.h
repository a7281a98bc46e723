#pragma once
// Remote configuration: typed values by key, the blueprint of typed defaults, the stored cache
// of the last successful fetch and the provider interface.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Exception.h"
#include "engine/event/Event.h"

namespace Tavrin::Configs::Core {

// A blueprint lookup of a key that is not there in the asked type.
class KeyNotFoundException : public engine::Exception {
  public:
    explicit KeyNotFoundException(std::string_view key);
};

// Export of a blueprint whose key is set under two types.
class DuplicateKeyException : public engine::Exception {
  public:
    explicit DuplicateKeyException(std::string_view key);
};

// A configuration value of one of the four types.
using ConfigObject = std::variant<std::int32_t, float, std::string, bool>;
// Key to value, in the order filled.
using ConfigMap = std::vector<std::pair<std::string, ConfigObject>>;

class IConfigValue {
  public:
    virtual ~IConfigValue() = default;
    virtual float Float() const = 0;
    virtual double Double() const = 0;
    virtual std::int32_t Int() const = 0;
    virtual std::int64_t Long() const = 0;
    virtual std::string String() const = 0;
    virtual bool Boolean() const = 0;
};

class IConfigBlueprint {
  public:
    virtual ~IConfigBlueprint() = default;
    virtual std::vector<std::string> IntKeys() const = 0;
    virtual std::vector<std::string> FloatKeys() const = 0;
    virtual std::vector<std::string> StringKeys() const = 0;
    virtual std::vector<std::string> BoolKeys() const = 0;
    virtual IConfigBlueprint& SetInt(std::string_view id, std::int32_t value) = 0;
    virtual IConfigBlueprint& SetFloat(std::string_view id, float value) = 0;
    virtual IConfigBlueprint& SetString(std::string_view id, std::string value) = 0;
    virtual IConfigBlueprint& SetBool(std::string_view id, bool value) = 0;
    // Throw KeyNotFoundException when the key is not held in that type.
    virtual std::int32_t GetInt(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool GetBool(std::string_view key) const = 0;
    // Integers, then floats, texts, booleans; throws DuplicateKeyException for a key held in
    // two types.
    virtual ConfigMap Export() const = 0;
};

class IConfigCache {
  public:
    virtual ~IConfigCache() = default;
    virtual void Cache(const IConfigBlueprint& blueprint) = 0;
    virtual void Load(IConfigBlueprint& blueprint) = 0;
};

class IConfigProvider {
  public:
    virtual ~IConfigProvider() = default;
    virtual engine::Event<>& OnFetchSuccess() = 0;
    virtual engine::Event<>& OnFetchError() = 0;
    virtual engine::Event<>& OnSetDefaultComplete() = 0;
    virtual std::unique_ptr<IConfigValue> GetValue(std::string_view id) const = 0;
    // The provider keeps the blueprint and may change it later (after a successful fetch).
    virtual engine::Task<> SetDefaultValues(std::shared_ptr<IConfigBlueprint> config) = 0;
    virtual engine::Task<> Fetch() = 0;
};

namespace detail {
// Double to single precision without undefined behaviour: beyond the float range gives the
// infinity of its sign, NaN stays NaN.
float NarrowToFloat(double value);
// Whether the double lies within the float range (or is not finite).
bool FitsFloat(double value);
}  // namespace detail

}  // namespace Tavrin::Configs::Core
