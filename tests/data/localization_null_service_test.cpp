// The null localization service: English, no language supported, empty texts, and listeners that
// are neither kept nor called.
#include <gtest/gtest.h>

#include "data/localization/NullLocalizationService.h"

using engine::SystemLanguage;
using Rook::Localization::ILocalizable;
using Rook::Localization::NullLocalizationService;

namespace {

// Drives the null service through its lookups and its listener calls, using a View that counts how
// often it is told to localise.
class View : public ILocalizable {
  public:
    void OnLocalizing(SystemLanguage) override { ++calls; }
    int calls = 0;
};

TEST(NullLocalizationServiceTest, AnswersEveryLookupWithTheEmptyText) {
    NullLocalizationService service;
    EXPECT_EQ(service.CurrentLanguage(), SystemLanguage::English);
    EXPECT_FALSE(service.SupportLanguage(SystemLanguage::English));
    EXPECT_EQ(service.GetLocalizedString("NotEnoughCurrency"), "");
    // Passing parameters makes no difference to the answer.
    EXPECT_EQ(service.GetLocalizedString("EarnBrain", {"75"}), "");
}

TEST(NullLocalizationServiceTest, NeverCallsItsListeners) {
    NullLocalizationService service;
    View view;
    service.Register(&view);
    // Registering, setting the language and applying it are each a chance to call the view, so the
    // count is read after all of them.
    service.SetLanguage(SystemLanguage::English);
    service.ApplyCurrentLanguage();
    service.Unregister(&view);
    service.ClearListeners();
    EXPECT_EQ(view.calls, 0);
}

}  // namespace
