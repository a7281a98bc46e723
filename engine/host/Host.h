#pragma once
// Hosts: what runs the engine's frames for the trickbox executable.
//
// Headless (tests, CI, --headless, or no display): each frame is one Step of the options' dt;
// nothing is drawn unless a picture is due (--screenshot, --screenshot-every), so logic runs
// cost what they did before drawing existed.
//
// Window (a display is announced and --headless is not given, or --window): a resizable portrait
// window of 540 x 960 logical pixels; the game area keeps 9:16 inside it (black bars), drawn at
// the window's real pixel density, and its pixel size is the engine's screen size. Frames take
// real time (capped at 0.1 s, so a stall does not jump ahead), presented with vsync. The mouse is
// finger 0 (down, move, up) for the touch library and the UI; touch-screen fingers are fingers
// 1 and up; S shakes the device (a burst of acceleration); Escape is the back key; focus and
// minimising reach the application's focus and pause; closing the window quits the normal way.
//
// Both draw the advert stand-ins' full-screen adverts as a panel with the advert's name, a
// countdown and a close button (the window's mouse presses it).
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/host/CommandLine.h"
#include "engine/host/Replay.h"

namespace engine {
class Engine;
}

namespace engine::host {

class Host {
  public:
    virtual ~Host() = default;
    // One frame: the host's input, Engine::Step, drawing and showing when due. False once the
    // host wants to stop (its window was closed; the engine has been told to quit).
    virtual bool Frame(Engine& engine) = 0;
    // After the last frame: writes the --screenshot picture when it was asked for the end.
    virtual void Finish(Engine& engine) = 0;
    virtual bool windowed() const = 0;
    // Finger 0 as a person would move it, for scripted play: headless straight into the touch
    // library, in the window as mouse events through the window's own event queue (so they take
    // the mouse's whole way). `screen` is in the game's screen pixels, origin bottom-left; call
    // it at most once a frame, before Frame.
    virtual void PushPointer(Vec2 screen, bool down) = 0;
    // A picture of the next frame, written to `path` (its folder made when missing).
    virtual void RequestPicture(const std::string& path) = 0;
    // Pictures asked for that could not be written.
    int pictureErrors() const { return pictureErrors_; }
    int picturesWritten() const { return picturesWritten_; }

    // Records the input of every later frame (Replay.h); the header gives the seed, clock and
    // options of the session.
    void StartRecording(Engine& engine, ReplaySession header) {
        recorder_ = std::make_unique<SessionRecorder>(engine, std::move(header));
    }
    const SessionRecorder* recorder() const { return recorder_.get(); }
    // Headless hosts only: every later frame is the next frame of the recording, until its last
    // (then Frame answers false).
    virtual bool PlaySession(ReplaySession session) = 0;
    const SessionPlayer* player() const { return player_.get(); }

  protected:
    int pictureErrors_ = 0;
    int picturesWritten_ = 0;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<SessionPlayer> player_;
};

// Whether the environment announces a display (DISPLAY or WAYLAND_DISPLAY).
bool DisplayAnnounced();

// The host the options ask for; a window that cannot open falls back to headless with one
// warning, unless --window forced it (then none, with `error` set). --replay is always headless.
std::unique_ptr<Host> MakeHost(const Options& options, Engine& engine, std::string* error);

}  // namespace engine::host
