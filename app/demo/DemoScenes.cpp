/*
 * Drives the demonstration from its scene controllers. Each scene adds its title to the shared
 * visits on entry; the first then adds up frame time until it asks for the second. The second
 * requests a template under the key "prop" and, on entry, looks it up by that key and spawns a
 * copy through the pool service.
 */
#include "app/demo/DemoScenes.h"

#include "app/demo/DemoUi.h"
#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Demo {

void DemoSceneController::OnEnter() {
    if (auto* context = Context()) {
        if (auto* memory = context->GetShortTermMemory()) {
            auto visits = memory->RetrieveMemory<SceneVisits>();
            if (!visits) {
                visits = std::make_shared<SceneVisits>();
                memory->Remember(visits);
            }
            visits->scenes.push_back(_title);
        }
    }
    if (auto presenter = ScenePresenter()) {
        if (auto title = presenter->GetViewPresenter<TitlePresenter>("default"))
            title->Show();
    }
}

void DemoSceneController::Execute() {
    BaseSceneController::Execute();
    ++framesExecuted_;
}

void FirstScene::Execute() {
    DemoSceneController::Execute();
    shown_ += engine::Time::deltaTime();
    // With a stay of 0.5 s and frames of 0.25 s, the second frame asks; `asked_` keeps later
    // frames from asking again.
    if (asked_ || shown_ < _staySeconds)
        return;
    asked_ = true;
    if (auto* context = Context())
        context->LoadSceneAsync<SecondScene>();
}

void FirstScene::Exit(bool reload) {
    // Noted before the base class exits, so the exit phase includes whatever that starts.
    if (auto* context = Context())
        context->Note(Mark::kRequest);
    DemoSceneController::Exit(reload);
}

void SecondScene::Initialize(Rook::SceneManagement::BaseContext* context) {
    DemoSceneController::Initialize(context);
    // This step shows in the notes and the trace; Phases does not use it.
    if (auto* demo = Context())
        demo->Note(Mark::kInitialized);
}

engine::Task<void> SecondScene::RequestAssets() {
    RequestAsset<engine::ObjectTemplate>("prop", _propAddress);
    co_return;
}

void SecondScene::OnEnter() {
    DemoSceneController::OnEnter();
    if (auto* context = Context())
        context->Note(Mark::kEntered);
    auto prop = GetRequestedAsset<engine::ObjectTemplate>("prop");
    auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>();
    // Without a usable template or a pool service `prop_` stays empty, and the run's summary
    // reports the prop as missing.
    if (prop && !prop->empty() && pools)
        prop_ = pools->Spawn(engine::Ref<engine::GameObject>(&prop->root()));
}

}  // namespace Demo
