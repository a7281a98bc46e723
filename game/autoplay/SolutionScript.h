#pragma once
// Solution scripts: a level's solving gestures by target object name, turned into touches (and
// device acceleration) injected frame by frame.
//
// A script is a JSON array of gestures; names are paths below the level's root object:
//   {"tap": "Star"}                          down and up on the object
//   {"hold": "Pump", "seconds": 1.5}         held on the object
//   {"swipe": "Rocket", "direction": "Up"}   a quick stroke from the object (Up/Down/Left/Right)
//   {"drag": "Key", "onto": "Lock"}          down on one object, carried to the other, lifted
//   {"draw": ["A", "B", "C"]}                one stroke through the objects (the finger held
//                                            below them, so that the pen above it passes them)
//   {"rub": ["A", "B"]}                      the same stroke, for rubbing a mask away
//   {"scratch": "Cover", "size": [w, h]}     a zigzag over the rectangle round the object
//   {"shake": true}                          the device shaken
//   {"answer": 2}                            the level's third answer button pressed
//   {"wait": 0.5}                            nothing for a while
// Positions are read when a gesture starts, so it follows objects that moved.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Game {

struct Gesture {
    std::string kind;                 // tap, hold, swipe, drag, draw, rub, scratch, shake, answer, wait
    std::string target;               // tap, hold, swipe, drag, scratch
    std::string onto;                 // drag
    std::vector<std::string> points;  // draw, rub
    std::string direction;            // swipe
    float seconds = 0.f;              // hold, wait
    engine::Vec2 size{};              // scratch
    int answer = -1;                  // answer
    bool operator==(const Gesture&) const = default;
};

// Reads a script; throws std::invalid_argument naming the gesture at fault.
std::vector<Gesture> ParseSolutionScript(std::string_view json, std::string_view source);

// Plays a script on a level: call Advance once before each frame; it injects that frame's input.
class SolutionPlayer {
  public:
    SolutionPlayer(engine::Ref<engine::GameObject> level, std::vector<Gesture> gestures,
                   float frameSeconds);
    // Injects this frame's input; false once every gesture has been played.
    bool Advance();
    bool Done() const { return next_ >= gestures_.size() && frames_.empty(); }
    // True while the frames of a started gesture remain to be injected.
    bool GestureUnderWay() const { return !frames_.empty(); }
    // Where the finger's samples go; none (the default): straight into the touch library.
    void SetPointerSink(std::function<void(engine::Vec2, bool)> sink) { sink_ = std::move(sink); }

  private:
    struct Sample {
        bool touch = false;
        engine::Vec2 position{};
        bool down = false;
        bool setAcceleration = false;
        engine::Vec3 acceleration{};
    };
    void Expand(const Gesture& gesture);
    // The object's screen position; `worldOffset` is taken off its world position first.
    engine::Vec2 ScreenPoint(const std::string& name, engine::Vec2 worldOffset = {}) const;
    engine::Vec2 AnswerPoint(int index) const;
    void Stroke(const std::vector<engine::Vec2>& points, int framesPerLeg);
    void Idle(int frames);

    engine::Ref<engine::GameObject> level_;
    std::vector<Gesture> gestures_;
    float frameSeconds_;
    std::size_t next_ = 0;
    std::deque<Sample> frames_;
    std::function<void(engine::Vec2, bool)> sink_;
};

}  // namespace Game
