#pragma once
// LocalizationKey: a keyword naming a localization id ("Screens/Win/EarnBrain" stands for the id
// "EarnBrain"). LocalizationKeys::Config() is the keyword configuration that lists the keys for
// the editor, from the resource "Config/LocalizationKeysConfig".
#include <memory>
#include <string>
#include <string_view>

#include "data/text/Keyword.h"
#include "data/text/Keywords.h"
#include "engine/reflect/Describe.h"

namespace Rook::Localization {

class LocalizationKey : public Rook::Keyword {
  public:
    LocalizationKey() = default;
    explicit LocalizationKey(std::string key) : Keyword(std::move(key)) {}

    TB_REFLECT(LocalizationKey, "Rook.Localization", Rook::Keyword) {}
};

struct LocalizationKeys {
    static constexpr std::string_view kConfigResource = "Config/LocalizationKeysConfig";
    // Loaded on first use and again once the held one is gone; none when the resource is
    // missing, none with a logged error when it is not a KeywordsConfig.
    static std::shared_ptr<Rook::KeywordsConfig> Config();
};

}  // namespace Rook::Localization
