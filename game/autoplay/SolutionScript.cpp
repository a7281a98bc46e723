/*
 * Turns a JSON list of gestures into Gesture records and plays them as a queue of per-frame input
 * samples. ParseSolutionScript checks the shape of the script up front and throws
 * std::invalid_argument. Object names are looked up when a gesture is expanded, so a missing
 * object or camera shows up during play as an engine::Exception. Advance takes one sample off the
 * queue per call and expands the next gesture once the queue is empty, which is why a gesture sees
 * the positions its predecessors left behind. Expand builds the samples, with Stroke for dragged
 * paths and Idle for pauses.
 */
#include "game/autoplay/SolutionScript.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Exception.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/json/Json.h"
#include "levelflow/mechanics/Choice.h"
#include "levelflow/mechanics/Draw.h"

namespace Game {

using nlohmann::json;

namespace {

// The index counts from 0, so the third gesture is reported as "gesture 2".
[[noreturn]] void Fail(std::string_view source, std::size_t index, const std::string& what) {
    throw std::invalid_argument(std::string(source) + ": gesture " + std::to_string(index) + ": " +
                                what);
}

std::string Name(const json& g, const char* key, std::string_view source, std::size_t i) {
    // A missing key is checked first: reading one from a constant object is not allowed.
    const auto found = g.find(key);
    // The order of the tests matters: the iterator is read after the end check, and get() runs
    // once the value is known to be a string, since it throws a JSON type error on other types.
    if (found == g.end() || !found->is_string() || found->get<std::string>().empty())
        Fail(source, i, std::string("\"") + key + "\" must name an object");
    return found->get<std::string>();
}

}  // namespace

std::vector<Gesture> ParseSolutionScript(std::string_view text, std::string_view source) {
    json doc;
    try {
        doc = engine::ParseJsonDom(text, source);
    } catch (const engine::JsonError& e) {
        // Rethrown as the type the other script errors use, so a caller can handle bad JSON and
        // bad gestures in one place.
        throw std::invalid_argument(e.what());
    }
    if (!doc.is_array() || doc.empty())
        throw std::invalid_argument(std::string(source) + ": a script is a non-empty array of gestures");
    std::vector<Gesture> out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& g = doc[i];
        if (!g.is_object())
            Fail(source, i, "not an object");
        Gesture gesture;
        // The first key found in this chain decides the kind; further gesture keys in the same
        // object are ignored.
        if (g.contains("tap")) {
            gesture.kind = "tap";
            gesture.target = Name(g, "tap", source, i);
        } else if (g.contains("hold")) {
            gesture.kind = "hold";
            gesture.target = Name(g, "hold", source, i);
            if (!g.contains("seconds") || !g["seconds"].is_number() || g["seconds"].get<float>() <= 0)
                Fail(source, i, "a hold needs \"seconds\" above 0");
            gesture.seconds = g["seconds"].get<float>();
        } else if (g.contains("swipe")) {
            gesture.kind = "swipe";
            gesture.target = Name(g, "swipe", source, i);
            gesture.direction = g.value("direction", "");
            // A missing direction was read as an empty string and is turned down by this same
            // test.
            if (gesture.direction != "Up" && gesture.direction != "Down" &&
                gesture.direction != "Left" && gesture.direction != "Right")
                Fail(source, i, "a swipe's \"direction\" is Up, Down, Left or Right");
        } else if (g.contains("drag")) {
            gesture.kind = "drag";
            gesture.target = Name(g, "drag", source, i);
            gesture.onto = Name(g, "onto", source, i);
        } else if (g.contains("draw") || g.contains("rub")) {
            // The kind doubles as the key under which the list is read. With both keys present,
            // "draw" wins.
            gesture.kind = g.contains("draw") ? "draw" : "rub";
            const json& points = g[gesture.kind];
            if (!points.is_array() || points.empty())
                Fail(source, i, "a stroke needs a list of object names");
            for (const json& p : points) {
                if (!p.is_string())
                    Fail(source, i, "a stroke's points are object names");
                gesture.points.push_back(p.get<std::string>());
            }
        } else if (g.contains("scratch")) {
            gesture.kind = "scratch";
            gesture.target = Name(g, "scratch", source, i);
            // value() returns a temporary, which this const reference keeps alive to the end of
            // the block. A missing size becomes a null value and fails the array test.
            const json& size = g.value("size", json());
            if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number())
                Fail(source, i, "a scratch needs \"size\": [width, height]");
            gesture.size = {size[0].get<float>(), size[1].get<float>()};
        } else if (g.contains("shake")) {
            gesture.kind = "shake";
        } else if (g.contains("answer")) {
            gesture.kind = "answer";
            // Only the lower bound can be checked here; AnswerPoint compares the index with the
            // level's real number of answers.
            if (!g["answer"].is_number_integer() || g["answer"].get<int>() < 0)
                Fail(source, i, "\"answer\" is the answer's index from 0");
            gesture.answer = g["answer"].get<int>();
        } else if (g.contains("wait")) {
            gesture.kind = "wait";
            if (!g["wait"].is_number() || g["wait"].get<float>() < 0)
                Fail(source, i, "\"wait\" is a number of seconds");
            gesture.seconds = g["wait"].get<float>();
        } else {
            Fail(source, i, "unknown gesture " + g.dump());
        }
        out.push_back(std::move(gesture));
    }
    return out;
}

SolutionPlayer::SolutionPlayer(engine::Ref<engine::GameObject> level, std::vector<Gesture> gestures,
                               float frameSeconds)
    : level_(std::move(level)), gestures_(std::move(gestures)), frameSeconds_(frameSeconds) {}

// The last sample's call still returns true, and the call after it returns false. The idle frames
// that end a gesture count as frames played too.
bool SolutionPlayer::Advance() {
    while (frames_.empty() && next_ < gestures_.size())
        Expand(gestures_[next_++]);
    if (frames_.empty())
        return false;
    // Copied, because pop_front destroys the element that front() refers to.
    const Sample sample = frames_.front();
    frames_.pop_front();
    if (sample.touch && sink_)
        sink_(sample.position, sample.down);
    else if (sample.touch)
        engine::Touch::Inject(0, sample.position, sample.down);
    // Samples without this flag leave the acceleration as it was, so a shake has to queue its own
    // return to rest.
    if (sample.setAcceleration)
        engine::Input::SetAcceleration(sample.acceleration);
    return true;
}

// Tries the level root by its own name, then the path below the root, then the path's last part
// anywhere: "Box/Key" is finally sought as "Key". The offset is in world units, as it is
// subtracted before the projection to the screen.
engine::Vec2 SolutionPlayer::ScreenPoint(const std::string& name, engine::Vec2 worldOffset) const {
    if (!level_)
        throw engine::Exception("solution script: the level is gone");
    engine::Transform* t = name == level_->name() ? &level_->transform() : level_->transform().Find(name);
    if (!t) {  // a mechanic may have moved it elsewhere: the first object of its name
        const auto slash = name.rfind('/');
        auto moved = engine::GameObject::Find(slash == std::string::npos ? name : name.substr(slash + 1));
        if (moved)
            t = &moved->transform();
    }
    if (!t)
        throw engine::Exception("solution script: no object '" + name + "' in the level");
    auto camera = engine::Camera::main();
    if (!camera)
        throw engine::Exception("solution script: no main camera");
    const engine::Vec3 world = t->position();
    const engine::Vec3 p =
        camera->WorldToScreenPoint({world.x - worldOffset.x, world.y - worldOffset.y, world.z});
    return {p.x, p.y};
}

// The index follows the order in which the level's Answer components are returned. An anchor of
// (0.5, 0.25) on a 1080 by 1920 screen gives the point (540, 480).
engine::Vec2 SolutionPlayer::AnswerPoint(int index) const {
    auto answers = level_->GetComponentsInChildren<VisualFlow::Answer>(true);
    if (index < 0 || static_cast<std::size_t>(index) >= answers.size())
        throw engine::Exception("solution script: the level has no answer " + std::to_string(index));
    auto* rect = dynamic_cast<engine::RectTransform*>(&answers[static_cast<std::size_t>(index)]->transform());
    if (!rect)
        throw engine::Exception("solution script: answer " + std::to_string(index) + " is no UI object");
    // Answer buttons sit on a full-screen canvas, placed by their anchor point.
    const engine::Vec2 anchor = rect->anchorMin();
    return {anchor.x * static_cast<float>(engine::Screen::width()),
            anchor.y * static_cast<float>(engine::Screen::height())};
}

// A default sample carries neither touch nor acceleration, so it uses up a frame without injecting
// anything.
void SolutionPlayer::Idle(int frames) {
    for (int i = 0; i < frames; ++i)
        frames_.push_back({});
}

// Needs at least one point. One leg of 12 frames makes 1 press, 12 moves, 10 held samples and 1
// release, 24 in all. A single point makes a press, the hold and a release.
void SolutionPlayer::Stroke(const std::vector<engine::Vec2>& points, int framesPerLeg) {
    frames_.push_back({true, points.front(), true});
    for (std::size_t leg = 1; leg < points.size(); ++leg) {
        // Starts at 1 because the leg's starting point is already queued, by the press or by the
        // leg before; the last step has t = 1 and lands exactly on the end point.
        for (int f = 1; f <= framesPerLeg; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(framesPerLeg);
            const engine::Vec2 a = points[leg - 1], b = points[leg];
            frames_.push_back({true, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, true});
        }
    }
    for (int i = 0; i < 10; ++i)  // held while the piece catches up
        frames_.push_back({true, points.back(), true});
    frames_.push_back({true, points.back(), false});
}

void SolutionPlayer::Expand(const Gesture& g) {
    // Rounded, since the float quotient may fall just short of the whole number and a plain cast
    // would lose a frame.
    const int framesPerSecond = static_cast<int>(std::lround(1.f / frameSeconds_));
    if (g.kind == "tap") {
        const auto p = ScreenPoint(g.target);
        frames_.push_back({true, p, true});
        frames_.push_back({true, p, false});
        Idle(10);
    } else if (g.kind == "hold") {
        const auto p = ScreenPoint(g.target);
        // 1.5 seconds at 60 frames a second give 90 + 1 = 91 held samples; the extra one makes the
        // span from first to last sample cover the full time.
        const int frames = static_cast<int>(std::ceil(g.seconds / frameSeconds_)) + 1;
        for (int i = 0; i < frames; ++i)
            frames_.push_back({true, p, true});
        frames_.push_back({true, p, false});
        Idle(10);
    } else if (g.kind == "swipe") {
        const auto p = ScreenPoint(g.target);
        // The reach is a share of the height for sideways swipes too. At a height of 1920 it is
        // 288 pixels, passed at 0, 96, 192 and 288 before the release. Screen y grows upwards, so
        // Up adds to it.
        const float reach = 0.15f * static_cast<float>(engine::Screen::height());
        engine::Vec2 d{0, 0};
        if (g.direction == "Up")
            d.y = reach;
        else if (g.direction == "Down")
            d.y = -reach;
        else if (g.direction == "Left")
            d.x = -reach;
        else
            d.x = reach;
        for (int i = 0; i <= 3; ++i)
            frames_.push_back({true, {p.x + d.x * i / 3.f, p.y + d.y * i / 3.f}, true});
        frames_.push_back({true, {p.x + d.x, p.y + d.y}, false});
        Idle(10);
    } else if (g.kind == "drag") {
        // Both ends are read before the press, so the stroke does not follow a goal that moves
        // while the drag is under way.
        Stroke({ScreenPoint(g.target), ScreenPoint(g.onto)}, 12);
        Idle(20);
    } else if (g.kind == "draw" || g.kind == "rub") {
        std::vector<engine::Vec2> points;
        // A drawing pen is drawn above the finger; rubbing works under it.
        const engine::Vec2 offset = g.kind == "draw" ? VisualFlow::Draw::PenOffset : engine::Vec2{};
        for (const auto& name : g.points)
            points.push_back(ScreenPoint(name, offset));
        Stroke(points, 10);
        Idle(20);
    } else if (g.kind == "scratch") {
        // This call throws when there is no main camera, so the camera fetched below needs no test
        // of its own.
        const auto c = ScreenPoint(g.target);
        // The rectangle's size in pixels, from the camera's scale at the object.
        auto camera = engine::Camera::main();
        // Projects the level root and a point one unit along x and y from it; the differences are
        // the pixels per world unit. At 100 pixels per unit, a width of 3 becomes 300 pixels.
        const engine::Vec3 unit = camera->WorldToScreenPoint(
            level_->transform().position() + engine::Vec3{1.f, 1.f, 0.f});
        const engine::Vec3 origin = camera->WorldToScreenPoint(level_->transform().position());
        const float sx = std::fabs(unit.x - origin.x), sy = std::fabs(unit.y - origin.y);
        const float w = g.size.x * sx, h = g.size.y * sy;
        std::vector<engine::Vec2> points;
        const int rows = 8;
        // Eight gaps make nine rows, so the top and bottom edges are both covered. Every other row
        // runs backwards, which makes the leg between two rows a straight vertical step. The 18
        // points give 17 legs, or 102 frames of movement.
        for (int r = 0; r <= rows; ++r) {
            const float y = c.y - h / 2 + h * static_cast<float>(r) / rows;
            const bool leftFirst = r % 2 == 0;
            points.push_back({leftFirst ? c.x - w / 2 : c.x + w / 2, y});
            points.push_back({leftFirst ? c.x + w / 2 : c.x - w / 2, y});
        }
        Stroke(points, 6);
        Idle(20);
    } else if (g.kind == "shake") {
        // The acceleration is set in one frame, left standing through an empty one and put back to
        // zero in the third.
        Sample shake;
        shake.setAcceleration = true;
        shake.acceleration = {0, 3, 0};
        frames_.push_back(shake);
        frames_.push_back({});
        Sample rest;
        rest.setAcceleration = true;
        rest.acceleration = {0, 0, 0};
        frames_.push_back(rest);
        Idle(10);
    } else if (g.kind == "answer") {
        const auto p = AnswerPoint(g.answer);
        frames_.push_back({true, p, true});
        frames_.push_back({true, p, false});
        Idle(20);
    } else if (g.kind == "wait") {
        // A wait of 0.5 seconds at 60 frames a second is 30 frames; a wait of 0 still takes one.
        Idle(std::max(1, static_cast<int>(std::lround(g.seconds * framesPerSecond))));
    }
}

}  // namespace Game
