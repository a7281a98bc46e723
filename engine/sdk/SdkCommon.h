#pragma once
// Shared pieces of the outside-service stand-ins (engine/sdk).
//
// - Latency: a stand-in never completes inside the call that asked; it hands its completion to
//   the main-thread queue, which runs it in frame step 2 of a later frame.
// - CallLog: every call a stand-in receives is recorded as one JSON object, in order, so tests
//   can read what was asked; a desktop form also appends each record as one line to a JSON-lines
//   file in the data directory, which a person can read.
// - Secrets (application keys) never reach a log in the clear: MaskSecret.
//
// Main thread only, except where noted.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::sdk {

using Json = nlohmann::ordered_json;

// Runs `action` in frame step 2 of the `frames`-th frame from now (values below 1 count as 1:
// never inside this call). Posted from inside the queue's own run, "now" is the current frame.
void PostAfterFrames(int frames, std::function<void()> action);

// Runs `action` in frame step 2 of the first later frame by which at least `seconds` of real
// (unscaled) frame time have passed; time scale 0 does not stop it.
void PostAfterRealtime(double seconds, std::function<void()> action);

// "***" followed by the length, e.g. "***(9)"; the empty text gives "(none)".
std::string MaskSecret(std::string_view secret);

// The calls a stand-in received, in order; optionally mirrored to a JSON-lines file.
class CallLog {
  public:
    CallLog() = default;
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Records {"call": name, ...fields}; also appends it, with the frame count, to the file.
    void Record(std::string_view call, Json fields = Json::object());
    const std::vector<Json>& calls() const { return calls_; }
    // The recorded calls of this name, in order.
    std::vector<Json> CallsNamed(std::string_view call) const;
    std::size_t Count(std::string_view call) const;
    void Clear() { calls_.clear(); }

    // Mirrors every later record to `path` (appended; the folder is made when missing). A file
    // that cannot be written is reported once as a warning and then ignored. With
    // `keepInMemory` false (the desktop forms, which run for a whole session) records go to the
    // file only.
    void MirrorTo(std::string path, bool keepInMemory = true);
    const std::string& mirrorPath() const { return path_; }

  private:
    std::vector<Json> calls_;
    std::string path_;
    bool keep_ = true;
    bool warned_ = false;
};

// `name` inside the engine's data directory (Application::persistentDataPath()).
std::string DataFile(std::string_view name);

// Writes `text` to `path` atomically: a temporary file beside it, flushed, then renamed over
// it. Makes the folder when missing. Returns false (and logs a warning) on failure.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view text);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// A small deterministic generator (splitmix64) for the desktop forms' simulated chances, so a
// stand-in never disturbs the game's own random numbers.
class Chance {
  public:
    explicit Chance(std::uint64_t seed = 0x5eed) : state_(seed) {}
    // In [0, 1).
    double Next();
    // True with probability `p` (p <= 0: never, p >= 1: always).
    bool Roll(double p);

  private:
    std::uint64_t state_;
};

}  // namespace engine::sdk
