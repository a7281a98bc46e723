/*
 * Keeps one slot for the configuration resource, built on the first call and shared afterwards.
 */
#include "framework/localization/LocalizationKey.h"

namespace Rook::Localization {

std::shared_ptr<Rook::KeywordsConfig> LocalizationKeys::Config() {
    static Rook::KeywordsConfigSlot slot{std::string(kConfigResource)};
    return slot.Get();
}

}  // namespace Rook::Localization
