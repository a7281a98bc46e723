#pragma once
// BaseView: a component on an object with its own canvas, shown and hidden by the view
// presenter that added it. `instanceId` ("default" unless the designer sets another) tells apart
// views of one class under one root.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Rook::UI {

class BaseViewPresenter;

class BaseView : public engine::Behaviour {
  public:
    const std::string& InstanceId() const { return instanceId; }
    engine::Ref<engine::Canvas> Canvas() const { return canvas_; }
    // The cached canvas group; else the one on the view's object; else a new one added there.
    engine::Ref<engine::CanvasGroup> CanvasGroup();
    // The canvas's enabled flag; false for a view without a canvas.
    bool IsShowing() const;
    bool Initialized() const { return initialized_; }
    engine::Event<>& OnShowing() { return onShowing_; }
    BaseViewPresenter* ViewPresenter() const { return viewPresenter_; }
    void SetViewPresenter(BaseViewPresenter* presenter) { viewPresenter_ = presenter; }

    // Once: activates the object, finds the canvas on it and every raycaster below it.
    virtual void Initialize();
    void Dispose() override {}
    virtual void Show();
    virtual void Hide();

    std::string instanceId = "default";

  private:
    engine::Ref<engine::Canvas> canvas_;
    std::vector<engine::Ref<engine::GraphicRaycaster>> _graphicRaycasters;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool initialized_ = false;
    engine::Event<> onShowing_;
    BaseViewPresenter* viewPresenter_ = nullptr;

    TB_REFLECT(BaseView, "Rook.UI", engine::Behaviour) {
        type.Field("instanceId", &BaseView::instanceId);
    }
};

}  // namespace Rook::UI
