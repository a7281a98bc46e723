#pragma once
// NullLocalizationService: the localization service when there are no texts. English is current;
// no language is supported; every text is empty; listeners are neither kept nor called.
#include "data/localization/ILocalizationService.h"

namespace Rook::Localization {

class NullLocalizationService : public ILocalizationService {
  public:
    engine::SystemLanguage CurrentLanguage() const override {
        return engine::SystemLanguage::English;
    }
    void Register(ILocalizable*) override {}
    void Unregister(ILocalizable*) override {}
    void SetLanguage(engine::SystemLanguage) override {}
    bool SupportLanguage(engine::SystemLanguage) const override { return false; }
    void ApplyCurrentLanguage() override {}
    std::string GetLocalizedString(std::string_view) override { return {}; }
    std::string GetLocalizedString(std::string_view, const std::vector<std::string>&) override {
        return {};
    }
    void ClearListeners() override {}
};

}  // namespace Rook::Localization
