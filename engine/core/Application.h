#pragma once
// Application settings, the screen, the device's language and the clock.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SystemLanguage { English, Unknown };
enum class RuntimePlatform { LinuxPlayer, Android };

class Application {
  public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isDebugBuild();
    // Settable at run time (the host's --debug option, tests).
    static void SetDebugBuild(bool debug);
    static const std::string& version();
    static void SetVersion(std::string version);
    static std::string identifier() { return "org.trickbox.game"; }
    static std::string productName() { return "Trickbox"; }
    static SystemLanguage systemLanguage();
    static RuntimePlatform platform();
    // Recorded and written to the log; never starts another program (no browser, no store).
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedUrls();
    // Where stored data lives ($XDG_DATA_HOME/trickbox unless the host overrides it).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static void Reset();
};

// Sleep time-out values: never sleep, or the system's setting.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
  public:
    static int width();
    static int height();
    // Sizes below 1 are raised to 1: the screen is never empty.
    static void SetSize(int width, int height);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static void Reset();
};

// The wall clock, injectable for tests: a fixed UTC instant and a local offset.
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint UtcNow();
    static TimePoint Now();  // local time as a time point shifted by the local offset
    static void SetFixedUtc(TimePoint utc);
    static void SetLocalOffset(std::chrono::minutes offset);
    static void UseSystemClock();
};

}  // namespace engine
