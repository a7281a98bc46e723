// Configuration values served from the Id and Value columns of a sheet.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/config/SheetConfig.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SheetAsset.h"

using Rook::Configs::ConfigFormatError;
using Rook::Configs::GoogleSheetConfigRepository;
using Rook::Configs::SimpleRemoteConfig;

namespace {

// Reads configuration values from a sheet asset through a repository and a config object. Set-up
// points the asset at a local server and fills it from JSON text. The values are text and are
// parsed when a typed getter is called, so a wrong type fails at the getter and not at the lookup.
// A fetch pulls the sheet again from the server, and the same config object then gives the new
// values.
class SheetConfigTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        asset_ = std::make_shared<Rook::Sheet::RSDAsset>();
        asset_->SetServer(server_.Url(""), "cfg");
        ASSERT_TRUE(trickbox::testing::ReadSheets(
            *asset_, {trickbox::testing::SheetDesc("Config", "Rook.Configs.GoogleSheetConfigData")},
            R"({"Config":[{"Id":"lives","Value":"3"},{"Id":"speed","Value":"1.5"},)"
            R"({"Id":"debug","Value":"TRUE"},{"Id":"name","Value":"Trick box"}]})"));
    }
    // Declared before the asset, so it is destroyed after it and outlives the object that was
    // given its address.
    trickbox::testing::LoopbackServer server_;
    std::shared_ptr<Rook::Sheet::RSDAsset> asset_;
};

TEST_F(SheetConfigTest, ValuesReadAsTheirTypes) {
    GoogleSheetConfigRepository repository(asset_);
    SimpleRemoteConfig config(repository);
    EXPECT_EQ(config.GetValue("lives")->Int(), 3);
    EXPECT_EQ(config.GetValue("lives")->Long(), 3);
    EXPECT_DOUBLE_EQ(config.GetValue("speed")->Double(), 1.5);
    EXPECT_FLOAT_EQ(config.GetValue("speed")->Float(), 1.5f);
    EXPECT_TRUE(config.GetValue("debug")->Boolean());
    EXPECT_EQ(config.GetValue("name")->String(), "Trick box");

    // A fraction is refused as an integer, not cut to 1.
    EXPECT_THROW(config.GetValue("speed")->Int(), ConfigFormatError);
    EXPECT_THROW(config.GetValue("name")->Boolean(), ConfigFormatError);
    EXPECT_THROW(config.GetValue("name")->Double(), ConfigFormatError);
    // A key the sheet lacks gives a value over the empty text.
    auto missing = config.GetValue("nothing");
    EXPECT_EQ(missing->String(), "");
    EXPECT_THROW(missing->Int(), ConfigFormatError);
}

TEST_F(SheetConfigTest, FetchEndsWhenThePullHasReported) {
    GoogleSheetConfigRepository repository(asset_);
    SimpleRemoteConfig config(repository);
    server_.Set("/getSheets", {200, R"({"Config":[{"Id":"lives","Value":"9"}]})"});
    auto fetched = config.Fetch();
    // Already complete on return: no frame is stepped between the call and this check.
    EXPECT_TRUE(fetched.IsCompletedSuccessfully());
    EXPECT_EQ(config.GetValue("lives")->Int(), 9);

    server_.Set("/getSheets", {500, "down"});
    auto failed = config.Fetch();  // a failed pull ends the fetch too, values unchanged
    EXPECT_TRUE(failed.IsCompletedSuccessfully());
    EXPECT_EQ(config.GetValue("lives")->Int(), 9);
}

}  // namespace
