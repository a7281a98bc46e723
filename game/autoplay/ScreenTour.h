#pragma once
// A scripted walk through the game's screens by pointer presses only, as a player would make
// it: the gameplay screen of level 1, its settings (opened and closed), level 1 solved by its
// solution script, the win screen, the next button, the map's play dialog (refused), the map,
// level 2 offered by a tap on its map button and started, level 2 solved, and through its win
// screen back to the map, which offers level 3. Three side stops branch off that walk: the hint
// dialog (a rewarded video for brains, then the hint button), the skip button's rewarded video,
// and the rating dialog of the settings' rate button. Each press lands in the middle of its
// button, and the tour fails when something else lies on top there. The tour stops at a named
// stop (see engine::host::ScreenTourStops) and holds there, so a run can take a picture of that
// screen or check that the game got there.
//
// The presses go through a pointer sink: headless into the touch library, in a window as mouse
// events through the window's queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace Game {

class SolutionPlayer;

class ScreenTour {
  public:
    using PointerSink = std::function<void(engine::Vec2 screen, bool down)>;

    // `stop`: one of the host's tour stops; frameSeconds: the length of a frame the solution
    // script counts with.
    ScreenTour(std::string stop, PointerSink sink, float frameSeconds = 1.f / 60.f);
    ~ScreenTour();

    // Before each frame: this frame's press, if any, and the next step once its wait is over.
    void BeforeFrame();

    bool Reached() const { return reached_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // The stops passed so far with the frame each was reached at ("gameplay@571 settings@610").
    const std::string& Trail() const { return trail_; }

    // Frames to wait for a screen before the tour counts as stuck.
    static constexpr int kStepLimit = 1200;

  private:
    enum class Step {
        WaitGameplay,
        WaitVideoReady,   // side stops: a rewarded video can be shown
        WaitBrains,       // the video has paid enough brains for a hint
        WaitHint,
        WaitSkipAdvert,
        WaitSettings,
        WaitRate,
        WaitSettingsClosed,
        Solve,
        WaitWin,
        WaitPlayDialog,
        WaitMap,
        WaitLevel2Dialog,
        WaitLevel2,
        Solve2,
        WaitWin2,
        WaitBack,
        Done,
    };

    bool Ready();                     // the current step's wait is over
    void Act();                       // the current step's action, then the next step
    void Pass(const std::string& stop);
    void Tap(const engine::Ref<engine::Button>& button, const char* what);
    void Fail(const std::string& why);
    void Press(engine::Vec2 at, bool down);
    void StartSolving(Step after);

    std::string stop_;
    PointerSink sink_;
    float frameSeconds_;
    Step step_ = Step::WaitGameplay;
    int waited_ = 0;       // frames spent on the current step
    int settle_ = 0;       // frames still to wait before the step counts as ready
    std::optional<engine::Vec2> release_;  // a tap's release, due next frame
    std::unique_ptr<SolutionPlayer> solver_;
    Step afterSolving_ = Step::Done;
    bool reached_ = false;
    std::string error_;
    std::string trail_;
};

}  // namespace Game
