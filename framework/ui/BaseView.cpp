/*
 * Shows and hides a view by switching its canvas, canvas group, raycasters and game object
 * together. Initialize finds the canvas and raycasters and must run first, since Show and Hide do
 * nothing without a canvas.
 */
#include "framework/ui/BaseView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Type.h"
#include "framework/util/ClassReference.h"

namespace Rook::UI {

engine::Ref<engine::CanvasGroup> BaseView::CanvasGroup() {
    if (_canvasGroup)
        return _canvasGroup;
    // An existing group is preferred and one is added only if none is found; the result is cached
    // for later calls.
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup)
        _canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
    return _canvasGroup;
}

bool BaseView::IsShowing() const {
    return canvas_ && canvas_->enabled();
}

void BaseView::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    gameObject().SetActive(true);
    canvas_ = GetComponent<engine::Canvas>();
    // Gathered once, so raycasters added under the view later are not switched by Show or Hide.
    _graphicRaycasters = GetComponentsInChildren<engine::GraphicRaycaster>(true);
    if (!canvas_) {
        const auto* info = engine::reflect::Registry::Of(*this);
        engine::Log::Error("Canvas not found on view " +
                           (info != nullptr ? info->name() : TypeNames::ShortName<BaseView>()));
    }
}

void BaseView::Show() {
    if (!canvas_)
        return;
    canvas_->SetEnabled(true);
    // Listeners run with the canvas enabled, so IsShowing() is already true, but before the group
    // and raycasters are restored.
    onShowing_.Raise();
    auto group = CanvasGroup();
    group->SetAlpha(1.f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    for (auto& raycaster : _graphicRaycasters) {
        if (raycaster)
            raycaster->SetEnabled(true);
    }
    gameObject().SetActive(true);
}

void BaseView::Hide() {
    if (!canvas_)
        return;
    canvas_->SetEnabled(false);
    auto group = CanvasGroup();
    group->SetAlpha(0.f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    for (auto& raycaster : _graphicRaycasters) {
        if (raycaster)
            raycaster->SetEnabled(false);
    }
    gameObject().SetActive(false);
}

}  // namespace Rook::UI
