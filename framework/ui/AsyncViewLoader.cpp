#include "framework/ui/AsyncViewLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/util/TransformExtensions.h"

namespace Rook::UI {

void AsyncViewLoader::Load() {
    LoadRoutine().Forget();
}

engine::Task<> AsyncViewLoader::LoadRoutine() {
    auto handle = engine::Addressables::LoadAssetAsync<engine::ObjectTemplate>(viewAssetReference);
    co_await handle.WaitAsync();
    OnViewLoaded(handle);
}

void AsyncViewLoader::OnViewLoaded(const engine::AssetHandle<engine::ObjectTemplate>& handle) {
    engine::Ref<engine::GameObject> spawned;
    if (handle.Status() == engine::AsyncOperationStatus::Succeeded && handle.Result()) {
        isLoaded_ = true;
        handle_ = handle;
        auto templ = handle.Result();
        auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>();
        if (pools && !templ->empty())
            spawned = pools->Spawn(engine::Ref<engine::GameObject>(&templ->root()));
        if (spawned)
            ParentingView(spawned->transform(), transform());
    }
    if (OnLoadCompleted)
        OnLoadCompleted(handle.Status(), spawned);
}

void AsyncViewLoader::ParentingView(engine::Transform& viewTrans, engine::Transform& root) {
    TransformExtensions::SetParentUI(viewTrans, root);
    if (auto rect = TransformExtensions::rectTransform(viewTrans)) {
        rect->SetOffsetMin({0.f, 0.f});
        rect->SetOffsetMax({0.f, 0.f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchorMin({0.f, 0.f});
        rect->SetAnchorMax({1.f, 1.f});
    }
}

void AsyncViewLoader::Unload() {
    if (!isLoaded_)
        return;
    isLoaded_ = false;
    engine::Addressables::Release(handle_);
}

}  // namespace Rook::UI
