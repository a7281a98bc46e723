/*
 * Registers view presenters and fans the scene's calls out to them. The lookup map, keyed by class
 * and then id, serves GetViewPresenter, while the ordered list drives Hide, Execute, Exit, Focus
 * and Unfocus. Both hold shared ownership of a presenter. Views can also be spawned from the pool
 * and stretched under this object.
 */
#include "framework/ui/BaseScenePresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/pooling/IPoolService.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/services/ServiceLocator.h"
#include "framework/util/TransformExtension.h"

namespace Rook::UI {

SceneManagement::BaseSceneController* BaseScenePresenter::SceneController() const {
    return sceneController_.get();
}

// Canvas() and Transform() give empty references until this has run, and Canvas() stays empty if
// the object has no canvas component.
void BaseScenePresenter::Initialize(SceneManagement::BaseSceneController* sceneController) {
    sceneController_ = engine::Ref<SceneManagement::BaseSceneController>(sceneController);
    transform_ = engine::Ref<engine::Transform>(&transform());
    canvas_ = GetComponent<engine::Canvas>();
    _viewPresenterLookup.clear();
}

void BaseScenePresenter::AddViewPresenter(std::shared_ptr<BaseViewPresenter> viewPresenter,
                                          const std::string& id) {
    if (!viewPresenter)
        return;
    // Taken from the object, not the pointer's declared type, so a derived presenter is filed
    // under its own class and a lookup by its base class does not find it.
    const std::type_index type(typeid(*viewPresenter));
    auto& inner = _viewPresenterLookup[type];
    if (inner.count(id) != 0) {
        engine::Log::Error("Duplicate adding view presenter " + TypeNames::FullName(type) + " " +
                           id);
        return;
    }
    // Entered before Inititalize is called, so the presenter can already be found by code that
    // runs inside that call.
    inner[id] = viewPresenter;
    _presenters.push_back(viewPresenter);
    viewPresenter->Inititalize();
}

void BaseScenePresenter::RemoveViewPresenter(BaseViewPresenter* viewPresenter) {
    if (viewPresenter == nullptr)
        return;
    _viewPresenterLookup.erase(std::type_index(typeid(*viewPresenter)));
    // The map entry and this list entry are both owners. Once both are dropped the presenter may
    // be destroyed, so the caller's raw pointer must not be used afterwards unless someone else
    // holds a share.
    std::erase_if(_presenters, [&](const auto& p) { return p.get() == viewPresenter; });
}

std::shared_ptr<BaseViewPresenter> BaseScenePresenter::GetViewPresenter(std::type_index type,
                                                                        const std::string& id) {
    // Uses find rather than the index operator, so a failed lookup adds no empty entry for the
    // class.
    auto inner = _viewPresenterLookup.find(type);
    if (inner != _viewPresenterLookup.end()) {
        auto it = inner->second.find(id);
        if (it != inner->second.end())
            return it->second;
    }
    LogTypeNotFound(TypeNames::FullName(type) + " " + id);
    return nullptr;
}

void BaseScenePresenter::LogTypeNotFound(const std::string& what) {
    engine::Log::Error("View presenter type not found " + what);
}

// Each loop runs over a copy: a presenter may unregister itself while it is called.
void BaseScenePresenter::Hide() {
    // The copy also shares ownership: a presenter removed during the pass stays alive and still
    // gets its call, and one added during the pass waits for the next.
    for (auto presenters = _presenters; auto& p : presenters)
        p->Hide();
}

void BaseScenePresenter::Execute() {
    for (auto presenters = _presenters; auto& p : presenters)
        p->Execute();
}

void BaseScenePresenter::Exit() {
    for (auto presenters = _presenters; auto& p : presenters) {
        // A presenter that is still showing is hidden before it exits; one already hidden gets
        // Exit alone.
        if (p->IsShowing())
            p->Hide();
        p->Exit();
    }
}

void BaseScenePresenter::Focus() {
    for (auto presenters = _presenters; auto& p : presenters)
        p->Focus();
}

void BaseScenePresenter::Unfocus() {
    for (auto presenters = _presenters; auto& p : presenters)
        p->Unfocus();
}

engine::Ref<engine::Transform> BaseScenePresenter::AddViewDynamic(
    const engine::Ref<engine::GameObject>& viewTemplate) {
    auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>();
    if (!pools)
        return nullptr;
    auto spawned = pools->Spawn(viewTemplate);
    if (!spawned)
        return nullptr;
    auto& viewTransform = spawned->transform();
    TransformExtension::SetParentUI(viewTransform, transform());
    viewTransform.SetAsFirstSibling();
    // A transform without a rectangle is only parented and ordered.
    if (auto rect = TransformExtension::rectTransform(viewTransform)) {
        rect->SetOffsetMin({0.f, 0.f});
        rect->SetOffsetMax({0.f, 0.f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchorMin({0.f, 0.f});
        rect->SetAnchorMax({1.f, 1.f});
    }
    return engine::Ref<engine::Transform>(&viewTransform);
}

}  // namespace Rook::UI
