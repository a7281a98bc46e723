#pragma once
// A configuration provider over the defaults alone: no service, no fetch, no events.
#include <memory>
#include <string>
#include <string_view>

#include "services/config/ConfigCore.h"

namespace Tavrin::Configs::Core {

// One value (number, text or boolean) read through the standard conversions: numbers widen,
// narrow or round half to even; texts are parsed in the invariant culture; booleans read as
// 1/0 and "True"/"False". A conversion that cannot be made (a text that is not a number, a
// number beyond the target's range) is logged as an error and gives the type's empty value.
class NullConfigValue : public IConfigValue {
  public:
    explicit NullConfigValue(ConfigObject value) : value_(std::move(value)) {}

    float Float() const override;
    double Double() const override;
    std::int32_t Int() const override;
    std::int64_t Long() const override;
    std::string String() const override;
    bool Boolean() const override;

    const ConfigObject& value() const { return value_; }

  private:
    ConfigObject value_;
};

class NullConfigProvider : public IConfigProvider {
  public:
    engine::Event<>& OnFetchSuccess() override { return onFetchSuccess_; }
    engine::Event<>& OnFetchError() override { return onFetchError_; }
    engine::Event<>& OnSetDefaultComplete() override { return onSetDefaultComplete_; }
    // The default of the key, or the text "0" when it has none.
    std::unique_ptr<IConfigValue> GetValue(std::string_view id) const override;
    // Keeps config->Export() as the defaults; completes at once.
    engine::Task<> SetDefaultValues(std::shared_ptr<IConfigBlueprint> config) override;
    engine::Task<> Fetch() override { return engine::Task<>::CompletedTask(); }

  private:
    ConfigMap defaults;
    engine::Event<> onFetchSuccess_;
    engine::Event<> onFetchError_;
    engine::Event<> onSetDefaultComplete_;
};

}  // namespace Tavrin::Configs::Core
