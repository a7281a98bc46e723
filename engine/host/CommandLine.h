#pragma once
// The trickbox executable's options.
#include <optional>
#include <string>
#include <vector>

namespace engine::host {

struct Options {
    bool help = false;
    bool headless = false;  // forced headless; otherwise a window when a display is there
    int frames = -1;        // -1: the host's default (headless: a fixed run; window: until closed)
    float dt = 1.f / 60.f;
    std::string dataDir;  // empty: $XDG_DATA_HOME/trickbox
    bool debug = false;
    bool demo = false;     // play the framework's demonstration instead of the game
    std::string settings;  // the outside-service settings file; empty: the content's own
    std::string content;   // the content folder; empty: found beside the executable
    std::string level;     // a level template address to play alone; empty: the whole game
    bool checkContent = false;  // check the content and report what is broken; play nothing
    std::string record;  // --record FILE: keep the session's input there (and its end state beside)
    std::string replay;  // --replay FILE: play a recorded session headless and compare the end
    // --record-start MS: the recorded wall-clock start (Unix milliseconds); none: the time now.
    std::optional<long long> recordStart;
    std::optional<unsigned long long> seed;
    bool window = false;             // a window even where no display is announced
    std::string screenshot;          // --screenshot PATH: a picture of frame screenshotAt
    int screenshotAt = -1;           // 0-based frame; -1 with a path: the last frame stepped
    int screenshotEvery = 0;         // --screenshot-every N DIR: frames 0, N, 2N, ...
    std::string screenshotDir;
    // --goto STOP: the game played by pointer presses (buttons, level 1's solution) to one of
    // ScreenTourStops(), then held there; empty: no tour.
    std::string tourStop;
    // --play-world: the map's first world played by the levels' solution scripts, one picture
    // a level in the data folder's screenshots/.
    bool playWorld = false;
    // --play-all: the same through every world of the map, to the screen after the game's last
    // level (playWorld is set with it).
    bool playAll = false;
};

// The stops of --goto, in the order the tour passes them.
const std::vector<std::string>& ScreenTourStops();

struct ParseResult {
    Options options;
    std::string error;  // non-empty: a usage error (exit code 2)
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace engine::host
