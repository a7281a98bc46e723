/*
 * Keeps the settings, screen size and clock in namespace-level variables behind static accessors.
 * Application and Screen share one AppState, so Application::Reset also returns the screen size
 * and sleep time-out to their defaults. The clock has its own two variables, which no reset here
 * touches; UseSystemClock clears both.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
struct AppState {
    int targetFrameRate = -1;
    bool debug = false;
    std::string version = "0.1.0";
    std::vector<std::string> urls;
    std::string dataPath;
    int width = 1080;
    int height = 1920;
    int sleepTimeout = SleepTimeout::SystemSetting;
};
AppState g_app;

// Empty means that the system clock is read at every call.
std::optional<Clock::TimePoint> g_fixedUtc;
std::chrono::minutes g_localOffset{0};

// An environment variable that is set but empty counts as unset. With no XDG_DATA_HOME and
// HOME=/home/a the result is /home/a/.local/share/trickbox.
std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/trickbox";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/trickbox";
    }
    return "./trickbox-data";
}
}  // namespace

int Application::targetFrameRate() {
    return g_app.targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_app.targetFrameRate = fps;
}
bool Application::isDebugBuild() {
    return g_app.debug;
}
void Application::SetDebugBuild(bool debug) {
    g_app.debug = debug;
}
const std::string& Application::version() {
    return g_app.version;
}
void Application::SetVersion(std::string version) {
    g_app.version = std::move(version);
}
SystemLanguage Application::systemLanguage() {
    return SystemLanguage::English;
}
RuntimePlatform Application::platform() {
    return RuntimePlatform::LinuxPlayer;
}

void Application::OpenURL(std::string_view url) {
    g_app.urls.emplace_back(url);
    Log::InfoFormat("OpenURL: {}", url);
}

const std::vector<std::string>& Application::openedUrls() {
    return g_app.urls;
}

const std::string& Application::persistentDataPath() {
    // An empty path means "not chosen yet", so setting an empty path brings the default back at
    // the next call.
    if (g_app.dataPath.empty())
        g_app.dataPath = DefaultDataPath();
    return g_app.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    g_app.dataPath = std::move(path);
}

void Application::Reset() {
    // The data path is the host's choice and survives a reset.
    std::string path = std::move(g_app.dataPath);
    // Replaces the whole struct, which is why the path is moved out first and put back after.
    g_app = AppState{};
    g_app.dataPath = std::move(path);
}

int Screen::width() {
    return g_app.width;
}
int Screen::height() {
    return g_app.height;
}
void Screen::SetSize(int width, int height) {
    // A request for 0 x 500 is stored as 1 x 500. Both sizes are stored before the layout is told
    // of the change.
    g_app.width = std::max(1, width);
    g_app.height = std::max(1, height);
    Transform::NoteLayoutChanged();  // root canvases cover the screen
}
int Screen::sleepTimeout() {
    return g_app.sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    g_app.sleepTimeout = value;
}
void Screen::Reset() {
    g_app.width = 1080;
    g_app.height = 1920;
}

Clock::TimePoint Clock::UtcNow() {
    return g_fixedUtc ? *g_fixedUtc : std::chrono::system_clock::now();
}
Clock::TimePoint Clock::Now() {
    // The offset applies to a fixed instant too: 23:30 UTC with an offset of 60 minutes gives
    // 00:30 on the next day.
    return UtcNow() + g_localOffset;
}
void Clock::SetFixedUtc(TimePoint utc) {
    g_fixedUtc = utc;
}
void Clock::SetLocalOffset(std::chrono::minutes offset) {
    g_localOffset = offset;
}
void Clock::UseSystemClock() {
    g_fixedUtc.reset();
    g_localOffset = std::chrono::minutes{0};
}

}  // namespace engine
