// The game's own catalogue, read by a program that has every class of the game: its scenes and
// data name the game's and the framework's classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::string GameContentDir() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")
        .string();
}

// The game's own catalogue stays loadable: every entry reads without an error.
TEST(ContentCatalogTest, EveryEntryOfTheGameCatalogueLoads) {
    engine::Log::SetConsole(false);
    Engine engine;
    trickbox::testing::LogCapture log;
    ASSERT_TRUE(content::Mount(GameContentDir())) << log.Dump();
    for (const auto& entry : content::AssetDatabase::catalog().entries()) {
        if (entry.type == "scene") {
            EXPECT_TRUE(SceneManager::LoadScene(entry.address)) << entry.address;
        } else {
            EXPECT_NO_THROW(content::AssetDatabase::LoadEntry(entry)) << entry.key();
        }
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Dump();
    content::Reset();
}

}  // namespace
