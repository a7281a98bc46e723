#pragma once
// The demonstration run of `make run`: a persistent context over two scenes read from content
// (DemoFirst and DemoSecond), changing from the first to the second behind a fade, a loading
// screen and the preloader. The context notes the frame of each step of the change, so the
// executable (and its test) can tell how many frames each phase took.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/Describe.h"
#include "framework/pooling/IPoolService.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/ShortTermMemory.h"

namespace Demo {

// Names of the steps the context notes, in the order a change passes them.
namespace Mark {
inline constexpr const char* kFirstEntered = "first scene entered";
inline constexpr const char* kRequest = "change requested";
inline constexpr const char* kExitDone = "exit transition done";
inline constexpr const char* kLoaded = "scene loaded";
inline constexpr const char* kInitialized = "controller initialised";
inline constexpr const char* kEntered = "scene entered";
inline constexpr const char* kLoadingEnded = "loading ended";
inline constexpr const char* kEnterDone = "enter transition done";
}  // namespace Mark

// Frames each phase of one change took; none for a phase that has not ended yet.
struct ChangePhases {
    std::optional<std::int64_t> exitTransition;   // request to exit transition done
    std::optional<std::int64_t> sceneLoad;        // to the scene-loaded event
    std::optional<std::int64_t> fill;             // set-up, asset requests, preload, to the entry
    std::optional<std::int64_t> enter;            // entry to the enter transition's start
    std::optional<std::int64_t> enterTransition;  // to the enter transition done
    std::optional<std::int64_t> total;            // request to enter transition done
};

// Scenes visited during the run, kept in the context's short-term memory across changes.
struct SceneVisits : Rook::SceneManagement::ISceneMemory {
    std::vector<std::string> scenes;
};

class DemoContext : public Rook::SceneManagement::BaseContext {
  public:
    // The persistent demo context, or none.
    static DemoContext* Current();

    // Notes `what` at the current frame; a step noted again keeps its first frame.
    void Note(const std::string& what);
    std::optional<std::int64_t> FrameOf(const std::string& what) const;
    const std::vector<std::pair<std::string, std::int64_t>>& Notes() const { return notes_; }
    // The values the loading screen was given, in order.
    void NoteProgress(float percentage) { progress_.push_back(percentage); }
    const std::vector<float>& Progress() const { return progress_; }
    // The change has ended and its enter transition is done.
    bool ChangeFinished() const { return FrameOf(Mark::kEnterDone).has_value(); }
    ChangePhases Phases() const;
    // Called with each note as it is taken (the executable's --debug trace).
    void SetTrace(std::function<void(const std::string&, std::int64_t)> trace) {
        trace_ = std::move(trace);
    }

  protected:
    engine::Task<> Initialize() override;
    void StartChangeScene() override;
    void OnLoadSceneComplete() override;
    void OnDestroy() override;

  private:
    std::vector<std::pair<std::string, std::int64_t>> notes_;
    std::vector<float> progress_;
    std::function<void(const std::string&, std::int64_t)> trace_;
    std::shared_ptr<Rook::Pools::IPoolService> pools_;  // registered by Initialize

    TB_REFLECT(DemoContext, "Demo", Rook::SceneManagement::BaseContext) {}
};

}  // namespace Demo
