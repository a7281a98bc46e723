/*
 * Shows the player help for a hinted action, either as dialog text or as a pointer travelling
 * along a path. The path is copied from the hinted action, drives an endless tween, and the step
 * polls that action until it has completed. Finger handlers live from OnEnter until the clean-up
 * or Dispose, whichever comes first.
 */
#include "levelflow/hints/Hints.h"

#include <exception>
#include <stdexcept>

#include "engine/async/FrameWaits.h"
#include "engine/core/Exception.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/services/ServiceLocator.h"
#include "levelflow/core/ActionInterfaces.h"

namespace VisualFlow {

// ShowTextHint ---------------------------------------------------------------------------------

engine::Task<> ShowTextHint::OnExecuting(engine::CancellationToken) {
    auto manager = Rook::Services::ServiceLocator::GetService<Rook::UI::DialogManager>();
    // A missing manager is only logged, so the hint still exits as completed.
    if (!manager) {
        engine::Log::Error("ShowTextHint: no DialogManager registered");
        co_return;
    }
    if (auto dialog =
            manager->TryShowModalDialogOnce<Rook::UI::NotificationOkDialog>(Framework::DialogId::Hint))
        dialog->SetContentText(Rook::Localization::Localize(hintTextId));
    co_return;
}

// SpineHintGraphic -----------------------------------------------------------------------------

void SpineHintGraphic::Awake() {
    BaseHintGraphic::Awake();
    // Without a skeleton the renderer reference stays empty and SetActive does nothing.
    spineRenderer = skeletonAnimation ? skeletonAnimation->GetComponent<engine::Renderer>()
                                      : engine::Ref<engine::Renderer>();
}

void SpineHintGraphic::SetActive(bool active) {
    if (spineRenderer)
        spineRenderer->SetEnabled(active);
}

void SpineHintGraphic::SetColor(engine::Color colour) {
    if (skeletonAnimation && skeletonAnimation->valid())
        skeletonAnimation->skeleton().SetColor(colour);
}

// ShowHintPath ---------------------------------------------------------------------------------

void ShowHintPath::TakePath() {
    // Not every action offers a path; for one that does not, or when none is set, the path is
    // emptied and OnExecuting reports it.
    auto* offer = hintedAction ? dynamic_cast<IPathHint*>(hintedAction.get()) : nullptr;
    path = offer ? offer->Path() : std::vector<engine::Vec3>{};
}

engine::Task<> ShowHintPath::OnInitializing() {
    co_await BaseHint::OnInitializing();
    if (hintGraphic)
        hintGraphic->SetActive(false);
    TakePath();
}

engine::Task<> ShowHintPath::OnEnter(engine::CancellationToken token) {
    // The base step comes first: it sets the flags and raises onEnter before the finger handlers
    // exist.
    co_await BaseHint::OnEnter(token);
    // The handlers switch only the graphic component's own flag, which does not change what the
    // pointer shows: it stays visible while a finger is down.
    fingerDown_ = engine::Touch::fingerDown().Add([this](const engine::Finger&) {
        if (hintGraphic)
            hintGraphic->SetEnabled(false);
    });
    fingerUp_ = engine::Touch::fingerUp().Add([this](const engine::Finger&) {
        if (hintGraphic)
            hintGraphic->SetEnabled(true);
    });
}

engine::Task<> ShowHintPath::OnExecuting(engine::CancellationToken token) {
    std::exception_ptr failure;
    try {
        // A path taken at initialising is kept; only an empty one is asked for again.
        if (path.empty())
            TakePath();
        if (path.empty())
            throw engine::Exception("ShowHintPath: the hinted action offers no path");
        BaseHintGraphic& graphic = *hintGraphic;
        engine::Transform& pointer = graphic.transform();
        // Placed on the first point before it is shown, so the pointer does not appear at its old
        // position.
        pointer.SetPosition(path.front());
        graphic.SetActive(true);
        graphic.SetColor(engine::Color::white());
        // The loop count of -1 never ends by itself. The target set here is the object CleanUp
        // passes to KillByTarget, so the two must stay the same.
        engine::Tweens::NewSequence()
            .Append(engine::DOPath(pointer, path, moveDuration))
            .SetLoops(-1, engine::LoopType::Restart)
            .SetTarget(&gameObject());
        // Names BaseHint's version to follow the hinted action; the hint's own flag stays false
        // while this step runs, so waiting on it would never end.
        co_await engine::WaitUntil([this] { return BaseHint::Completed(); }, token);
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        // Kept until CleanUp has run, then raised again, so a failure leaves no handlers or tween
        // behind.
        failure = std::current_exception();
    }
    CleanUp();
    if (failure)
        std::rethrow_exception(failure);
}

void ShowHintPath::CleanUp() {
    fingerDown_.Reset();
    fingerUp_.Reset();
    if (hintGraphic)
        hintGraphic->SetEnabled(false);
    // The step can resume after its object has gone, hence the lookup that may give null.
    if (auto* self = gameObjectOrNull())
        engine::Tweens::KillByTarget(*self);
}

void ShowHintPath::Dispose() {
    // The finger handlers capture `this`, so they must also be removed when the hint is disposed
    // of without reaching CleanUp.
    BaseHint::Dispose();
    fingerDown_.Reset();
    fingerUp_.Reset();
}

}  // namespace VisualFlow
