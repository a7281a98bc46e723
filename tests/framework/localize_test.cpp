// Localize: texts through whatever service the locator holds under ILocalizationService.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/localization/NullLocalizationService.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/services/ServiceLocator.h"
#include "tests/framework/FrameworkTest.h"

using engine::LogType;
using Rook::Localization::ILocalizationService;
using Rook::Localization::Localize;
using Rook::Localization::NullLocalizationService;
using Rook::Services::ServiceLocator;

namespace {

// Echoes what it was asked, so the test sees which service answered and with what.
class EchoService : public NullLocalizationService {
  public:
    // The view is copied into a std::string first, so that the + signs have a string to append to.
    std::string GetLocalizedString(std::string_view id) override {
        return "<" + std::string(id) + ">";
    }
    // Parameters follow the id, each after one space: "EarnBrain" with {"75", "Brain"} gives
    // "<EarnBrain 75 Brain>". An empty list gives the same text as the overload above.
    std::string GetLocalizedString(std::string_view id,
                                   const std::vector<std::string>& parameters) override {
        std::string out = "<" + std::string(id);
        for (const auto& p : parameters)
            out += " " + p;
        return out + ">";
    }
};

using LocalizeTest = trickbox::testing::FrameworkTest;

TEST_F(LocalizeTest, LooksUpThroughTheServiceRegisteredAtTheMomentOfTheCall) {
    ServiceLocator::Register<ILocalizationService>(std::make_shared<NullLocalizationService>());
    EXPECT_EQ(Localize("AdNetworkError"), "");
    EXPECT_EQ(Localize("EarnBrain", {"75"}), "");

    // This registration replaces the null service under the same interface. A Localize that kept
    // the service from its first call would still return empty texts below.
    ServiceLocator::Register<ILocalizationService>(std::make_shared<EchoService>());
    EXPECT_EQ(Localize("AdNetworkError"), "<AdNetworkError>");
    EXPECT_EQ(Localize("EarnBrain", {"75", "Brain"}), "<EarnBrain 75 Brain>");
    // Empty texts from the null service are ordinary answers, so neither half of the test may have
    // logged anything.
    EXPECT_TRUE(log_->entries().empty());
}

TEST_F(LocalizeTest, WithoutAServiceWarnsAndGivesTheEmptyText) {
    EXPECT_EQ(Localize("W_1"), "");
    EXPECT_EQ(Localize("W_1", {"x"}), "");
    // One warning for each call: both overloads check for the service, and the second call is not
    // silenced by the first.
    EXPECT_EQ(log_->Count(LogType::Warning), 2u);
    EXPECT_TRUE(log_->Contains(LogType::Warning, "Localize: no ILocalizationService registered"));
}

}  // namespace
