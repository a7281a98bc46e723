/*
 * Turns play sessions into JSON and back, records them from a running engine and feeds them into
 * one again. While recording, input collects in a pending list, and each finished step takes that
 * list as its frame; ToJson and WriteReplayFile then store the frames. In replay, ReadReplayFile
 * parses and checks the text, and SessionPlayer::Apply hands one frame's events to the engine and
 * returns the frame time to step by. Both directions set the clock from the session's start and
 * the engine's own time before a step, so game code does not read the machine's clock. EventToJson
 * and EventFromJson must agree on each event's form.
 */
#include "engine/host/Replay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/reflect/Json.h"
#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AppOpenAdService.h"
#include "engine/sdk/SdkCommon.h"

namespace engine::host {

using nlohmann::json;
using reflect::FailAt;
using reflect::JsonPath;

namespace {

// Written by ToJson and demanded unchanged by ReplayFromJson, so changing it makes existing
// recordings unreadable.
constexpr const char* kFormat = "trickbox-session";

// Every float is also an exact double, and the JSON text keeps the double exactly, so ReadFloat's
// narrowing gives back the same float. Replay depends on this: a frame time or position off by one
// bit could lead the game elsewhere.
json Number(float v) { return static_cast<double>(v); }

// Each event becomes an object with one member whose name tells the kind. The inner lists turn
// into arrays because their items are plain numbers and booleans: finger 0 pressed at (270, 480)
// gives {"touch": [0, 270.0, 480.0, true]}.
json EventToJson(const ReplayEvent& e) {
    using K = ReplayEvent::Kind;
    switch (e.kind) {
        case K::Touch:
            return {{"touch", {e.finger, Number(e.position.x), Number(e.position.y), e.on}}};
        case K::Key: return {{"key", "Escape"}};
        case K::Acceleration:
            return {{"acceleration", {Number(e.vector.x), Number(e.vector.y), Number(e.vector.z)}}};
        case K::Screen: return {{"screen", {e.width, e.height}}};
        case K::Focus: return {{"focus", e.on}};
        case K::Pause: return {{"pause", e.on}};
        case K::AdvertClose: return {{"advert", "close"}};
        case K::AdvertClick: return {{"advert", "click"}};
        case K::AppOpenClose: return {{"advert", "appOpenClose"}};
    }
    // Reached only by a kind without a case above. The empty object it gives is refused by
    // EventFromJson, which wants exactly one member, so a new kind needs a case here and a branch
    // there.
    return json::object();
}

// The range is checked while the value is still a double, because converting one beyond float's
// range is undefined. 1e39 is a valid double but above the largest float (about 3.4e38), so it is
// refused here.
float ReadFloat(const json& j, JsonPath& path) {
    if (!j.is_number())
        FailAt(path, "a number", &j);
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        FailAt(path, "a finite number", &j);
    return static_cast<float>(d);
}

// Both bounds are included. A number written with a fraction, such as 5.0, is refused, since the
// parser stores it as floating point. The value is compared as 64 bits before narrowing:
// 4294967296 would otherwise become 0 and pass as a finger.
int ReadInt(const json& j, JsonPath& path, int low, int high) {
    if (!j.is_number_integer())
        FailAt(path, fmt::format("a whole number from {} to {}", low, high), &j);
    const auto v = j.get<std::int64_t>();
    if (v < low || v > high)
        FailAt(path, fmt::format("a whole number from {} to {}", low, high), &j);
    return static_cast<int>(v);
}

bool ReadBool(const json& j, JsonPath& path) {
    if (!j.is_boolean())
        FailAt(path, "true or false", &j);
    return j.get<bool>();
}

// Gives back `j` itself, not a copy, so the result lives only as long as the document. Callers
// index it without further checks, which the exact size makes possible.
const json& Array(const json& j, std::size_t size, JsonPath& path, const char* what) {
    if (!j.is_array() || j.size() != size)
        FailAt(path, what, &j);
    return j;
}

// The test is made on the narrowed float: 1e-60 is above zero in the file but becomes 0 as a
// float, and is refused. Exactly 1 second is accepted.
float ReadDt(const json& j, JsonPath& path) {
    const float dt = ReadFloat(j, path);
    if (!(dt > 0.f && dt <= 1.f))
        FailAt(path, "a frame time in (0, 1] seconds", &j);
    return dt;
}

// The reverse of EventToJson. Only the fields belonging to the event's kind are filled in; the
// others keep ReplayEvent's defaults. `path` follows the value being read, so that a failure can
// say where it lies.
ReplayEvent EventFromJson(const json& j, JsonPath& path) {
    using K = ReplayEvent::Kind;
    if (!j.is_object() || j.size() != 1)
        FailAt(path, "an event {\"touch\" | \"key\" | \"acceleration\" | \"screen\" | \"focus\" | "
                     "\"pause\" | \"advert\": ...}",
               &j);
    // The event's one member, held by name: the items view and its iterator are temporaries.
    const std::string key = j.begin().key();
    const json& value = j.begin().value();
    static constexpr std::string_view kKinds[] = {"touch", "key",   "acceleration", "screen",
                                                  "focus", "pause", "advert"};
    // Unknown names have to stop here: the chain below ends in a plain else that takes whatever is
    // left as "advert". A new kind must be added to this list as well as to the chain.
    if (std::find(std::begin(kKinds), std::end(kKinds), key) == std::end(kKinds))
        FailAt(path, "an event {\"touch\" | \"key\" | \"acceleration\" | \"screen\" | \"focus\" | "
                     "\"pause\" | \"advert\": ...}",
               &j);
    JsonPath::Scope s(path, key);
    ReplayEvent e;
    if (key == "touch") {
        const json& a = Array(value, 4, path, "[finger, x, y, down]");
        e.kind = K::Touch;
        {
            JsonPath::Scope i(path, std::size_t{0});
            e.finger = ReadInt(a[0], path, 0, 63);
        }
        // One scope serves the three remaining items. Each Pop and PushIndex pair swaps the last
        // path entry for the next index, so the depth stays the same and the scope still has one
        // entry to remove at the end. An extra or missing Pop would make later messages point to
        // the wrong place.
        JsonPath::Scope i1(path, std::size_t{1});
        e.position.x = ReadFloat(a[1], path);
        path.Pop();
        path.PushIndex(2);
        e.position.y = ReadFloat(a[2], path);
        path.Pop();
        path.PushIndex(3);
        e.on = ReadBool(a[3], path);
    } else if (key == "key") {
        // Escape is the only key the recorder notes, and the event holds no key code, so no other
        // name could be carried on to the player.
        if (value != "Escape")
            FailAt(path, "\"Escape\"", &value);
        e.kind = K::Key;
    } else if (key == "acceleration") {
        const json& a = Array(value, 3, path, "[x, y, z]");
        e.kind = K::Acceleration;
        float v[3];
        for (std::size_t i = 0; i < 3; ++i) {
            JsonPath::Scope is(path, i);
            v[i] = ReadFloat(a[i], path);
        }
        e.vector = {v[0], v[1], v[2]};
    } else if (key == "screen") {
        const json& a = Array(value, 2, path, "[width, height]");
        e.kind = K::Screen;
        // The same swapping of the last path entry as for touches: index 0 for the width, then 1
        // for the height.
        JsonPath::Scope i0(path, std::size_t{0});
        e.width = ReadInt(a[0], path, 1, 16384);
        path.Pop();
        path.PushIndex(1);
        e.height = ReadInt(a[1], path, 1, 16384);
    } else if (key == "focus" || key == "pause") {
        e.kind = key == "focus" ? K::Focus : K::Pause;
        e.on = ReadBool(value, path);
    } else {  // "advert"
        if (value == "close")
            e.kind = K::AdvertClose;
        else if (value == "click")
            e.kind = K::AdvertClick;
        else if (value == "appOpenClose")
            e.kind = K::AppOpenClose;
        else
            FailAt(path, "\"close\", \"click\" or \"appOpenClose\"", &value);
    }
    return e;
}

// Frames without input of one frame time run together as {"dt": x, "repeat": n}.
void AppendFrames(json& out, const std::vector<ReplayFrame>& frames) {
    // Three frame forms come out of this loop. Four frames of 0.5 s, the last with a touch, become
    // {"dt": 0.5, "repeat": 3} and then {"dt": 0.5, "events": [...]}; a lone quiet frame is just
    // 0.5.
    std::size_t i = 0;
    while (i < frames.size()) {
        const ReplayFrame& f = frames[i];
        if (!f.events.empty()) {
            json events = json::array();
            for (const auto& e : f.events)
                events.push_back(EventToJson(e));
            out.push_back({{"dt", Number(f.dt)}, {"events", std::move(events)}});
            ++i;
            continue;
        }
        std::size_t n = 1;
        // Frame times are compared exactly, not within a tolerance, because the whole run is
        // replayed with the first one's dt. Under a varying clock, runs are therefore short. The
        // bound on i + n comes first so that the list is not read past its end.
        while (i + n < frames.size() && frames[i + n].events.empty() && frames[i + n].dt == f.dt)
            ++n;
        if (n == 1)
            out.push_back(Number(f.dt));
        else
            out.push_back({{"dt", Number(f.dt)}, {"repeat", n}});
        i += n;
    }
}

}  // namespace

json ToJson(const ReplaySession& s) {
    json j = {{"format", kFormat},
              {"version", ReplaySession::kVersion},
              {"seed", s.seed},
              {"startUtcMilliseconds", s.startUtcMilliseconds},
              {"localOffsetMinutes", s.localOffsetMinutes},
              {"debug", s.debug},
              {"settings", s.settings},
              {"screen", {s.screenWidth, s.screenHeight}}};
    // Starting from an array rather than a null value means that a session without frames is
    // written as [], which the reader accepts as a list.
    json frames = json::array();
    AppendFrames(frames, s.frames);
    j["frames"] = std::move(frames);
    return j;
}

// Checks the whole document while building the session. The first problem throws, and the handler
// at the end turns it into an empty result with "label: message" in `error`, which may be null. A
// session that is only partly read is never handed out.
std::optional<ReplaySession> ReplayFromJson(const json& j, const std::string& label,
                                            std::string* error) {
    try {
        JsonPath path;
        if (!j.is_object())
            FailAt(path, "a session recording {\"format\": \"trickbox-session\", ...}", &j);
        reflect::CheckKeys(j,
                           {"format", "version", "seed", "startUtcMilliseconds",
                            "localOffsetMinutes", "debug", "settings", "screen", "frames"},
                           path);
        ReplaySession s;
        {
            // Here and below, the member is looked up before its name is put on the path, so
            // during the lookup the path still stands for the enclosing object.
            const json& f = reflect::Member(j, "format", path);
            JsonPath::Scope sc(path, "format");
            if (f != kFormat)
                FailAt(path, "\"trickbox-session\"", &f);
        }
        {
            const json& v = reflect::Member(j, "version", path);
            JsonPath::Scope sc(path, "version");
            // Only the current version is accepted; recordings of another version are not
            // converted.
            if (v != ReplaySession::kVersion)
                FailAt(path, fmt::format("version {}", ReplaySession::kVersion), &v);
        }
        {
            const json& v = reflect::Member(j, "seed", path);
            JsonPath::Scope sc(path, "seed");
            // A parsed whole number of 0 or more is stored as unsigned, but a document built in
            // code may hold it as signed, so both are allowed. The unsigned test comes first and
            // lets seeds above the signed 64-bit maximum through.
            if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0))
                FailAt(path, "a whole number of 0 or more", &v);
            s.seed = v.get<std::uint64_t>();
        }
        {
            const json& v = reflect::Member(j, "startUtcMilliseconds", path);
            JsonPath::Scope sc(path, "startUtcMilliseconds");
            // A number too large for a signed 64-bit value turns negative when read and is caught
            // by the first comparison. The message spells out the upper limit, so it has to change
            // together with the constant.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                v.get<std::int64_t>() > ReplaySession::kLatestStartUtcMilliseconds)
                FailAt(path, "a whole number of milliseconds from 0 to 253402300799999", &v);
            s.startUtcMilliseconds = v.get<std::int64_t>();
        }
        {
            const json& v = reflect::Member(j, "localOffsetMinutes", path);
            JsonPath::Scope sc(path, "localOffsetMinutes");
            s.localOffsetMinutes = ReadInt(v, path, -24 * 60, 24 * 60);
        }
        {
            const json& v = reflect::Member(j, "debug", path);
            JsonPath::Scope sc(path, "debug");
            s.debug = ReadBool(v, path);
        }
        {
            const json& v = reflect::Member(j, "settings", path);
            JsonPath::Scope sc(path, "settings");
            if (!v.is_string())
                FailAt(path, "a file name (empty: the content's own)", &v);
            s.settings = v.get<std::string>();
        }
        {
            const json& v = reflect::Member(j, "screen", path);
            JsonPath::Scope sc(path, "screen");
            const json& a = Array(v, 2, path, "[width, height]");
            JsonPath::Scope i0(path, std::size_t{0});
            s.screenWidth = ReadInt(a[0], path, 1, 16384);
            path.Pop();
            path.PushIndex(1);
            s.screenHeight = ReadInt(a[1], path, 1, 16384);
        }
        const json& frames = reflect::Member(j, "frames", path);
        JsonPath::Scope fs(path, "frames");
        if (!frames.is_array())
            FailAt(path, "a list of frames", &frames);
        // Needed because of "repeat": one short line of text can ask for millions of frames, each
        // taking memory once expanded.
        constexpr std::size_t kMaxFrames = 10'000'000;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            JsonPath::Scope is(path, i);
            const json& f = frames[i];
            if (f.is_number()) {
                s.frames.push_back({ReadDt(f, path), {}});
                continue;
            }
            if (!f.is_object())
                FailAt(path, "a frame time, {\"dt\", \"repeat\"} or {\"dt\", \"events\"}", &f);
            reflect::CheckKeys(f, {"dt", "repeat", "events"}, path);
            float dt = 0.f;
            {
                const json& d = reflect::Member(f, "dt", path);
                JsonPath::Scope ds(path, "dt");
                dt = ReadDt(d, path);
            }
            const json* repeat = reflect::OptionalMember(f, "repeat");
            const json* events = reflect::OptionalMember(f, "events");
            // The two sides are equal when both members are missing or both are present, so this
            // one test refuses either case.
            if ((repeat == nullptr) == (events == nullptr))
                FailAt(path, "a frame with either \"repeat\" or \"events\"", &f);
            if (repeat != nullptr) {
                JsonPath::Scope rs(path, "repeat");
                const int n = ReadInt(*repeat, path, 1, static_cast<int>(kMaxFrames));
                // Tested before the insertion, so an excessive count costs no memory. With
                // 9,999,999 frames held, a repeat of 1 still fits and a repeat of 2 is refused.
                if (s.frames.size() + static_cast<std::size_t>(n) > kMaxFrames)
                    FailAt(path, fmt::format("at most {} frames in all", kMaxFrames), repeat);
                s.frames.insert(s.frames.end(), static_cast<std::size_t>(n), ReplayFrame{dt, {}});
                continue;
            }
            JsonPath::Scope es(path, "events");
            // An empty list is refused because a frame without input already has its own forms,
            // the bare number and "repeat".
            if (!events->is_array() || events->empty())
                FailAt(path, "a list of one event or more", events);
            ReplayFrame frame{dt, {}};
            for (std::size_t k = 0; k < events->size(); ++k) {
                JsonPath::Scope ks(path, k);
                frame.events.push_back(EventFromJson((*events)[k], path));
            }
            s.frames.push_back(std::move(frame));
            if (s.frames.size() > kMaxFrames)
                FailAt(path, fmt::format("at most {} frames in all", kMaxFrames), &f);
        }
        return s;
    } catch (const reflect::JsonReadError& e) {
        if (error != nullptr)
            *error = fmt::format("{}: {}", label, e.what());
        return std::nullopt;
    }
}

// An empty result means that the file could not be opened, is not JSON, or is not a valid session,
// with `error` telling which. Parsing runs with exceptions off, so bad text comes back as a
// discarded value; an empty file ends there too.
std::optional<ReplaySession> ReadReplayFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = fmt::format("{}: cannot be read", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        if (error != nullptr)
            *error = fmt::format("{}: expected a JSON session recording", path);
        return std::nullopt;
    }
    return ReplayFromJson(j, path, error);
}

bool WriteReplayFile(const std::string& path, const ReplaySession& session, std::string* error) {
    if (sdk::WriteFileAtomically(path, ToJson(session).dump(1) + "\n"))
        return true;
    if (error != nullptr)
        *error = fmt::format("{}: cannot be written", path);
    return false;
}

// Replaces the extension when there is something before it and otherwise appends: "run.json" and
// "run" both give "run.end.json", while a bare ".json" gives ".json.end.json". The comparison is
// case-sensitive, so "run.JSON" becomes "run.JSON.end.json".
std::string EndStatePath(const std::string& recording) {
    constexpr std::string_view kExt = ".json";
    if (recording.size() > kExt.size() &&
        recording.compare(recording.size() - kExt.size(), kExt.size(), kExt) == 0)
        return recording.substr(0, recording.size() - kExt.size()) + ".end.json";
    return recording + ".end.json";
}

// The wall clock is the recorded start plus the engine's unscaled time: with a start of 1,000,000
// ms and 2.5 s elapsed it reads 1,002,500 ms. It is set anew for each frame, by the recorder and
// the player alike, so date-dependent logic sees the same times in both.
void HoldSessionClock(const ReplaySession& session) {
    const auto start = Clock::TimePoint(std::chrono::milliseconds(session.startUtcMilliseconds));
    const auto elapsed = std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::duration<double>(Time::unscaledTime()));
    Clock::SetFixedUtc(start + elapsed);
    Clock::SetLocalOffset(std::chrono::minutes(session.localOffsetMinutes));
}

// ---- recorder ----

SessionRecorder::SessionRecorder(Engine& engine, ReplaySession header)
    : session_(std::move(header)),
      acceleration_(Input::acceleration()),
      screenWidth_(Screen::width()),
      screenHeight_(Screen::height()) {
    // Frames and screen size in the given header are replaced: recording starts empty, with the
    // size the engine has now. The seed, start time and other options are kept as passed in.
    session_.frames.clear();
    session_.screenWidth = screenWidth_;
    session_.screenHeight = screenHeight_;
    // The header has no place for the starting acceleration, so one that differs from rest is
    // written as an event of the first frame. Without it, a replay would begin with the device at
    // rest.
    if (!(acceleration_ == Input::kRestingAcceleration)) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Acceleration;
        e.vector = acceleration_;
        pending_.push_back(e);
    }
    // This callback and the input handler below both hold `this`, so the recorder must stay at one
    // address while they are registered, and the destructor has to take them away.
    Touch::SetSampleObserver([this](int finger, Vec2 position, bool down) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Touch;
        e.finger = finger;
        e.position = position;
        e.on = down;
        pending_.push_back(e);
    });
    // Keys, the acceleration and the screen as the frame's input step sees them.
    inputToken_ = engine.AddPhaseHandler(FramePhase::Input, [this] {
        if (Input::GetKeyDown(KeyCode::Escape)) {
            ReplayEvent e;
            e.kind = ReplayEvent::Kind::Key;
            pending_.push_back(e);
        }
        const Vec3 a = Input::acceleration();
        // Only changes are recorded, compared with the last value noted. The player sets a value
        // once and sends nothing more until the next change, so `acceleration_` must be updated
        // with every event.
        if (!(a == acceleration_)) {
            acceleration_ = a;
            ReplayEvent e;
            e.kind = ReplayEvent::Kind::Acceleration;
            e.vector = a;
            pending_.push_back(e);
        }
        if (Screen::width() != screenWidth_ || Screen::height() != screenHeight_) {
            screenWidth_ = Screen::width();
            screenHeight_ = Screen::height();
            ReplayEvent e;
            e.kind = ReplayEvent::Kind::Screen;
            e.width = screenWidth_;
            e.height = screenHeight_;
            pending_.push_back(e);
        }
    });
}

// Both callbacks would otherwise be called on a destroyed recorder. When no engine is current any
// more, there is nothing to unregister from, and both removals are skipped.
SessionRecorder::~SessionRecorder() {
    if (Engine::Current() != nullptr) {
        Touch::SetSampleObserver({});
        if (inputToken_ != 0)
            Engine::Current()->RemovePhaseHandler(FramePhase::Input, inputToken_);
    }
}

// The hooks set in the constructor produce only touch, key, acceleration and screen events. Focus,
// pause and advert events have to be handed in here, and join the same list in order of arrival.
void SessionRecorder::Note(const ReplayEvent& event) { pending_.push_back(event); }

// To be called before the engine steps, matching the point at which the player sets the clock.
void SessionRecorder::BeforeStep() { HoldSessionClock(session_); }

// To be called after the engine's step, with the dt it used, so that input seen during the step
// lands in that frame. Anything noted afterwards belongs to the next one. A moved-from vector has
// no promised content, hence the explicit clear.
void SessionRecorder::Stepped(float dt) {
    session_.frames.push_back({dt, std::move(pending_)});
    pending_.clear();
}

// ---- player ----

float SessionPlayer::Apply(Engine& engine) {
    // The caller must make sure a frame is left, since the index is not checked here. Each call
    // moves on by one frame, so it belongs exactly once before each step.
    const ReplayFrame& frame = session_.frames[next_++];
    // Set before the events are applied, because focus and pause changes call into the engine at
    // once and may run code that reads the clock.
    HoldSessionClock(session_);
    using K = ReplayEvent::Kind;
    for (const auto& e : frame.events) {
        switch (e.kind) {
            case K::Touch: Touch::Inject(e.finger, e.position, e.on); break;
            case K::Key: Input::PressKey(KeyCode::Escape); break;
            case K::Acceleration: Input::SetAcceleration(e.vector); break;
            case K::Screen: Screen::SetSize(e.width, e.height); break;
            case K::Focus: engine.SetFocus(e.on); break;
            case K::Pause: engine.SetPause(e.on); break;
            case K::AdvertClose:
            case K::AdvertClick: {
                // The cast gives null when the shared service is of another type. Then, or when no
                // advert is showing, the recorded close or click is dropped and the replay carries
                // on.
                auto mediation = std::dynamic_pointer_cast<sdk::DesktopAdMediation>(
                    sdk::AdMediationService::SharedInstance());
                if (mediation && mediation->overlay()) {
                    if (e.kind == K::AdvertClose)
                        mediation->CloseOverlay();
                    else
                        mediation->ClickOverlay();
                }
                break;
            }
            case K::AppOpenClose: {
                auto& appOpen = sdk::AppOpenAdService::Instance();
                if (appOpen.overlay() != nullptr)
                    appOpen.CloseOverlay();
                break;
            }
        }
    }
    // The engine has to be stepped by this recorded time, not by a measured one, for the replay to
    // follow the recording.
    return frame.dt;
}

}  // namespace engine::host
