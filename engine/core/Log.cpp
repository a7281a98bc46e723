/*
 * Filters log lines and passes them to stderr and to the added sinks. The level helpers and
 * CurrentException all end in Write, which reads the shared state under its mutex, copies out the
 * sinks that should hear the line and calls them once the lock is released. A sink removed on
 * another thread meanwhile can therefore still get that one line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

struct SinkEntry {
    std::uint64_t token;
    LogSink sink;
    bool beneathSwitch;
};

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    std::uint64_t nextToken = 1;
    std::vector<SinkEntry> sinks;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Info:
            return "Info";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enumerators.
    return "Info";
}

void Log::Write(LogType type, std::string_view message) {
    LogEntry entry{type, std::string(message)};
    std::vector<LogSink> targets;
    bool toConsole = false;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        toConsole = s.enabled && s.console;
        for (const auto& e : s.sinks) {
            if (e.beneathSwitch || s.enabled)
                targets.push_back(e.sink);
        }
    }
    if (toConsole) {
        // The text is an argument and not the format string, so a percent sign in it prints as it
        // stands.
        std::fprintf(stderr, "[%s] %s\n", ToString(type), entry.message.c_str());
    }
    // Sinks run outside the lock so that a sink may log or add sinks itself.
    for (auto& sink : targets)
        sink(entry);
}

void Log::Info(std::string_view message) {
    Write(LogType::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}
void Log::Exception(const std::exception& e) {
    Write(LogType::Exception, e.what());
}

// Rethrows the exception being handled to learn its type, so it must run inside a catch block:
// with none active, `throw;` ends the program. Context "Load" and what() "bad" give "Load: bad".
void Log::CurrentException(std::string_view context) {
    std::string prefix = context.empty() ? std::string() : std::string(context) + ": ";
    try {
        throw;
    } catch (const std::exception& e) {
        Write(LogType::Exception, prefix + e.what());
    } catch (...) {
        Write(LogType::Exception, prefix + "unknown exception");
    }
}

bool Log::enabled() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

void Log::SetEnabled(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.enabled = on;
}

std::uint64_t Log::AddSink(LogSink sink, bool beneathSwitch) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::uint64_t token = s.nextToken++;
    s.sinks.push_back({token, std::move(sink), beneathSwitch});
    return token;
}

void Log::RemoveSink(std::uint64_t token) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void Log::SetConsole(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

// nextToken keeps counting, so a token from before the reset can't remove a sink added after it.
void Log::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.enabled = true;
    s.console = true;
    s.sinks.clear();
}

}  // namespace engine
