#pragma once
// `--record FILE` and `--replay FILE` around a game run.
//
// Both start from a fresh data folder (the one given with --data-dir, which must be missing or
// empty, else a new one under the system's temporary folder), so that a replay starts where its
// recording started. A recording keeps the seed (the one given with --seed, else a new one), the
// wall-clock start, the debug flag and the settings file; a replay takes them from the file.
//
// The end state is the save items of the data folder and the analytics lines of the session:
// a recording writes it beside itself (Replay.h: EndStatePath), a replay compares its own with
// it and writes its own into its data folder as replay.end.json.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/host/CommandLine.h"
#include "engine/host/Host.h"
#include "engine/host/Replay.h"

class SessionRun {
  public:
    // None for a run without --record or --replay. Otherwise fixes the data folder, seed, debug
    // flag and settings in `options`; none with `error` set when the session cannot start.
    static std::optional<SessionRun> Prepare(engine::host::Options& options, std::string* error);

    // Right after the engine is made, before any scene: the clock and the screen.
    void Begin();
    // Once the host exists: starts recording or playing.
    void Attach(engine::Engine& engine, engine::host::Host& host);
    bool replaying() const { return replaying_; }
    // After the last frame: writes the recording and its end state, or compares the replay's end
    // state with the recorded one. Prints one line; false when the session failed.
    bool Finish(engine::host::Host& host);

  private:
    bool replaying_ = false;
    std::string file_;
    std::string dataDir_;
    engine::host::ReplaySession session_;  // the header when recording, the recording when replaying
};

// The end state of the data folder of the running engine's session: {"saves": {name: content},
// "analytics": [line, ...]}.
nlohmann::json SessionEndState();
// The first difference between two end states ("analytics line 3: recorded ..., replayed ..."),
// or none when they are equal.
std::optional<std::string> EndStateDifference(const nlohmann::json& recorded,
                                              const nlohmann::json& replayed);
