#pragma once
// The first world of the map played through by its levels' solution scripts, for a headless run
// that shows what a player sees: each level is photographed once it has settled on the screen,
// then solved by its script; the win screen follows (a rating dialog on the way is closed with
// its "later" button, a full-screen advert is waited out), and the next level of the world is
// reached as a player reaches it: the win screen's next button, then the yes button of the map's
// play dialog. Every input is a pointer press (or, for a shake, the device's acceleration), each
// checked to land on its button, so a recording of the run replays. It starts on the level the
// game opens on, which must be the world's first (a fresh data folder), and ends after the
// world's last win screen.
//
// Played through the whole game, it goes on from world to world the same way, checking on each
// visit of the map that its dialog offers the level due and that the map shows that level's
// world; it photographs the map when it first shows each world, and, after the game's last
// level, the win screen and the map that follows it, whose dialog is then closed by its "no"
// button. It ends once the map stands free of dialogs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace Game {

class SolutionPlayer;

class WorldPlayThrough {
  public:
    // `picture` asks the host for a picture of the next frame, written to the path given.
    using PictureSink = std::function<void(const std::string& path)>;
    using PointerSink = std::function<void(engine::Vec2 screen, bool down)>;

    enum class Scope { FirstWorld, WholeGame };

    WorldPlayThrough(std::string pictureDir, PictureSink picture, PointerSink pointer,
                     float frameSeconds = 1.f / 60.f, Scope scope = Scope::FirstWorld);
    ~WorldPlayThrough();

    // Before each frame: the next step once the current one's wait is over.
    void BeforeFrame();

    bool Finished() const { return finished_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // The pictures asked for, in order, and the levels solved.
    const std::vector<std::string>& Pictures() const { return pictures_; }
    int LevelsSolved() const { return solved_; }

    // Frames to wait for a level or a win screen before the play-through counts as stuck.
    static constexpr int kStepLimit = 1800;
    // Frames a level stands on the screen before its picture (the gameplay screen fades out).
    static constexpr int kSettleFrames = 60;
    // Frames a dialog gets to come in before its button is pressed.
    static constexpr int kDialogFrames = 40;

  private:
    enum class Step {
        WaitGame,
        WaitLevel,
        Picture,
        Solve,
        WaitWin,
        WaitPlayDialog,
        WaitEndMap,
        WaitEndMapClosed,
        Done
    };

    void Fail(const std::string& why);
    void OnLevelComplete() { ++completions_; }
    void Next(Step step);
    // Counts the frames a screen has been ready; true once it has stood `frames` frames. Fails
    // the play-through when it has not come within the step limit.
    bool Settled(bool ready, int frames, const char* what);
    void Press(engine::Vec2 at, bool down);
    // Presses the middle of `button` (released the next frame); false (and failed) when the
    // press would not land on it.
    bool Tap(const engine::Ref<engine::Button>& button, const char* what);
    // Asks for a picture of the next frame under the data folder's picture directory.
    void Picture(const std::string& name);
    // False (and failed) unless the map's play dialog offers level `order` and the map shows
    // that level's world.
    bool MapOffers(std::int32_t order, std::int32_t world);

    std::string pictureDir_;
    PictureSink picture_;
    PointerSink pointer_;
    float frameSeconds_;
    Scope scope_;
    Step step_ = Step::WaitGame;
    int waited_ = 0;   // frames spent on the current step
    int settled_ = 0;  // frames the awaited screen has stood ready
    std::vector<std::int32_t> orders_;  // the level orders to play
    std::vector<std::int32_t> worlds_;  // the world order of each of orders_
    std::int32_t mapPictured_ = -1;     // the last world whose map was photographed
    bool pictureTaken_ = false;         // the current step's picture was asked for
    std::size_t index_ = 0;             // the level of orders_ being played
    std::unique_ptr<SolutionPlayer> solver_;
    int completions_ = 0;
    bool listening_ = false;
    bool releaseDue_ = false;
    engine::Vec2 releaseAt_{};
    bool finished_ = false;
    int solved_ = 0;
    std::string error_;
    std::vector<std::string> pictures_;
};

}  // namespace Game
