#pragma once
// Session recordings: the input of a play session, frame by frame, so that it can be played again
// headless and reach the same state (docs/replay.md has the file format).
//
// A recording keeps what the engine took as input in each frame: the frame time, the touch
// samples the touch library took (whatever fed them: the window's mouse and fingers, or a script),
// the escape key, changes of the acceleration and of the screen size, focus and pause, and the
// presses on the advert panels that hosts draw. With it go the random seed, the wall-clock
// time the session started at and the options that change what the game does.
//
// While a session is recorded or replayed the engine's clock does not read the wall clock: it
// stands at the session's start time plus the frame time stepped so far, so that time stamps and
// durations agree between the two runs.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/event/Event.h"

namespace engine {
class Engine;
}

namespace engine::host {

struct ReplayEvent {
    enum class Kind {
        Touch,         // finger, position (screen pixels), on (down)
        Key,           // the escape key
        Acceleration,  // vector
        Screen,        // width, height
        Focus,         // on
        Pause,         // on
        AdvertClose,   // the close button of a full-screen advert's panel
        AdvertClick,   // the rest of the panel
        AppOpenClose,  // the close button of the app-open advert's panel
    };
    Kind kind = Kind::Touch;
    int finger = 0;
    Vec2 position{};
    bool on = false;
    Vec3 vector{};
    int width = 0;
    int height = 0;

    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
    float dt = 0.f;
    std::vector<ReplayEvent> events;
};

struct ReplaySession {
    static constexpr int kVersion = 1;
    std::uint64_t seed = 0;
    std::int64_t startUtcMilliseconds = 0;  // since the Unix epoch
    // The latest start the clock can hold (the last moment of the year 9999).
    static constexpr std::int64_t kLatestStartUtcMilliseconds = 253402300799999;
    int localOffsetMinutes = 0;
    bool debug = false;
    std::string settings;  // the outside-service settings file as given; empty: the content's
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<ReplayFrame> frames;
};

nlohmann::json ToJson(const ReplaySession& session);
// None (and `error`: "<label>: $.path: expected ...") when the text is no recording.
std::optional<ReplaySession> ReplayFromJson(const nlohmann::json& j, const std::string& label,
                                            std::string* error);
std::optional<ReplaySession> ReadReplayFile(const std::string& path, std::string* error);
// Written atomically; false (with `error`) when it cannot be.
bool WriteReplayFile(const std::string& path, const ReplaySession& session, std::string* error);

// Where the end state of a recording is kept: "x.json" -> "x.end.json", else "<path>.end.json".
std::string EndStatePath(const std::string& recording);

// The engine's clock for a recorded or replayed session: the start time plus the unscaled time
// stepped so far (set before each frame).
void HoldSessionClock(const ReplaySession& session);

// Records the input of the running engine's frames from its construction on.
class SessionRecorder {
  public:
    SessionRecorder(Engine& engine, ReplaySession header);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // An input a host delivers outside the touch library (focus, pause, advert panels); it
    // belongs to the coming frame.
    void Note(const ReplayEvent& event);
    // Before each frame: holds the clock.
    void BeforeStep();
    // After each frame, with the frame time it was stepped with.
    void Stepped(float dt);
    const ReplaySession& session() const { return session_; }

  private:
    ReplaySession session_;
    std::vector<ReplayEvent> pending_;
    Vec3 acceleration_;
    int screenWidth_;
    int screenHeight_;
    EventToken inputToken_ = 0;
};

// Applies the frames of a recording, one per Step.
class SessionPlayer {
  public:
    explicit SessionPlayer(ReplaySession session) : session_(std::move(session)) {}
    bool done() const { return next_ >= session_.frames.size(); }
    std::size_t frame() const { return next_; }
    // Feeds the next frame's input to the engine and returns its frame time (done() must be
    // false).
    float Apply(Engine& engine);
    const ReplaySession& session() const { return session_; }

  private:
    ReplaySession session_;
    std::size_t next_ = 0;
};

}  // namespace engine::host
