#pragma once
// Choice and counting mechanics: a question with answer buttons below the action's object.
//
// The answers are gathered when the action initialises (every Answer in its subtree whose object
// is active then, depth first) and their presses are handled from then on:
// - every press vibrates with the vibration service's default vibration;
// - while the question runs, the right answer sets CompleteTrigger (no sound, no panel) and a
//   wrong one plays "SFX_Wrong" and pops wrongAnswerPopup;
// - outside the run (before it, or after a cancellation) any press pops noProvePopup, silently.
// A pop scales the panel to 1 over 0.1 s, holds it 1 s, and scales it to 0 over 0.1 s (linear);
// earlier pops of the same panel are not stopped. An empty panel reference pops nothing.
//
// Executing waits until CompleteTrigger is set (tested once per frame under the token), then
// unhooks every answer and shrinks each one to scale 0 over 0.2 s (linear, not awaited). A
// cancellation fails the action: it stays running and its answers keep reacting. Nothing
// clears CompleteTrigger, so running the question again ends at the first test. Dispose unhooks
// the answers that are still hooked.
//
// CountsNumber is the same mechanic under a second name, for counting puzzles.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/event/Subscription.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Button.h"
#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

// One answer button of a question. When it wakes it listens to its button's clicks and raises
// OnChoose with itself.
class Answer : public engine::Behaviour {
  public:
    engine::Ref<engine::Button> answerBtn;
    bool correct = false;

    bool IsCorrect() const { return correct; }
    engine::Event<Answer&> OnChoose;

    void Awake() override;
    void Dispose() override;

  private:
    void Clicked();
    engine::Ref<engine::Button> hookedButton_;
    engine::EventToken clickListener_ = 0;

    TB_REFLECT(Answer, "VisualFlow", engine::Behaviour) {
        type.Field("answerBtn", &Answer::answerBtn).Field("correct", &Answer::correct);
    }
};

// The shared body of MakeChoice and CountsNumber (not placed in levels itself).
class ChoiceMechanic : public VisualAction, public IMultiFrameAction {
  public:
    static constexpr float kPopDuration = 0.1f;
    static constexpr float kPopHold = 1.0f;
    static constexpr float kShrinkDuration = 0.2f;

    engine::Ref<engine::Transform> wrongAnswerPopup;
    engine::Ref<engine::Transform> noProvePopup;

    const std::vector<engine::Ref<Answer>>& answers() const { return answers_; }
    bool running() const { return running_; }

    bool CompleteTrigger() const override { return completeTrigger_; }
    void SetCompleteTrigger(bool complete) override { completeTrigger_ = complete; }

    void Dispose() override;

  protected:
    ChoiceMechanic() = default;
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    void ChooseAnswerHandler(Answer& answer);
    void Unhook();

    std::vector<engine::Ref<Answer>> answers_;
    std::vector<engine::Subscription> hooks_;
    bool running_ = false;
    bool completeTrigger_ = false;

    TB_REFLECT(ChoiceMechanic, "VisualFlow", VisualAction) {
        type.Field("wrongAnswerPopup", &ChoiceMechanic::wrongAnswerPopup)
            .Field("noProvePopup", &ChoiceMechanic::noProvePopup)
            .Method("SetCompleteTrigger", &ChoiceMechanic::SetCompleteTrigger);
    }
};

class MakeChoice : public ChoiceMechanic {
    TB_REFLECT(MakeChoice, "VisualFlow", ChoiceMechanic) {}
};

class CountsNumber : public ChoiceMechanic {
    TB_REFLECT(CountsNumber, "VisualFlow", ChoiceMechanic) {}
};

}  // namespace VisualFlow
