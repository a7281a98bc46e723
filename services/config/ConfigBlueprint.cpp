#include "services/config/ConfigBlueprint.h"

namespace Tavrin::Configs::Core {

ConfigBlueprint::ConfigBlueprint() : ints_(1), floats_(1), strings_(1), bools_(1) {}

ConfigBlueprint& ConfigBlueprint::SetInt(std::string_view id, std::int32_t value) {
    ints_.Set(id, value);
    return *this;
}

ConfigBlueprint& ConfigBlueprint::SetFloat(std::string_view id, float value) {
    floats_.Set(id, value);
    return *this;
}

ConfigBlueprint& ConfigBlueprint::SetString(std::string_view id, std::string value) {
    strings_.Set(id, std::move(value));
    return *this;
}

ConfigBlueprint& ConfigBlueprint::SetBool(std::string_view id, bool value) {
    bools_.Set(id, value);
    return *this;
}

ConfigMap ConfigBlueprint::Export() const {
    ConfigMap map;
    map.reserve(ints_.entries().size() + floats_.entries().size() + strings_.entries().size() +
                bools_.entries().size());
    auto add = [&map](const std::string& key, ConfigObject value) {
        for (const auto& entry : map) {
            if (entry.first == key)
                throw DuplicateKeyException(key);
        }
        map.emplace_back(key, std::move(value));
    };
    for (const auto& [key, value] : ints_.entries())
        add(key, value);
    for (const auto& [key, value] : floats_.entries())
        add(key, value);
    for (const auto& [key, value] : strings_.entries())
        add(key, value);
    for (const auto& [key, value] : bools_.entries())
        add(key, value);
    return map;
}

}  // namespace Tavrin::Configs::Core
