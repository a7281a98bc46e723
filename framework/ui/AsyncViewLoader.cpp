/*
 * Loads a view template asynchronously, spawns it from the pool and reports the outcome through
 * OnLoadCompleted. Load starts the routine and returns at once; OnViewLoaded runs when the wait
 * ends and keeps the handle of a successful load, which Unload later releases.
 */
#include "framework/ui/AsyncViewLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/util/TransformExtension.h"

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
    // The component may be gone by the time the wait ends, so this test comes before any other
    // member is used.
    if (destroyed() || gameObjectOrNull() == nullptr) {
        // Nobody is left to hold the load or to parent a view under.
        auto held = handle;
        if (held.IsValid())
            engine::Addressables::Release(held);
        return;
    }
    engine::Ref<engine::GameObject> spawned;
    if (handle.Status() == engine::AsyncOperationStatus::Succeeded && handle.Result()) {
        // Set once the asset is there, even if no view gets spawned; the callback then receives
        // Succeeded with an empty reference.
        isLoaded_ = true;
        handles_.push_back(handle);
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
    TransformExtension::SetParentUI(viewTrans, root);
    if (auto rect = TransformExtension::rectTransform(viewTrans)) {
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
    // Moved out first, so the member is already empty while the releases run. Two finished loads
    // mean two handles and two releases.
    auto handles = std::move(handles_);
    handles_.clear();
    for (auto& handle : handles)
        engine::Addressables::Release(handle);
}

}  // namespace Rook::UI
