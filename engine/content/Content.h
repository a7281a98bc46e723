#pragma once
// Mounting the game's content.
//
//   content::Mount("content");   // after the Engine is made
//
// reads content/catalog.json, registers every scene of the catalogue with SceneManager (so
// SceneManager::LoadScene("Boot") builds it from its file) and lets
// SceneManager::UnloadUnusedAssets release the resources nothing holds.
#include <string>

namespace engine::content {

// False (and the one error logged) when the catalogue is missing or malformed; nothing is
// mounted then.
bool Mount(const std::string& root);
// Forgets the mounted content, loaded resources, running addressable loads and test scripts.
// A new Engine calls it.
void Reset();

}  // namespace engine::content
