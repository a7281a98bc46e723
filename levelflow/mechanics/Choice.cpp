/*
 * Turns button clicks into answers to a question. A click travels from the button through the
 * Answer's event to the mechanic's handler, which either sets the flag that the waiting coroutine
 * polls or pops a panel. Initialising has to come before executing, since it gathers the answers
 * and makes the subscriptions that are dropped at the end of the run.
 */
#include "levelflow/mechanics/Choice.h"

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "framework/audio/IAudioService.h"
#include "framework/services/ServiceLocator.h"
#include "levelflow/core/Mechanic.h"

namespace VisualFlow {

// Answer ---------------------------------------------------------------------------------------

void Answer::Awake() {
    if (!answerBtn)
        return;
    // The button is remembered apart from answerBtn, so the listener is removed from the button it
    // was added to even if answerBtn is reassigned later.
    hookedButton_ = answerBtn;
    clickListener_ = answerBtn->onClick.AddListener(this, &Answer::Clicked);
}

void Answer::Clicked() {
    if (!OnChoose.Empty())
        OnChoose.Raise(*this);
}

void Answer::Dispose() {
    if (hookedButton_ && clickListener_ != 0)
        hookedButton_->onClick.RemoveListener(clickListener_);
    // Clearing both makes a second Dispose do nothing.
    hookedButton_ = {};
    clickListener_ = 0;
}

// ChoiceMechanic -------------------------------------------------------------------------------

engine::Task<> ChoiceMechanic::OnInitializing() {
    co_await VisualAction::OnInitializing();
    // Drops the hooks of an earlier initialisation, which would otherwise handle one press twice.
    Unhook();
    answers_ = GetComponentsInChildren<Answer>(false);
    for (const auto& answer : answers_)
        hooks_.push_back(answer->OnChoose.Add(this, &ChoiceMechanic::ChooseAnswerHandler));
}

engine::Task<> ChoiceMechanic::OnExecuting(engine::CancellationToken token) {
    running_ = true;
    co_await engine::WaitUntil([this] { return completeTrigger_; }, token);
    running_ = false;
    Unhook();
    for (const auto& answer : answers_) {
        if (answer)
            engine::DOScale(answer->transform(), 0.f, kShrinkDuration)
                .SetEase(engine::Ease::Linear);
    }
}

void ChoiceMechanic::ChooseAnswerHandler(Answer& answer) {
    VibrateDefault();
    engine::Ref<engine::Transform> panel;
    if (running_) {
        if (answer.IsCorrect()) {
            completeTrigger_ = true;
            return;
        }
        if (auto audio = Rook::Services::ServiceLocator::GetService<AudioService::IAudioService>())
            audio->PlaySound("SFX_Wrong");
        panel = wrongAnswerPopup;
    } else {
        panel = noProvePopup;
    }
    if (!panel)
        return;
    // The steps run one after another and take 0.1 + 1 + 0.1 = 1.2 seconds in all.
    auto pop = engine::Tweens::NewSequence();
    pop.Append(engine::DOScale(*panel, 1.f, kPopDuration).SetEase(engine::Ease::Linear))
        .AppendInterval(kPopHold)
        .Append(engine::DOScale(*panel, 0.f, kPopDuration).SetEase(engine::Ease::Linear));
    pop.Play();
}

void ChoiceMechanic::Unhook() {
    hooks_.clear();
}

void ChoiceMechanic::Dispose() {
    VisualAction::Dispose();
    Unhook();
}

}  // namespace VisualFlow
