#pragma once
// ILocalizable: an object that puts its texts on screen in the language it is told.
#include "engine/core/Application.h"

namespace Rook::Localization {

class ILocalizable {
  public:
    virtual ~ILocalizable() = default;
    // Called when the object registers with the localization service and on every language
    // change.
    virtual void OnLocalizing(engine::SystemLanguage language) = 0;
};

}  // namespace Rook::Localization
