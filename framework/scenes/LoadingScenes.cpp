/*
 * Keeps a loading screen alive across scene loads and gives its object back afterwards.
 * NullLoadingScene::EndLoading schedules Despawn by name, so that name must match the one its
 * constructor registers.
 */
#include "framework/scenes/LoadingScenes.h"

#include "engine/core/GameObject.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Rook::SceneManagement {

void BaseLoadingScene::Awake() {
    engine::Object::DontDestroyOnLoad(gameObjectOrNull());
}

void BaseLoadingScene::Despawn() {
    auto go = gameObjectRef();
    if (!go)
        return;
    if (auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>())
        pools->Despawn(go);
    else
        engine::Object::Destroy(go.get());
}

NullLoadingScene::NullLoadingScene() {
    DefineInvokable("Despawn", [this] { Despawn(); });
}

void NullLoadingScene::EndLoading() {
    Invoke("Despawn", 1.f);
}

}  // namespace Rook::SceneManagement
