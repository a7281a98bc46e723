#pragma once
// Localize: the text of an id through the localization service that the service locator holds
// under ILocalizationService at the moment of the call. With no service registered, the warning
// "Localize: no ILocalizationService registered" is logged and the text is empty.
#include <string>
#include <string_view>
#include <vector>

namespace Rook::Localization {

struct LocalizeExtensions {
    static std::string Localize(std::string_view id);
    static std::string Localize(std::string_view id, const std::vector<std::string>& parameters);
};

inline std::string Localize(std::string_view id) {
    return LocalizeExtensions::Localize(id);
}
inline std::string Localize(std::string_view id, const std::vector<std::string>& parameters) {
    return LocalizeExtensions::Localize(id, parameters);
}

}  // namespace Rook::Localization
