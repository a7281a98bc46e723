/*
 * Passes scene lifecycle calls on to the presenter when one is set. Execute reaches it only
 * between Initialize, which raises isInitialized_, and Exit, which clears it.
 */
#include "framework/scenes/BaseSceneController.h"

#include "engine/async/Routine.h"
#include "framework/messaging/Messenger.h"

namespace Rook::SceneManagement {

void BaseSceneController::Initialize(BaseContext* context) {
    context_ = engine::Ref<BaseContext>(context);
    isInitialized_ = true;
}

void BaseSceneController::Enter() {
    if (_scenePresenter)
        _scenePresenter->Initialize(this);
    AfterPresenterInitialization();
    OnEnter();
    // Set last, so IsEnter() still reads false while the presenter initialises and both hooks run.
    isEnter_ = true;
}

void BaseSceneController::Exit(bool) {
    isInitialized_ = false;
    isEnter_ = false;
    if (_scenePresenter)
        _scenePresenter->Exit();
    engine::Timing::KillAllCoroutines();
    Rook::EventSystem::Messenger::Cleanup(false);
}

void BaseSceneController::Execute() {
    if (isInitialized_ && _scenePresenter)
        _scenePresenter->Execute();
}

void BaseSceneController::Focus() {
    if (_scenePresenter)
        _scenePresenter->Focus();
}

void BaseSceneController::Unfocus() {
    if (_scenePresenter)
        _scenePresenter->Unfocus();
}

}  // namespace Rook::SceneManagement
