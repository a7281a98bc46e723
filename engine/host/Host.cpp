/*
 * Runs the engine's frames, either headless with a fixed or replayed step, or in an SDL window
 * with measured time. MakeHost chooses between the two from the options and the display. In both,
 * drawing hangs on the engine's Render phase and so happens inside engine.Step, while PicturePlan
 * tells which frames are also written as PNG files. The window host queues SDL pointer events
 * before the step, and its Input phase handler passes them to the touch library. An advert overlay
 * is drawn over the game and, in the window, takes presses first.
 */
#include "engine/host/Host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/content/ContentLoaders.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/render/FrameRenderer.h"
#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AppOpenAdService.h"

namespace engine::host {

namespace {

constexpr int kLogicalWidth = 540;
constexpr int kLogicalHeight = 960;
// The longest step the window host gives the engine: after a stall of 2 s the game advances 0.1 s
// instead of jumping.
constexpr float kMaxFrameSeconds = 0.1f;

// What the advert stand-ins show full screen now, for the overlay panel.
struct AdvertPanel {
    std::string name;
    double remaining = 0.0;
    std::string detail;  // the advert unit, in small print
};

// The mediation overlay wins over an app-open advert. It reports its own remaining time; for the
// app-open one the caller keeps appOpenSince, the time it was first seen here, with a negative
// value for none. With showSeconds 5, first seen at 10.0 and asked at 12.5, the panel says 2.5 s
// remain.
std::optional<AdvertPanel> CurrentAdvert(double& appOpenSince) {
    auto mediation = std::dynamic_pointer_cast<sdk::DesktopAdMediation>(
        sdk::AdMediationService::SharedInstance());
    if (mediation) {
        if (auto o = mediation->overlay()) {
            return AdvertPanel{o->kind == sdk::DesktopAdMediation::OverlayKind::Interstitial
                                   ? "Interstitial advert"
                                   : "Rewarded video",
                               o->remainingSeconds, {}};
        }
    }
    auto& appOpen = sdk::AppOpenAdService::Instance();
    if (auto ad = appOpen.overlay()) {
        const double now = Time::realtimeSinceStartup();
        if (appOpenSince < 0.0)
            appOpenSince = now;
        return AdvertPanel{"App-open advert",
                           std::max(0.0, appOpen.settings().showSeconds - (now - appOpenSince)),
                           ad->unitId()};
    }
    // Forgets the start time, so that the next app-open advert counts down from its own beginning.
    appOpenSince = -1.0;
    return std::nullopt;
}

struct PanelLayout {
    float x, y, w, h;  // the close button, in game-area pixels from the top-left
};

// Drawing and hit testing both take the button from here, so they agree at every size. For a 540 x
// 960 area it is 183.6 x 67.2 at (178.2, 691.2).
PanelLayout CloseButton(render::PixelRect vp) {
    const float w = static_cast<float>(vp.w) * 0.34f;
    const float h = static_cast<float>(vp.h) * 0.07f;
    return {(static_cast<float>(vp.w) - w) * 0.5f, static_cast<float>(vp.h) * 0.72f, w, h};
}

void DrawAdvertPanel(render::FrameRenderer& fr, render::PixelRect vp, const AdvertPanel& ad) {
    const float W = static_cast<float>(vp.w), H = static_cast<float>(vp.h);
    // Text sizes are written for an area 960 pixels high and scale with it: the 40 of the name
    // becomes 80 at 1920.
    const float unit = H / 960.f;
    fr.FillRect(0.f, 0.f, W, H, 0.06f, 0.07f, 0.12f, 0.96f);
    fr.FillRect(W * 0.08f, H * 0.25f, W * 0.84f, H * 0.4f, 0.18f, 0.22f, 0.36f, 1.f);
    fr.DrawText("ADVERT", 0.f, H * 0.28f, W, H * 0.06f, 30.f * unit, 0.7f, 0.8f, 1.f, 1.f, true);
    fr.DrawText(ad.name, W * 0.1f, H * 0.36f, W * 0.8f, H * 0.1f, 40.f * unit, 1.f, 1.f, 1.f, 1.f,
                true);
    if (!ad.detail.empty())
        fr.DrawText(ad.detail, W * 0.1f, H * 0.44f, W * 0.8f, H * 0.05f, 18.f * unit, 0.75f, 0.8f,
                    0.9f, 1.f, false);
    // Rounded up, so 2.1 s left reads as 3 and 0 shows just when no time remains.
    fr.DrawText(fmt::format("Closes in {} s", static_cast<int>(std::ceil(ad.remaining))), 0.f,
                H * 0.5f, W, H * 0.08f, 32.f * unit, 0.9f, 0.9f, 0.9f, 1.f, false);
    const PanelLayout b = CloseButton(vp);
    fr.FillRect(b.x, b.y, b.w, b.h, 0.95f, 0.35f, 0.3f, 1.f);
    fr.DrawText("Close", b.x, b.y, b.w, b.h, 34.f * unit, 1.f, 1.f, 1.f, 1.f, true);
}

// Pictures due: --screenshot at a frame (or at the end), --screenshot-every N.
class PicturePlan {
  public:
    explicit PicturePlan(const Options& o)
        : path_(o.screenshot), at_(o.screenshotAt), every_(o.screenshotEvery), dir_(o.screenshotDir) {}
    bool any() const { return !path_.empty() || every_ > 0; }
    void Request(const std::string& path) { requested_.push_back(path); }
    // The files to write for a 0-based frame; the requested ones are due once.
    std::vector<std::string> Due(std::int64_t frame) {
        std::vector<std::string> out;
        // The swap empties the requests as it hands them over, which is what makes them due once.
        out.swap(requested_);
        if (!path_.empty() && at_ >= 0 && frame == at_)
            out.push_back(path_);
        // Testing every_ first also keeps the remainder from dividing by zero. With 30, frames 0,
        // 30 and 60 are due, the second as frame_000030.png.
        if (every_ > 0 && frame % every_ == 0)
            out.push_back((std::filesystem::path(dir_) / fmt::format("frame_{:06}.png", frame)).string());
        return out;
    }
    // A path without a frame number cannot be matched in Due, since the last frame is not known
    // until the run ends; the hosts' Finish handles it.
    bool atEnd() const { return !path_.empty() && at_ < 0; }
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

  private:
    std::string path_;
    int at_;
    int every_;
    std::string dir_;
    std::vector<std::string> requested_;
};

// Creates the missing parent folders first. Their error code is not looked at: the result is that
// of WritePng alone.
bool WritePicture(const std::string& path, int w, int h, const std::uint8_t* px, int pitch) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    return render::WritePng(path, w, h, px, pitch);
}

// --- headless -------------------------------------------------------------------------------

class HeadlessHost : public Host {
  public:
    HeadlessHost(const Options& o, Engine& engine) : plan_(o), dt_(o.dt), engine_(engine) {
        // Without pictures planned no Render handler is added, so a plain headless run spends
        // nothing on drawing.
        if (plan_.any())
            DrawWhenDue();
    }
    ~HeadlessHost() override {
        // The handler captures this, so it must leave the engine before the host goes. A null
        // Engine::Current() means there is no engine left to remove it from.
        if (token_ != 0 && Engine::Current() != nullptr)
            Engine::Current()->RemovePhaseHandler(FramePhase::Render, token_);
        // Taken down in reverse order of making: the frame renderer uses the SDL renderer, which
        // in turn draws into the surface.
        renderer_.reset();
        if (sdlRenderer_ != nullptr)
            SDL_DestroyRenderer(sdlRenderer_);
        if (surface_ != nullptr)
            SDL_FreeSurface(surface_);
    }

    bool Frame(Engine& engine) override {
        // During a replay the step length comes from Apply instead of dt_, and the end of the
        // session ends the run. This branch returns before the recorder is reached, so a replay is
        // not recorded again.
        if (player_) {
            if (player_->done())
                return false;
            engine.Step(player_->Apply(engine));
            return true;
        }
        if (recorder_)
            recorder_->BeforeStep();
        engine.Step(dt_);
        // The recorder gets the same dt as the engine, on the far side of the step from
        // BeforeStep. Keep the three calls in this order.
        if (recorder_)
            recorder_->Stepped(dt_);
        return true;
    }
    // Takes over the session; from the next Frame on, the steps come from it.
    bool PlaySession(ReplaySession session) override {
        player_ = std::make_unique<SessionPlayer>(std::move(session));
        return true;
    }
    void Finish(Engine&) override {
        // Draws afresh outside the engine's step, so the picture shows the state the last step
        // left behind.
        if (plan_.atEnd())
            Draw({plan_.path()});
    }
    bool windowed() const override { return false; }
    void PushPointer(Vec2 screen, bool down) override { Touch::Inject(0, screen, down); }
    void RequestPicture(const std::string& path) override {
        plan_.Request(path);
        // A token of 0 means no handler yet. The first request adds it, and the test keeps a later
        // one from adding a second, which would find the requests already taken.
        if (token_ == 0)
            DrawWhenDue();
    }

  private:
    // Draws in the frame's render step when a picture is due; nothing is drawn otherwise.
    void DrawWhenDue() {
        token_ = engine_.AddPhaseHandler(FramePhase::Render, [this] {
            // The count of steps is one more than the 0-based number of the frame that PicturePlan
            // works with.
            const auto files = plan_.Due(engine_.framesStepped() - 1);
            if (!files.empty())
                Draw(files);
        });
    }

    void Draw(const std::vector<std::string>& files) {
        const int w = std::max(Screen::width(), 1), h = std::max(Screen::height(), 1);
        // The surface and both renderers are kept between pictures and rebuilt when the screen
        // size changes.
        if (surface_ == nullptr || surface_->w != w || surface_->h != h) {
            renderer_.reset();
            if (sdlRenderer_ != nullptr)
                SDL_DestroyRenderer(sdlRenderer_);
            if (surface_ != nullptr)
                SDL_FreeSurface(surface_);
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            sdlRenderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
            if (sdlRenderer_ == nullptr) {
                Log::Error(std::string("Cannot draw headless: ") + SDL_GetError());
                // One failure loses every file asked for in this call, so each counts as an error.
                pictureErrors_ += static_cast<int>(files.size());
                return;
            }
            renderer_ = std::make_unique<render::FrameRenderer>(sdlRenderer_);
            renderer_->SetOverlay([this](render::FrameRenderer& fr, render::PixelRect vp) {
                if (auto ad = CurrentAdvert(appOpenSince_))
                    DrawAdvertPanel(fr, vp, *ad);
            });
        }
        renderer_->DrawFrame({0, 0, w, h});
        // SDL may hold drawing commands back in a batch; without the flush the surface's pixels
        // could miss some of them.
        SDL_RenderFlush(sdlRenderer_);
        for (const auto& f : files) {
            if (WritePicture(f, w, h, static_cast<const std::uint8_t*>(surface_->pixels), surface_->pitch))
                ++picturesWritten_;
            else
                ++pictureErrors_;
        }
    }

    PicturePlan plan_;
    float dt_;
    Engine& engine_;
    EventToken token_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<render::FrameRenderer> renderer_;
    double appOpenSince_ = -1.0;
};

// --- window ---------------------------------------------------------------------------------

class WindowHost : public Host {
  public:
    WindowHost(const Options& o, Engine& engine) : plan_(o), engine_(engine) {}

    // Returns false with *error set at the first step that fails. What was opened by then stays in
    // the members, and the destructor releases it by testing each one.
    bool Open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        // SDL reads this hint when a texture is created, so it has to be set before any art is
        // loaded.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Stops SDL from making mouse events out of touches; otherwise one finger would arrive
        // both as a touch and as the mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        window_ = SDL_CreateWindow("Trickbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kLogicalWidth, kLogicalHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kLogicalWidth / 3, kLogicalHeight / 3);
        sdl_ = SDL_CreateRenderer(window_, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                      SDL_RENDERER_TARGETTEXTURE);
        // Where no accelerated renderer can be had, the software one serves. It is asked for
        // without vsync, so the delay in Frame sets its pace.
        if (sdl_ == nullptr)
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (sdl_ == nullptr) {
            *error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        renderer_ = std::make_unique<render::FrameRenderer>(sdl_);
        renderer_->SetOverlay([this](render::FrameRenderer& fr, render::PixelRect vp) {
            if (auto ad = CurrentAdvert(appOpenSince_))
                DrawAdvertPanel(fr, vp, *ad);
        });
        // Added after the window and renderer exist, as both handlers rely on them. They run
        // inside engine.Step, not when SDL events arrive.
        renderToken_ = engine_.AddPhaseHandler(FramePhase::Render, [this] { Draw(); });
        inputToken_ = engine_.AddPhaseHandler(FramePhase::Input, [this] { DeliverPointers(); });
        // Sets viewport_, which the art scale below needs: an area 1440 pixels high gives 1.5.
        // Later calls from Frame follow a resize but leave that scale alone.
        Layout();
        // Vector art loaded from now on is rasterized for the window's pixels.
        content::SetVectorArtScale(
            std::clamp(static_cast<float>(viewport_.h) / static_cast<float>(kLogicalHeight), 0.5f, 4.f));
        // Started last, so the time spent opening the window does not count into the first frame.
        last_ = SDL_GetPerformanceCounter();
        return true;
    }

    ~WindowHost() override {
        // As in the headless host, the handlers capture this and are taken out only while an
        // engine is there. A token of 0 means Open did not get that far.
        if (Engine::Current() != nullptr) {
            if (renderToken_ != 0)
                Engine::Current()->RemovePhaseHandler(FramePhase::Render, renderToken_);
            if (inputToken_ != 0)
                Engine::Current()->RemovePhaseHandler(FramePhase::Input, inputToken_);
        }
        renderer_.reset();
        if (sdl_ != nullptr)
            SDL_DestroyRenderer(sdl_);
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        if (videoStarted_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool windowed() const override { return true; }
    void RequestPicture(const std::string& path) override { plan_.Request(path); }

    // Recorded sessions play only in the headless host; MakeHost picks that one whenever a replay
    // is asked for.
    bool PlaySession(ReplaySession) override { return false; }

    // Sends the press through SDL's queue, so it takes the same way as a real mouse, adverts and
    // recording included. The sums undo ToScreen: at a pixel scale of 2 with the area 1920 high
    // and no margins, (200, 1820) becomes window point (100, 50).
    void PushPointer(Vec2 screen, bool down) override {
        // Screen pixels (origin bottom-left) back to window points.
        const float x = (screen.x + static_cast<float>(viewport_.x)) / pixelScale_;
        const float y =
            (static_cast<float>(viewport_.h) - screen.y + static_cast<float>(viewport_.y)) / pixelScale_;
        SDL_Event e{};
        // Callers say whether the pointer is down, while SDL wants changes. Down, down, up, up
        // gives a button press, a motion, a release and then nothing.
        if (down && !pushedDown_) {
            e.type = SDL_MOUSEBUTTONDOWN;
        } else if (down) {
            e.type = SDL_MOUSEMOTION;
        } else if (pushedDown_) {
            e.type = SDL_MOUSEBUTTONUP;
        } else {
            return;
        }
        if (e.type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_);
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = static_cast<Sint32>(std::lround(x));
            e.motion.y = static_cast<Sint32>(std::lround(y));
        } else {
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(std::lround(x));
            e.button.y = static_cast<Sint32>(std::lround(y));
        }
        pushedDown_ = down;
        if (SDL_PushEvent(&e) < 0)
            Log::Error(std::string("Cannot queue a mouse event: ") + SDL_GetError());
    }

    bool Frame(Engine& engine) override {
        if (closed_)
            return false;
        PollEvents(engine);
        if (closed_) {
            engine.Quit();
            return false;
        }
        // After the events and before the step, so the game sees a new window size in the same
        // frame.
        Layout();
        // Shaking: a few frames of strong, alternating acceleration, then rest.
        if (shakeFrames_ > 0) {
            // The S key sets 12. The count drops first, so eleven frames alternate from -3 to 3
            // and back, and the twelfth restores the resting value.
            --shakeFrames_;
            Input::SetAcceleration(shakeFrames_ == 0 ? Input::kRestingAcceleration
                                                     : Vec3{(shakeFrames_ % 2 == 0) ? 3.f : -3.f, 0.f, -1.f});
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last_) /
                                      static_cast<double>(SDL_GetPerformanceFrequency()));
        last_ = now;
        // Two readings of the counter can be equal; a usual frame length then stands in for zero.
        if (!(dt > 0.f))
            dt = 1.f / 60.f;
        dt = std::min(dt, kMaxFrameSeconds);
        if (recorder_)
            recorder_->BeforeStep();
        engine.Step(dt);
        // The recorder gets dt after the limits above, the very value the engine stepped by.
        if (recorder_)
            recorder_->Stepped(dt);
        Present();
        // Without vsync (a virtual display), keep to the target frame rate.
        const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        const double budget = 1.0 / fps;
        // A frame that used less than half its budget was not held up by vsync. At 60 frames a
        // second, 3 ms spent out of 16.7 leads to a delay of 13 ms. When the present has already
        // waited, no delay is added.
        if (spent < budget * 0.5)
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        return true;
    }

    void Finish(Engine&) override {
        if (plan_.atEnd() && lastFrameDrawn_)
            Save({plan_.path()});
    }

  private:
    // A pointer state waiting for the Input phase. Finger 0 is the mouse, touches count from 1,
    // and pos is in the game's screen pixels.
    struct Sample {
        int finger;
        Vec2 pos;
        bool down;
    };

    void Layout() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        // Renderer pixels per window point, not 1 on high-density displays: 1080 pixels over 540
        // points give 2. Mouse events come in points, the viewport is in pixels.
        pixelScale_ = winW > 0 ? static_cast<float>(w) / static_cast<float>(winW) : 1.f;
        // Fits the largest 9:16 area and centres it. An output of 1000 x 900 gives 506 x 900 with
        // 247 pixels to its left; 540 x 1200 gives 540 x 960 with 120 above.
        int gh = std::min(h, w * 16 / 9);
        int gw = gh * 9 / 16;
        // Keeps the area at least one pixel each way when the output is tiny or empty.
        gw = std::max(gw, 1), gh = std::max(gh, 1);
        viewport_ = {(w - gw) / 2, (h - gh) / 2, gw, gh};
        if (Screen::width() != gw || Screen::height() != gh)
            Screen::SetSize(gw, gh);
    }

    // Window points to the game's screen pixels (origin bottom-left); none outside the area.
    Vec2 ToScreen(float wx, float wy) const {
        // A point in the margins is not clamped: with the area starting at 247 and a scale of 1,
        // window x 100 gives -147.
        const float px = wx * pixelScale_ - static_cast<float>(viewport_.x);
        const float py = wy * pixelScale_ - static_cast<float>(viewport_.y);
        return {px, static_cast<float>(viewport_.h) - py};
    }

    // SDL's finger ids can be any number, so each finger gets the lowest free index from 1 until
    // it lifts. With 1 and 2 in use and 1 lifted, the next new finger becomes 1.
    int FingerIndex(SDL_FingerID id) {
        auto it = fingers_.find(id);
        if (it != fingers_.end())
            return it->second;
        int index = 1;
        for (;; ++index) {
            bool used = false;
            for (const auto& [k, v] : fingers_)
                used = used || v == index;
            if (!used)
                break;
        }
        fingers_[id] = index;
        return index;
    }

    void Queue(int finger, Vec2 pos, bool down) {
        samples_.push_back({finger, pos, down});
    }

    bool AdvertClick(Vec2 screen) {
        auto mediation = std::dynamic_pointer_cast<sdk::DesktopAdMediation>(
            sdk::AdMediationService::SharedInstance());
        auto& appOpen = sdk::AppOpenAdService::Instance();
        // The same precedence as in CurrentAdvert, so the press goes to the advert whose panel is
        // showing.
        const bool mediationUp = mediation && mediation->overlay().has_value();
        const bool appOpenUp = appOpen.overlay() != nullptr;
        if (!mediationUp && !appOpenUp)
            return false;
        const PanelLayout b = CloseButton(viewport_);
        // The button is laid out from the top, screen positions from the bottom, hence the flip.
        const float x = screen.x, y = static_cast<float>(viewport_.h) - screen.y;
        const bool onClose = x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h;
        if (mediationUp) {
            Note(onClose ? ReplayEvent::Kind::AdvertClose : ReplayEvent::Kind::AdvertClick);
            if (onClose)
                mediation->CloseOverlay();
            else
                mediation->ClickOverlay();
        } else if (onClose) {
            Note(ReplayEvent::Kind::AppOpenClose);
            appOpen.CloseOverlay();
        }
        return true;  // the advert covers the game: the press goes no further
    }

    // Stores outside events with the session. Without a recorder it does nothing, so callers need
    // not ask.
    void Note(ReplayEvent::Kind kind, bool on = false) {
        if (!recorder_)
            return;
        ReplayEvent e;
        e.kind = kind;
        e.on = on;
        recorder_->Note(e);
    }
    void Focus(Engine& engine, bool on) {
        Note(ReplayEvent::Kind::Focus, on);
        engine.SetFocus(on);
    }
    void Pause(Engine& engine, bool on) {
        Note(ReplayEvent::Kind::Pause, on);
        engine.SetPause(on);
    }

    // Drains the whole queue before the step. Pointer events only become samples here; the game
    // gets them in DeliverPointers. A close request sets closed_, and Frame acts on it once the
    // queue is empty.
    void PollEvents(Engine& engine) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            switch (e.type) {
                case SDL_QUIT:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: Focus(engine, true); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: Focus(engine, false); break;
                        case SDL_WINDOWEVENT_MINIMIZED: Pause(engine, true); break;
                        case SDL_WINDOWEVENT_RESTORED: Pause(engine, false); break;
                        default: break;
                    }
                    break;
                case SDL_KEYDOWN:
                    // A held key sends repeats; skipping them makes one press of one key.
                    if (e.key.repeat != 0)
                        break;
                    if (e.key.keysym.sym == SDLK_ESCAPE)
                        Input::PressKey(KeyCode::Escape);
                    else if (e.key.keysym.sym == SDLK_s)
                        shakeFrames_ = 12;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                        break;
                    if (AdvertClick(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))))
                        break;
                    // Set only for presses no advert took. The motion and release cases test it,
                    // so the rest of a click on an advert does not reach the game.
                    mouseDown_ = true;
                    Queue(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), true);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                        break;
                    Queue(0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), true);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                        break;
                    mouseDown_ = false;
                    Queue(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), false);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int winW = 0, winH = 0;
                    SDL_GetWindowSize(window_, &winW, &winH);
                    // SDL gives touch positions as fractions of the window, so they are scaled to
                    // window points before ToScreen.
                    const Vec2 p = ToScreen(e.tfinger.x * static_cast<float>(winW),
                                            e.tfinger.y * static_cast<float>(winH));
                    if (e.type == SDL_FINGERDOWN && AdvertClick(p))
                        break;
                    const int index = FingerIndex(e.tfinger.fingerId);
                    Queue(index, p, e.type != SDL_FINGERUP);
                    if (e.type == SDL_FINGERUP)
                        fingers_.erase(e.tfinger.fingerId);
                    break;
                }
                default:
                    break;
            }
        }
    }

    // Input phase: one sample per finger a frame to the touch library and the UI; a press and
    // a release seen in the same frame are spread over two frames, so quick clicks count.
    void DeliverPointers() {
        std::vector<int> seen;
        std::deque<Sample> later;
        while (!samples_.empty()) {
            Sample s = samples_.front();
            samples_.pop_front();
            // One sample a finger is passed on; further ones wait. For a press and release in one
            // frame, the press goes out now and the release in the next frame.
            if (std::find(seen.begin(), seen.end(), s.finger) != seen.end()) {
                // A move after a move of the same frame replaces nothing; keep order for ups.
                later.push_back(s);
                continue;
            }
            const bool wasDown = down_.count(s.finger) != 0;
            // A lift of a finger the touch library was not told about has nothing to end.
            if (!s.down && !wasDown)
                continue;
            if (s.down && wasDown && !later.empty())
                continue;
            seen.push_back(s.finger);
            // The touch library passes fingers on to the UI pointers itself.
            Touch::Inject(s.finger, s.pos, s.down);
            if (s.down)
                down_[s.finger] = s.pos;
            else
                down_.erase(s.finger);
        }
        // Keep only what must wait: the latest move of a finger, and its lift.
        for (const Sample& s : later) {
            // Moves of one finger in a row collapse to the last: move a, move b, lift becomes move
            // b, lift. A lift is never overwritten, nor is a press merged into the lift before it,
            // so separate taps stay separate.
            if (!s.down || samples_.empty() || samples_.back().finger != s.finger || !samples_.back().down)
                samples_.push_back(s);
            else
                samples_.back() = s;
        }
        // Fingers held still still touch the screen.
        for (const auto& [finger, pos] : down_) {
            // Repeats the last position for fingers that had no sample this frame.
            if (std::find(seen.begin(), seen.end(), finger) == seen.end())
                Touch::Inject(finger, pos, true);
        }
    }

    void Draw() {
        renderer_->DrawFrame(viewport_);
        lastFrameDrawn_ = true;
        // Saved here, before Present: SDL does not keep the back buffer's contents once it has
        // been presented.
        const auto files = plan_.Due(engine_.framesStepped() - 1);
        if (!files.empty())
            Save(files);
    }

    void Save(const std::vector<std::string>& files) {
        const int w = viewport_.w, h = viewport_.h;
        // Four bytes a pixel with no padding between rows, so the pitch is w * 4; 540 x 960 takes
        // 2,073,600 bytes. One read serves all the files.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        const SDL_Rect all{0, 0, w, h};
        if (SDL_RenderReadPixels(sdl_, &all, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
            Log::Error(std::string("Cannot read the window's picture: ") + SDL_GetError());
            pictureErrors_ += static_cast<int>(files.size());
            return;
        }
        for (const auto& f : files) {
            if (WritePicture(f, w, h, px.data(), w * 4))
                ++picturesWritten_;
            else
                ++pictureErrors_;
        }
    }

    void Present() {
        // Until the Render phase has drawn once there is no picture to show.
        if (lastFrameDrawn_)
            SDL_RenderPresent(sdl_);
    }

    PicturePlan plan_;
    Engine& engine_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<render::FrameRenderer> renderer_;
    EventToken renderToken_ = 0, inputToken_ = 0;
    // The game's area within the renderer's output, in pixels from the top-left; Layout keeps it
    // current.
    render::PixelRect viewport_;
    float pixelScale_ = 1.f;
    Uint64 last_ = 0;
    bool closed_ = false;
    bool mouseDown_ = false;
    bool pushedDown_ = false;
    bool lastFrameDrawn_ = false;
    int shakeFrames_ = 0;
    std::deque<Sample> samples_;
    // The last position passed on for each finger the touch library holds as down.
    std::map<int, Vec2> down_;
    std::map<SDL_FingerID, int> fingers_;
    double appOpenSince_ = -1.0;
};

}  // namespace

// Looks at the environment alone and opens no connection. A variable that is set but empty counts
// as no display.
bool DisplayAnnounced() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0');
}

std::unique_ptr<Host> MakeHost(const Options& options, Engine& engine, std::string* error) {
    // A replay runs headless even when a window is asked for. Otherwise an explicit window option
    // outweighs both headless and the lack of a display.
    const bool wantWindow =
        options.replay.empty() && (options.window || (!options.headless && DisplayAnnounced()));
    if (wantWindow) {
        auto host = std::make_unique<WindowHost>(options, engine);
        std::string why;
        if (host->Open(&why)) {
            // The device's sound is set up only once a window has opened; the headless path leaves
            // the audio backend as it is.
            AudioManager::SetBackend(audio::MakeDeviceBackend());
            return host;
        }
        // A window asked for by name must open or the call fails with null. One chosen just
        // because a display was announced gives way to headless with a warning, and the
        // half-opened host is destroyed first.
        if (options.window) {
            if (error != nullptr)
                *error = why;
            return nullptr;
        }
        Log::Warning("Running headless: " + why);
    }
    return std::make_unique<HeadlessHost>(options, engine);
}

}  // namespace engine::host
