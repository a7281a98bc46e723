/*
 * Turns an id, with or without parameters, into text by asking the registered service. Both
 * overloads go through one helper that looks the service up again on each call and logs when there
 * is none, so they only have to choose between its answer and an empty string.
 */
#include "framework/localization/LocalizeExtensions.h"

#include "data/localization/ILocalizationService.h"
#include "engine/core/Log.h"
#include "framework/services/ServiceLocator.h"

namespace Rook::Localization {

namespace {
std::shared_ptr<ILocalizationService> Service() {
    auto service = Rook::Services::ServiceLocator::GetService<ILocalizationService>();
    if (!service)
        engine::Log::Warning("Localize: no ILocalizationService registered");
    return service;
}
}  // namespace

std::string LocalizeExtensions::Localize(std::string_view id) {
    auto service = Service();
    return service ? service->GetLocalizedString(id) : std::string();
}

std::string LocalizeExtensions::Localize(std::string_view id,
                                         const std::vector<std::string>& parameters) {
    auto service = Service();
    return service ? service->GetLocalizedString(id, parameters) : std::string();
}

}  // namespace Rook::Localization
