#pragma once
// The game's own content, mounted for the tests of the game's catalogues and loader.
#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "tests/support/EngineFixture.h"

namespace game_test {

inline std::string GameContentDir() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")
        .string();
}

class GameContentTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::content::Reset();
        ASSERT_TRUE(engine::content::Mount(GameContentDir())) << log_->Dump();
    }
    void TearDown() override {
        engine::content::Reset();
        EngineTest::TearDown();
    }
};

}  // namespace game_test
