// The trickbox executable. Headless for now: it mounts the game's content and starts the game as
// a phone does: the boot scene with its splash filling while every service starts in order, the
// save loaded, then the change to the game scene. It prints a one-line summary of the start-up
// (the frame the services were up, the splash values, the frame the game scene was reached).
// `--demo` plays the framework's demonstration instead: a persistent context over two scenes
// changing from the first to the second behind a fade, a loading screen and the preloader.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/CheckContent.h"
#include "app/SessionRuns.h"
#include "app/demo/DemoContext.h"
#include "app/demo/DemoScenes.h"
#include "app/demo/DemoUi.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/CommandLine.h"
#include "engine/host/ContentRoot.h"
#include "engine/host/Host.h"
#include "engine/audio/AudioManager.h"
#include "engine/sdk/DesktopServices.h"
#include "game/autoplay/ScreenTour.h"
#include "game/autoplay/WorldPlayThrough.h"
#include "game/boot/BootScene.h"
#include "game/core/GameContext.h"
#include "game/scene/GameScene.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"

using namespace engine;
namespace sdk = engine::sdk;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstScene = "DemoFirst";
constexpr const char* kSecondScene = "DemoSecond";
constexpr const char* kBootScene = "Boot";
// Frames the default run may take before the change counts as stuck.
constexpr int kDefaultFrameLimit = 1200;

// The content folder: the one given with --content, else beside the working directory (make
// run), beside the executable's build folder, or in the source tree the executable was built
// from; a catalogue found but unreadable stops the search with an error.
host::ContentRoot FindContentRoot(const host::Options& opt) {
    std::vector<std::string> candidates{(fs::current_path() / "content").string()};
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        candidates.push_back((exe.parent_path().parent_path() / "content").string());
    candidates.push_back((fs::path(__FILE__).parent_path().parent_path() / "content").string());
    return host::FindContentRoot(opt.content, candidates);
}

// Resident set size now and at its peak, in kibibytes, from /proc (none where it cannot be read).
struct Memory {
    std::optional<long> residentKiB;
    std::optional<long> peakKiB;
};
Memory ReadMemory() {
    Memory m;
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        long value = 0;
        if (key == "VmRSS:" && in >> value)
            m.residentKiB = value;
        else if (key == "VmHWM:" && in >> value)
            m.peakKiB = value;
        in.ignore(4096, '\n');
    }
    return m;
}

std::string Frames(const std::optional<std::int64_t>& frames) {
    return frames ? std::to_string(*frames) : std::string("-");
}

// Loading screens and transitions still up (they remove themselves after a change).
int TransientsLeft() {
    return static_cast<int>(
        GameObject::FindObjectsOfType<Rook::SceneManagement::BaseSceneTransition>(true).size() +
        GameObject::FindObjectsOfType<Rook::SceneManagement::BaseLoadingScene>(true).size());
}

}  // namespace

namespace {

// Ends a run: the memory line of a debug run, the error sink removed, and the exit code: 1 when
// a picture could not be written or the run `failed`.
int EndRun(const host::Options& opt, host::Host& runner, std::uint64_t errorSink, bool failed) {
    if (opt.debug) {
        const auto memory = ReadMemory();
        std::printf("trickbox: resident memory %ld KiB (peak %ld KiB)\n",
                    memory.residentKiB.value_or(-1), memory.peakKiB.value_or(-1));
    }
    Log::RemoveSink(errorSink);
    return (runner.pictureErrors() > 0 || failed) ? 1 : 0;
}

int RunDemo(const host::Options& opt) {

    int errors = 0;  // outlives the engine, whose teardown may still log
    Engine engine;
    if (!opt.dataDir.empty())
        Application::SetPersistentDataPath(opt.dataDir);
    Application::SetDebugBuild(opt.debug);
    if (opt.seed)
        Random::InitState(*opt.seed);

    const auto errorSink = Log::AddSink(
        [&errors](const LogEntry& e) {
            if (e.type == LogType::Error || e.type == LogType::Exception)
                ++errors;
        },
        true);

    const auto found = FindContentRoot(opt);
    if (!found.folder) {
        std::fprintf(stderr, "trickbox: %s\n", found.error.c_str());
        return 1;
    }
    const fs::path root(*found.folder);
    if (!content::Mount(root.string()))
        return 1;  // the catalogue's error is logged

    SceneManager::LoadScene(kFirstScene);
    Ref<Demo::DemoContext> context(Demo::DemoContext::Current());
    if (!context) {
        std::fprintf(stderr, "trickbox: the scene %s has no demo context\n", kFirstScene);
        return 1;
    }
    if (opt.debug) {
        context->SetTrace([](const std::string& what, std::int64_t frame) {
            std::printf("trickbox: frame %lld: %s\n", static_cast<long long>(frame), what.c_str());
        });
    }

    // Step the demonstration: a given number of frames, or until the change has finished and
    // its loading screen and transitions have removed themselves.
    std::string hostError;
    auto runner = host::MakeHost(opt, engine, &hostError);
    if (!runner) {
        std::fprintf(stderr, "trickbox: %s\n", hostError.c_str());
        return 1;
    }
    // In a window the demonstration runs until the window is closed.
    const bool fixed = opt.frames > 0;
    const bool open = runner->windowed() && !fixed;
    const int limit = fixed ? opt.frames : open ? std::numeric_limits<int>::max() : kDefaultFrameLimit;
    int stepped = 0;
    while (stepped < limit) {
        if (!runner->Frame(engine))
            break;
        ++stepped;
        if (stepped == 1 && opt.debug) {
            std::puts("trickbox: first frame stepped");
            std::fflush(stdout);
        }
        if (!fixed && !open && context->ChangeFinished() && TransientsLeft() == 0)
            break;
    }
    runner->Finish(engine);

    if (!context) {
        std::fputs("trickbox: the demo context went away during the run\n", stderr);
        return 1;
    }
    const auto phases = context->Phases();
    const auto& progress = context->Progress();
    std::string shown;
    if (auto* memory = context->GetShortTermMemory()) {
        if (auto visits = memory->RetrieveMemory<Demo::SceneVisits>()) {
            for (const auto& scene : visits->scenes)
                shown += (shown.empty() ? "" : ", ") + scene;
        }
    }
    auto second = GameObject::FindObjectOfType<Demo::SecondScene>();
    const bool finished = context->ChangeFinished();
    const std::string change = finished ? fmt::format("changed in {} frames", Frames(phases.total))
                                        : std::string("change not finished");
    std::string line = fmt::format(
        "trickbox: {} demo of {} frames ({:.2f} s): {} -> {} {} (exit transition {}, "
        "scene load {}, fill {}, enter {}, enter transition {}); loading screen {} values "
        "{:.2f} to {:.2f}; prop {}; scenes shown: {}; {} errors",
        runner->windowed() ? "window" : "headless", stepped, Time::time(), kFirstScene, kSecondScene, change, Frames(phases.exitTransition),
        Frames(phases.sceneLoad), Frames(phases.fill), Frames(phases.enter),
        Frames(phases.enterTransition), progress.size(), progress.empty() ? 0.f : progress.front(),
        progress.empty() ? 0.f : progress.back(), second && second->Prop() ? "placed" : "missing",
        shown.empty() ? "none" : shown, errors);
    std::puts(line.c_str());
    // A default run must show the whole change, cleanly.
    return EndRun(opt, *runner, errorSink, !fixed && (!finished || errors > 0));
}

// The frame limit of a default game run: the release splash takes 8 s (480 frames at 60 per
// second); the change to the game scene follows.
constexpr int kGameFrameLimit = 1800;
// A headless tour's frame limit, and the frames it holds at its stop before the run ends.
constexpr int kTourFrameLimit = 6000;
constexpr int kTourHoldFrames = 30;

// Error lines that the game writes on purpose at error level: the remote values after a
// successful fetch, and a level script's sequence reporting the cancellation that ends a solved
// level (the win screen cancels the level's timeline).
bool ExpectedErrorLine(const std::string& message) {
    return message.rfind("[RemoteConfig] ", 0) == 0 ||
           message == "OperationCanceledException: The operation was canceled.";
}

// --play-world: the first world played by script, one picture a level in the data folder;
// --play-all: every world.
constexpr int kPlayFrameLimit = 20000;
constexpr int kPlayAllFrameLimit = 80000;
std::string PlayThroughFolder() {
    return (fs::path(Application::persistentDataPath()) / "screenshots").string();
}
std::unique_ptr<Game::WorldPlayThrough> MakePlayThrough(const host::Options& opt, host::Host& runner) {
    if (!opt.playWorld)
        return nullptr;
    return std::make_unique<Game::WorldPlayThrough>(
        PlayThroughFolder(), [&runner](const std::string& path) { runner.RequestPicture(path); },
        [&runner](Vec2 at, bool down) { runner.PushPointer(at, down); }, opt.dt,
        opt.playAll ? Game::WorldPlayThrough::Scope::WholeGame
                    : Game::WorldPlayThrough::Scope::FirstWorld);
}

// `session`: the --record or --replay around the run, or none.
int RunGame(const host::Options& opt, SessionRun* session) {
    int errors = 0;  // outlives the engine, whose teardown may still log
    std::string firstError;
    Engine engine;
    if (session != nullptr)
        session->Begin();
    if (!opt.dataDir.empty())
        Application::SetPersistentDataPath(opt.dataDir);
    Application::SetDebugBuild(opt.debug);
    if (opt.seed)
        Random::InitState(*opt.seed);

    const auto errorSink = Log::AddSink(
        [&errors, &firstError](const LogEntry& e) {
            if ((e.type == LogType::Error || e.type == LogType::Exception) &&
                !ExpectedErrorLine(e.message)) {
                if (errors++ == 0)
                    firstError = e.message;
            }
        },
        true);

    const auto found = FindContentRoot(opt);
    if (!found.folder) {
        std::fprintf(stderr, "trickbox: %s\n", found.error.c_str());
        return 1;
    }
    const fs::path root(*found.folder);
    if (!content::Mount(root.string()))
        return 1;  // the catalogue's error is logged
    const std::string settings =
        opt.settings.empty() ? (root / "settings" / "services.json").string() : opt.settings;
    sdk::InstallDesktopServices(settings);

    SceneManager::LoadScene(kBootScene);
    Ref<Game::GameContext> context(Game::GameContext::Current());
    if (!context) {
        std::fprintf(stderr, "trickbox: the scene %s has no game context\n", kBootScene);
        return 1;
    }

    // Step the game: a given number of frames, or until the game scene has been entered and the
    // change's loading screen and transitions have removed themselves.
    std::string hostError;
    auto runner = host::MakeHost(opt, engine, &hostError);
    if (!runner) {
        std::fprintf(stderr, "trickbox: %s\n", hostError.c_str());
        return 1;
    }
    if (session != nullptr)
        session->Attach(engine, *runner);
    // In a window the game runs until the window is closed, a replay until its last frame.
    const bool fixed = opt.frames > 0;
    const bool open = (runner->windowed() || (session != nullptr && session->replaying())) && !fixed;
    const int limit = fixed ? opt.frames : open ? std::numeric_limits<int>::max() : kGameFrameLimit;
    // --goto: the tour presses its way to its stop; the run then holds there for a moment (or
    // for the frames asked for) and ends, in a window as well.
    std::unique_ptr<Game::ScreenTour> tour;
    if (!opt.tourStop.empty())
        tour = std::make_unique<Game::ScreenTour>(
            opt.tourStop, [&runner](Vec2 at, bool down) { runner->PushPointer(at, down); }, opt.dt);
    auto play = MakePlayThrough(opt, *runner);
    int heldAtStop = 0;
    int stepped = 0;
    std::optional<std::int64_t> initializedAt;
    std::optional<std::int64_t> gameSceneAt;
    std::vector<float> splash;  // the splash bar's value on each frame it showed one
    const int tourLimit = fixed ? limit : open ? std::numeric_limits<int>::max() : kTourFrameLimit;
    const int playLimit = opt.playAll ? kPlayAllFrameLimit : kPlayFrameLimit;
    while (stepped < (tour ? tourLimit : play ? playLimit : limit)) {
        if (tour)
            tour->BeforeFrame();
        if (play)
            play->BeforeFrame();
        if (!runner->Frame(engine))
            break;
        ++stepped;
        if (stepped == 1 && opt.debug) {
            std::puts("trickbox: first frame stepped");
            std::fflush(stdout);
        }
        if (!context)
            break;
        if (!initializedAt && context->IsInitialized()) {
            initializedAt = Time::frameCount();
            if (opt.debug) {
                std::printf("trickbox: services started at frame %lld\n",
                            static_cast<long long>(*initializedAt));
                std::fflush(stdout);
            }
        }
        if (auto presenter = GameObject::FindObjectOfType<Game::BootPresenter>()) {
            if (auto view = presenter->Splash(); view && view->View() && context->IsInitialized())
                splash.push_back(view->View()->CurrentProgress());
        }
        if (!gameSceneAt) {
            auto scene = GameObject::FindObjectOfType<Game::GameScene>();
            if (scene && scene->IsEnter())
                gameSceneAt = Time::frameCount();
        }
        if (play) {
            if (play->Finished() || play->Failed())
                break;
        } else if (tour) {
            if (tour->Failed())
                break;
            if (tour->Reached() && !fixed && ++heldAtStop >= kTourHoldFrames)
                break;
        } else if (!fixed && !open && gameSceneAt && TransientsLeft() == 0) {
            break;
        }
    }
    runner->Finish(engine);
    const bool sessionFailed = session != nullptr && !session->Finish(*runner);

    if (!context) {
        std::fputs("trickbox: the game context went away during the run\n", stderr);
        return 1;
    }
    const auto audio = context->AudioService();
    const bool music = AudioManager::PlayingCount("BGM") > 0;
    const std::string reached =
        gameSceneAt ? fmt::format("game scene reached at frame {}", *gameSceneAt)
                    : std::string("game scene not reached");
    std::string line = fmt::format(
        "trickbox: {} game run of {} frames ({:.2f} s, {} build): boot -> {} (services "
        "started at frame {}); splash {} values {:.2f} to {:.2f}; music {}; level {} of {}; {} "
        "errors",
        runner->windowed() ? "window" : "headless", stepped, Time::time(),
        opt.debug ? "debug" : "release", reached,
        initializedAt ? std::to_string(*initializedAt) : std::string("-"), splash.size(),
        splash.empty() ? 0.f : splash.front(), splash.empty() ? 0.f : splash.back(),
        music ? "playing" : "silent",
        context->GameData() ? context->GameData()->CurrentLevelOrder() : 0,
        context->LevelRepository() ? context->LevelRepository()->LevelNumber() : 0, errors);
    std::puts(line.c_str());
    if (errors > 0)
        std::fprintf(stderr, "trickbox: first error: %s\n", firstError.c_str());
    if (tour) {
        std::printf("trickbox: tour to %s %s (%s)%s%s\n", opt.tourStop.c_str(),
                    tour->Reached() ? "reached" : "not reached",
                    tour->Trail().empty() ? "no stop passed" : tour->Trail().c_str(),
                    tour->Failed() ? ": " : "", tour->Error().c_str());
        return EndRun(opt, *runner, errorSink, sessionFailed || !tour->Reached() || errors > 0);
    }
    if (play) {
        std::printf("trickbox: %s played: %d of its levels solved, %d pictures in %s%s%s\n",
                    opt.playAll ? "whole game" : "first world", play->LevelsSolved(),
                    runner->picturesWritten(), PlayThroughFolder().c_str(),
                    play->Failed() ? "; stopped: " : "", play->Error().c_str());
        return EndRun(opt, *runner, errorSink, sessionFailed || !play->Finished() || errors > 0);
    }
    // A default run must reach the game scene, cleanly.
    return EndRun(opt, *runner, errorSink,
                  sessionFailed || (!fixed && (!gameSceneAt || errors > 0)));
}

}  // namespace

// `--level ADDRESS`: the level-testing harness. The level template is copied into a scene of
// its own whose LevelAutoPlay files the services a level needs and plays it; the run reports
// whether the level was solved within the frames. It always runs headless; --screenshot and
// --screenshot-every draw its frames as they do for the game.
int RunLevel(const host::Options& opt) {
    int errors = 0;
    Engine engine;
    Application::SetDebugBuild(opt.debug);
    if (opt.seed)
        Random::InitState(*opt.seed);
    const auto errorSink = Log::AddSink(
        [&errors](const LogEntry& e) {
            if (e.type == LogType::Error || e.type == LogType::Exception)
                ++errors;
        },
        true);
    const auto found = FindContentRoot(opt);
    if (!found.folder || !content::Mount(*found.folder)) {
        std::fprintf(stderr, "trickbox: %s\n", found.error.c_str());
        return 1;
    }
    std::shared_ptr<ObjectTemplate> level;
    try {
        level = std::dynamic_pointer_cast<ObjectTemplate>(content::AssetDatabase::LoadAddress(opt.level));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trickbox: %s\n", e.what());
    }
    if (!level) {
        std::fprintf(stderr, "trickbox: '%s' is no level template of the catalogue\n", opt.level.c_str());
        return 1;
    }
    host::Options headless = opt;
    headless.headless = true;
    headless.window = false;
    auto runner = host::MakeHost(headless, engine, nullptr);
    SceneManager::LoadScene("LevelTest");
    Instantiate(*level, {0.f, 0.3f, 0.f}, Quaternion::identity());
    auto harness = GameObject::FindObjectOfType<Game::LevelAutoPlay>();
    const int limit = opt.frames > 0 ? opt.frames : 600;
    int stepped = 0;
    while (stepped < limit && harness && !harness->PlayEnded()) {
        runner->Frame(engine);
        ++stepped;
    }
    runner->Finish(engine);
    const bool solved = harness && harness->LevelCompleted();
    std::printf("trickbox: level %s played alone for %d frames: %s; %d errors\n", opt.level.c_str(),
                stepped, solved ? "solved" : (harness && harness->PlayFailed() ? "failed" : "not solved"),
                errors);
    Log::RemoveSink(errorSink);
    return harness && !harness->PlayFailed() && runner->pictureErrors() == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = host::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "trickbox: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    auto opt = parsed.options;
    if (opt.help) {
        std::fputs(host::HelpText().c_str(), stdout);
        return 0;
    }
    std::optional<SessionRun> session;
    if (!opt.record.empty() || !opt.replay.empty()) {
        std::string error;
        session = SessionRun::Prepare(opt, &error);
        if (!session) {
            std::fprintf(stderr, "trickbox: %s\n", error.c_str());
            return 1;
        }
    }
    if (opt.checkContent) {
        const auto found = FindContentRoot(opt);
        if (!found.folder) {
            std::fprintf(stderr, "trickbox: %s\n", found.error.c_str());
            return 1;
        }
        return RunCheckContent(opt, *found.folder);
    }
    if (!opt.level.empty())
        return RunLevel(opt);
    return opt.demo ? RunDemo(opt) : RunGame(opt, session ? &*session : nullptr);
}
