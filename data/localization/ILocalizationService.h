#pragma once
// ILocalizationService: texts by id in the current language, and the listeners that hear the
// language.
//
// Every implementation:
// - Register(l) keeps `l` as a listener and calls l.OnLocalizing(CurrentLanguage()) before it
//   returns; Unregister(l) removes one registration of it. A registered object must unregister
//   before it goes away: the service keeps a plain pointer.
// - SetLanguage(lang) makes it current and calls OnLocalizing(lang) on every listener in
//   registration order; ApplyCurrentLanguage() is SetLanguage(CurrentLanguage()).
// - GetLocalizedString never fails: a missing language, id or text gives the service's marker
//   text. The form with parameters uses the text as a format whose "{0}", "{1}", ... are replaced
//   by the parameters in order.
// - ClearListeners() forgets every listener without calling it.
#include <string>
#include <string_view>
#include <vector>

#include "data/localization/ILocalizable.h"
#include "engine/core/Application.h"
#include "framework/services/IService.h"

namespace Rook::Localization {

class ILocalizationService : public Rook::Services::IService {
  public:
    virtual engine::SystemLanguage CurrentLanguage() const = 0;
    virtual void Register(ILocalizable* localizable) = 0;
    virtual void Unregister(ILocalizable* localizable) = 0;
    virtual void SetLanguage(engine::SystemLanguage language) = 0;
    virtual bool SupportLanguage(engine::SystemLanguage language) const = 0;
    virtual void ApplyCurrentLanguage() = 0;
    virtual std::string GetLocalizedString(std::string_view id) = 0;
    virtual std::string GetLocalizedString(std::string_view id,
                                           const std::vector<std::string>& parameters) = 0;
    virtual void ClearListeners() = 0;
};

}  // namespace Rook::Localization
