#pragma once
// The engine's log: info, warning, error and exception lines.
//
// A switch (`SetEnabled`) turns the log off for the game. Sinks come in two kinds: ordinary
// sinks (the console) only see lines while the log is enabled; sinks added "beneath the switch"
// see every line, so tests can capture what the game writes even after it switched the log off.
// Thread-safe: outside threads may log.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

const char* ToString(LogType type);

struct LogEntry {
    LogType type;
    std::string message;
};

using LogSink = std::function<void(const LogEntry&)>;

class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Logs an exception's type-independent text: "what()".
    static void Exception(const std::exception& e);
    // For catch (...) sites: logs the current exception, whatever it is.
    static void CurrentException(std::string_view context = {});
    static void Write(LogType type, std::string_view message);

    template <typename... A>
    static void InfoFormat(fmt::format_string<A...> f, A&&... args) {
        Info(fmt::format(f, std::forward<A>(args)...));
    }
    template <typename... A>
    static void WarningFormat(fmt::format_string<A...> f, A&&... args) {
        Warning(fmt::format(f, std::forward<A>(args)...));
    }
    template <typename... A>
    static void ErrorFormat(fmt::format_string<A...> f, A&&... args) {
        Error(fmt::format(f, std::forward<A>(args)...));
    }

    static bool enabled();
    static void SetEnabled(bool on);

    // Adds a sink; `beneathSwitch` sinks receive every line whether or not the log is enabled.
    // Returns a token for RemoveSink.
    static std::uint64_t AddSink(LogSink sink, bool beneathSwitch);
    static void RemoveSink(std::uint64_t token);

    // The console sink (stderr) is on by default; tests and the headless host may turn it off.
    static void SetConsole(bool on);

    // Back to the start state: enabled, console on, no other sinks.
    static void Reset();
};

}  // namespace engine
