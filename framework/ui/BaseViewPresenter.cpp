#include "framework/ui/BaseViewPresenter.h"

#include "data/localization/ILocalizationService.h"
#include "framework/pooling/IPoolService.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/services/ServiceLocator.h"
#include "framework/ui/BaseScenePresenter.h"

namespace Rook::UI {

namespace {
std::shared_ptr<Rook::Localization::ILocalizationService> Localization() {
    return Rook::Services::ServiceLocator::GetService<Rook::Localization::ILocalizationService>();
}
}  // namespace

BaseViewPresenter::BaseViewPresenter(BaseScenePresenter* scenePresenter,
                                     engine::Ref<engine::Transform> transform)
    : parent_(this), transform_(std::move(transform)), scenePresenter_(scenePresenter) {
    if (scenePresenter_ != nullptr && scenePresenter_->SceneController() != nullptr)
        context_ = engine::Ref<SceneManagement::BaseContext>(
            scenePresenter_->SceneController()->Context());
}

BaseViewPresenter::~BaseViewPresenter() {
    // The service keeps a plain pointer: never leave it dangling.
    if (localizationRegistered_) {
        if (auto service = Localization())
            service->Unregister(this);
    }
}

SceneManagement::BaseContext* BaseViewPresenter::Context() const {
    return context_.get();
}

void BaseViewPresenter::Inititalize() {
    if (initialized_)
        return;
    initialized_ = true;
    AddViews();
    AddChildren();
    for (auto& child : _children)
        child->Inititalize();
}

void BaseViewPresenter::AddChild(std::shared_ptr<BaseViewPresenter> viewPresenter,
                                 bool startingPresenter) {
    if (!viewPresenter || viewPresenter.get() == this)
        return;
    for (const auto& child : _children) {
        if (child == viewPresenter)
            return;
    }
    viewPresenter->parent_ = this;
    if (startingPresenter)
        _startingChildren.push_back(viewPresenter.get());
    _children.push_back(std::move(viewPresenter));
}

void BaseViewPresenter::Show() {
    if (isShowing_)
        return;
    isShowing_ = true;
    for (auto& view : _startingViews) {
        if (view)
            view->Show();
    }
    OnShow();
    onShowing_.Raise();
    for (auto* child : _startingChildren)
        child->Show();
    AfterAllChildrenShown();
    if (auto service = Localization()) {
        localizationRegistered_ = true;
        service->Register(this);
    }
}

void BaseViewPresenter::Hide() {
    if (!isShowing_)
        return;
    isShowing_ = false;
    for (auto& [type, view] : _views) {
        if (view)
            view->Hide();
    }
    onHiding_.Raise();
    for (auto& child : _children)
        child->Hide();
    OnHide();
    if (localizationRegistered_) {
        localizationRegistered_ = false;
        if (auto service = Localization())
            service->Unregister(this);
    }
}

void BaseViewPresenter::Execute() {
    if (!isShowing_)
        return;
    OnExecute();
    for (auto& child : _children) {
        if (child->IsShowing())
            child->Execute();
    }
}

void BaseViewPresenter::Exit() {
    for (auto& child : _children)
        child->Exit();
    OnExit();
    onExiting_.Raise();
}

void BaseViewPresenter::DestroyPresenter() {
    if (scenePresenter_ != nullptr)
        scenePresenter_->RemoveViewPresenter(this);
    Hide();
    Exit();
    auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>();
    for (auto& [type, view] : _views) {
        if (view && pools)
            pools->Despawn(view->gameObjectRef());
    }
}

void BaseViewPresenter::LoadSceneType(const engine::reflect::TypeInfo* type) {
    if (auto* context = Context())
        context->LoadSceneTypeAsync(type);
}

std::string BaseViewPresenter::GetLocalizedString(const std::string& id) const {
    auto service = Localization();
    return service ? service->GetLocalizedString(id) : std::string();
}

std::string BaseViewPresenter::GetLocalizedString(
    const std::string& id, const std::vector<std::string>& parameters) const {
    auto service = Localization();
    return service ? service->GetLocalizedString(id, parameters) : std::string();
}

}  // namespace Rook::UI
