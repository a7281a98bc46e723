#pragma once
// AsyncViewLoader: loads an object template by catalogue address through the addressable asset
// system, spawns it through the pool service and stretches it over this component's rectangle.
// Every successful load is held until Unload gives it back; a loader destroyed while loading
// gives its load back at once and spawns nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/content/Addressables.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace Rook::UI {

class AsyncViewLoader : public engine::Behaviour {
  public:
    using LoadAction =
        std::function<void(engine::AsyncOperationStatus, engine::Ref<engine::GameObject>)>;

    bool IsLoaded() const { return isLoaded_; }
    void SetLoadAction(LoadAction action) { OnLoadCompleted = std::move(action); }
    void Load();
    // Gives back every load this loader holds; the spawned views stay where they are.
    void Unload();
    // Stretches `viewTrans` over `root`: parented with SetParentUI, offsets 0, centred pivot,
    // anchors over the whole parent. The sibling order is left as it is.
    static void ParentingView(engine::Transform& viewTrans, engine::Transform& root);

    // The address of the view's object template, set by the designer.
    std::string viewAssetReference;
    LoadAction OnLoadCompleted;

  private:
    engine::Task<> LoadRoutine();
    void OnViewLoaded(const engine::AssetHandle<engine::ObjectTemplate>& handle);

    std::vector<engine::AssetHandle<engine::ObjectTemplate>> handles_;
    bool isLoaded_ = false;

    TB_REFLECT(AsyncViewLoader, "Rook.UI", engine::Behaviour) {
        type.Field("viewAssetReference", &AsyncViewLoader::viewAssetReference);
    }
};

}  // namespace Rook::UI
