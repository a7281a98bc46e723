/*
 * Finds the template for a dialog class and id, spawns a copy of it and tracks that copy until its
 * hide begins. Initialize must run first, since each lookup goes through the map it builds from
 * the designer data. Spawn then sets the id, adds the dialog to the tracked list and subscribes to
 * OnHiding, which is how DialogHidingHandler comes to remove it. Showing is left to the templates
 * in the header, so a spawned dialog is tracked even before it is shown.
 */
#include "framework/dialogs/DialogManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Rook::UI {

// The null pointer only selects the ReflectEnum overload by its type. 100 gives "RequestRetry",
// while 7, which has no name, gives "7".
std::string DialogIdName(Framework::DialogId id) {
    const auto value = static_cast<std::int64_t>(id);
    if (const std::string* name = ReflectEnum(static_cast<Framework::DialogId*>(nullptr)).NameOf(value))
        return *name;
    return std::to_string(value);
}

void DialogManager::Initialize() {
    modalLookup_.clear();
    // Dialogs still open at this point are forgotten: their later hide finds no entry to remove.
    currentShowDialogs_.clear();
    for (std::size_t i = 0; i < modalDialogData.size(); ++i) {
        const ModalDialogData* data = modalDialogData[i].get();
        if (data == nullptr) {
            engine::Log::ErrorFormat("Modal Dialog Data entry {} is empty; skipped", i);
            continue;
        }
        const engine::reflect::TypeInfo* type = data->ModelType();
        if (type == nullptr) {
            engine::Log::ErrorFormat(
                "Modal Dialog Data entry {} ({}) names no dialog class \"{}\"; skipped", i,
                modalDialogData[i].address(), data->modelType.typeName);
            continue;
        }
        // The map keeps plain pointers to the data assets, which modalDialogData must go on
        // holding. Data of one class stays in array order, so of two entries with the same id the
        // earlier one is found.
        modalLookup_[type].push_back(data);
    }
}

const ModalDialogData* DialogManager::FindDialogData(const ClassKey& type,
                                                     Framework::DialogId dialogId) const {
    // The key is the exact class, so data filed for a base class is not found for a class derived
    // from it.
    auto it = modalLookup_.find(type.type);
    if (it == modalLookup_.end()) {
        engine::Log::Error(std::string("Modal Dialog Type does not exist ") + type.fullName);
        return nullptr;
    }
    for (const ModalDialogData* data : it->second)
        if (data->Id() == dialogId)
            return data;
    return nullptr;
}

bool DialogManager::IsShowingDialogType(std::type_index type, Framework::DialogId dialogId) const {
    return std::any_of(currentShowDialogs_.begin(), currentShowDialogs_.end(),
                       [&](const engine::Ref<BaseModalDialog>& d) {
                           // A tracked reference can be empty, for instance once its dialog is
                           // destroyed, and must be tested before typeid reads the dynamic type.
                           const BaseModalDialog* dialog = d.get();
                           return dialog != nullptr && dialog->DialogId() == dialogId &&
                                  std::type_index(typeid(*dialog)) == type;
                       });
}

engine::Ref<BaseModalDialog> DialogManager::Spawn(const ClassKey& type,
                                                  Framework::DialogId dialogId) {
    const ModalDialogData* data = FindDialogData(type, dialogId);
    if (data == nullptr) {
        engine::Log::Error("No Modal Dialog Data with Id" + DialogIdName(dialogId));
        return nullptr;
    }
    if (!data->ModalTemplate()) {
        engine::Log::ErrorFormat("Modal Dialog Data {} {} has no template", type.fullName,
                                 DialogIdName(dialogId));
        return nullptr;
    }
    engine::Ref<engine::GameObject> root(&data->ModalTemplate()->root());
    auto pools = Services::ServiceLocator::GetService<Pools::IPoolService>();
    engine::Ref<engine::GameObject> spawned =
        pools ? pools->Spawn(root, engine::Vec3{}, engine::Quaternion::identity())
              : engine::Instantiate(*root, engine::Vec3{}, engine::Quaternion::identity());
    if (!spawned)
        return nullptr;
    engine::Ref<BaseModalDialog> dialog;
    // The template may carry several dialog components; the first one that the type info accepts
    // as the wanted class is taken.
    for (const auto& candidate : spawned->GetComponents<BaseModalDialog>())
        if (candidate && type.type->FromObject(candidate.get()) != nullptr) {
            dialog = candidate;
            break;
        }
    if (!dialog) {
        engine::Log::ErrorFormat("Modal Dialog template {} has no {}", spawned->name(),
                                 type.fullName);
        // The copy goes back the way it came: to the pool when the pool spawned it, otherwise
        // destroyed.
        if (pools)
            pools->Despawn(spawned);
        else
            engine::Object::Destroy(spawned.get());
        return nullptr;
    }
    // The id is set here because the template component does not know under which id it was
    // requested, and IsShowingDialogType compares it.
    dialog->SetDialogId(dialogId);
    currentShowDialogs_.push_back(dialog);
    // Held for the dialog's life; the handler is skipped once the manager is gone.
    detail::KeepListener(dialog->OnHiding.Add(this, &DialogManager::DialogHidingHandler));
    return dialog;
}

void DialogManager::PoolDialog(const ClassKey& type, Framework::DialogId dialogId,
                               std::int32_t amount) {
    const ModalDialogData* data = FindDialogData(type, dialogId);
    if (data == nullptr) {
        engine::Log::Error("No Modal Dialog Data with Id" + DialogIdName(dialogId));
        return;
    }
    auto pools = Services::ServiceLocator::GetService<Pools::IPoolService>();
    // Without a pool service or a template nothing is preloaded and nothing is logged.
    if (pools && data->ModalTemplate())
        pools->Preload(engine::Ref<engine::GameObject>(&data->ModalTemplate()->root()), amount);
}

void DialogManager::DialogHidingHandler(BaseModalDialog* dialog) {
    auto it = std::find_if(currentShowDialogs_.begin(), currentShowDialogs_.end(),
                           [dialog](const engine::Ref<BaseModalDialog>& d) {
                               // Compares the bare address, with no need for the reference to
                               // resolve. A dialog that is no longer listed is ignored, so a
                               // repeated call changes nothing.
                               return d.unsafe_raw() == dialog;
                           });
    if (it != currentShowDialogs_.end())
        currentShowDialogs_.erase(it);
}

}  // namespace Rook::UI
