#pragma once
// The first world of the map played through by its levels' solution scripts, for a headless run
// that shows what a player sees: each level is photographed once it has settled on the screen,
// then solved by its script; the win screen follows (a rating dialog on the way is closed with
// its "later" button), and the next level of the world is started the way the map's play dialog
// starts one ("playlv"). The play-through ends after the world's last win screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Game {

class SolutionPlayer;

class WorldPlayThrough {
  public:
    // `picture` asks the host for a picture of the next frame, written to the path given.
    using PictureSink = std::function<void(const std::string& path)>;
    using PointerSink = std::function<void(engine::Vec2 screen, bool down)>;

    WorldPlayThrough(std::string pictureDir, PictureSink picture, PointerSink pointer,
                     float frameSeconds = 1.f / 60.f);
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

  private:
    enum class Step { WaitGame, WaitLevel, Picture, Solve, WaitWin, Done };

    void Fail(const std::string& why);
    void OnLevelComplete() { ++completions_; }
    void StartLevel(std::size_t index);

    std::string pictureDir_;
    PictureSink picture_;
    PointerSink pointer_;
    float frameSeconds_;
    Step step_ = Step::WaitGame;
    int waited_ = 0;
    std::vector<std::int32_t> orders_;  // the world's level orders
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
