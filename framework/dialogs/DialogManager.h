#pragma once
// DialogManager: shows modal dialogs by class and DialogId from the templates that the
// designer's ModalDialogData assets name, and tracks them until they hide.
//
//   auto manager = ServiceLocator::GetService<DialogManager>();
//   if (auto notice = manager->TryShowModalDialogOnce<NotificationOkDialog>(DialogId::Hint))
//       notice->SetContentText(text);
//
// A show hands back the dialog (none when nothing was shown: the "false" of the operation) so
// that the caller sets its texts and callbacks. Dialogs are spawned through the pool service
// filed under IPoolService (plain copies when none is filed), at the world origin. The once-only
// form shows nothing while a dialog of exactly that class and id is tracked; a dialog stops
// being tracked as soon as its hide begins, so a new one may appear while the old one still
// animates out.
//
// Errors (logged, nothing shown, none given back):
//   "Modal Dialog Type does not exist <class full name>"  no data for the class, followed by
//   "No Modal Dialog Data with Id<id name>"               no data of the class has that id;
//   a template without a component of the class (the copy is despawned at once);
//   at Initialize, an entry without a data asset or whose class reference names no class
//   (the entry is skipped).
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "framework/dialogs/DialogId.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/services/IService.h"
#include "framework/util/ClassReference.h"

namespace Rook::UI {

// A designer asset: one dialog of a class under an id, and the template that carries it.
class ModalDialogData : public engine::DataAsset {
  public:
    Framework::DialogId Id() const { return id; }
    // The dialog class, or none when unset or not a registered class.
    const engine::reflect::TypeInfo* ModelType() const { return modelType.Type(); }
    const engine::AssetRef<engine::ObjectTemplate>& ModalTemplate() const { return modalTemplate; }

    Framework::DialogId id = Framework::DialogId::GenericOk;
    ClassReference modelType;
    engine::LazyAssetRef<engine::ObjectTemplate> modalTemplate;

    TB_REFLECT(ModalDialogData, "Rook.UI", engine::DataAsset) {
        type.Field("id", &ModalDialogData::id)
            .Field("modelType", &ModalDialogData::modelType)
            .Field("modalTemplate", &ModalDialogData::modalTemplate);
    }
};

class DialogManager : public engine::Behaviour, public Services::IService {
  public:
    std::vector<engine::AssetRef<ModalDialogData>> modalDialogData;

    // Builds the lookup from the data, in array order.
    void Initialize();

    template <typename T>
    const ModalDialogData* FindDialogData(Framework::DialogId dialogId) const {
        return FindDialogData(Class<T>(), dialogId);
    }
    template <typename T>
    bool IsShowingDialogType(Framework::DialogId dialogId) const {
        return IsShowingDialogType(std::type_index(typeid(T)), dialogId);
    }
    // Spawned and tracked, not shown yet.
    template <typename T>
    engine::Ref<T> TryShowModalDialogDelayShow(Framework::DialogId dialogId) {
        return Spawn(Class<T>(), dialogId).template As<T>();
    }
    template <typename T>
    engine::Ref<T> TryShowModalDialog(Framework::DialogId dialogId) {
        auto dialog = TryShowModalDialogDelayShow<T>(dialogId);
        if (dialog)
            dialog->Show();
        return dialog;
    }
    template <typename T>
    engine::Ref<T> TryShowModalDialogOnce(Framework::DialogId dialogId) {
        if (IsShowingDialogType<T>(dialogId))
            return nullptr;
        return TryShowModalDialog<T>(dialogId);
    }
    // Preloads copies of the dialog's template in the pool service.
    template <typename T>
    void PoolDialog(Framework::DialogId dialogId, std::int32_t amount) {
        PoolDialog(Class<T>(), dialogId, amount);
    }

    // Untracks the dialog; subscribed to the OnHiding of every dialog the manager spawns.
    void DialogHidingHandler(BaseModalDialog* dialog);

    // The dialogs spawned and not yet hidden, in spawn order.
    const std::vector<engine::Ref<BaseModalDialog>>& currentShowDialogs() const {
        return currentShowDialogs_;
    }

  private:
    struct ClassKey {
        const engine::reflect::TypeInfo* type;
        std::type_index index;
        const char* fullName;
    };
    template <typename T>
    static ClassKey Class() {
        static_assert(std::is_base_of_v<BaseModalDialog, T>, "a dialog class");
        const auto& info = engine::reflect::TypeOf<T>();
        return {&info, std::type_index(typeid(T)), info.fullName().c_str()};
    }

    const ModalDialogData* FindDialogData(const ClassKey& type, Framework::DialogId dialogId) const;
    bool IsShowingDialogType(std::type_index type, Framework::DialogId dialogId) const;
    engine::Ref<BaseModalDialog> Spawn(const ClassKey& type, Framework::DialogId dialogId);
    void PoolDialog(const ClassKey& type, Framework::DialogId dialogId, std::int32_t amount);

    std::unordered_map<const engine::reflect::TypeInfo*, std::vector<const ModalDialogData*>>
        modalLookup_;
    std::vector<engine::Ref<BaseModalDialog>> currentShowDialogs_;

    TB_REFLECT(DialogManager, "Rook.UI", engine::Behaviour) {
        type.Field("modalDialogData", &DialogManager::modalDialogData);
    }
};

// "GenericYesNo", or the number for a value without a name.
std::string DialogIdName(Framework::DialogId id);

}  // namespace Rook::UI
