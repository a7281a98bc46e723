#pragma once
// Puts the desktop forms of every outside-service stand-in in use, from one settings file, and
// makes those settings the current ones (SdkSettings::Current(), where the game reads its
// advert keys). The data directory (Application::persistentDataPath()) must be set first.
#include <string>

#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

void InstallDesktopServices(const SdkSettings& settings);
// Reads the settings file, then as above.
void InstallDesktopServices(const std::string& settingsPath);

// Back to the defaults: every service made afresh, in memory, on its next use.
void ResetServices();

}  // namespace engine::sdk
