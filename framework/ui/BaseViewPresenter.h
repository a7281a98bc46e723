#pragma once
// BaseViewPresenter: a plain object owning a group of views found under its root transform, and
// child presenters. Show and Hide are idempotent and run in a fixed order (views, hook, event,
// children); a showing presenter is registered with the localization service.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "data/localization/ILocalizable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "framework/ui/BaseView.h"
#include "framework/util/ClassReference.h"

namespace Rook::SceneManagement {
class BaseContext;
}

namespace Rook::UI {

class BaseScenePresenter;

class BaseViewPresenter : public Rook::Localization::ILocalizable {
  public:
    BaseViewPresenter(BaseScenePresenter* scenePresenter, engine::Ref<engine::Transform> transform);
    ~BaseViewPresenter() override;
    BaseViewPresenter(const BaseViewPresenter&) = delete;
    BaseViewPresenter& operator=(const BaseViewPresenter&) = delete;

    BaseViewPresenter* Parent() const { return parent_; }
    bool IsChildPresenter() const { return parent_ != this; }
    engine::Ref<engine::Transform> Transform() const { return transform_; }
    SceneManagement::BaseContext* Context() const;
    BaseScenePresenter* ScenePresenter() const { return scenePresenter_; }
    bool IsShowing() const { return isShowing_; }
    bool Initialized() const { return initialized_; }
    engine::Event<>& OnShowing() { return onShowing_; }
    engine::Event<>& OnHiding() { return onHiding_; }
    engine::Event<>& OnExiting() { return onExiting_; }

    // One-time initialisation: AddViews, AddChildren, then the children's, depth first.
    void Inititalize();

    template <typename T>
    engine::Ref<T> AddView(const std::string& id, bool startingView);
    template <typename T>
    engine::Ref<T> GetView(bool includeChildren = false) const;
    template <typename T>
    bool HasView() const {
        return _views.count(std::type_index(typeid(T))) != 0;
    }
    void AddChild(std::shared_ptr<BaseViewPresenter> viewPresenter, bool startingPresenter);
    // The first child of exactly class T, or none with an error.
    template <typename T>
    std::shared_ptr<T> TryGetChild() const;

    void Show();
    void Hide();
    void Execute();
    void Exit();
    virtual void Focus() {}
    virtual void Unfocus() {}
    void DestroyPresenter();
    // Asks the context for a change to the scene of controller class T.
    template <typename T>
    void LoadScene() {
        LoadSceneType(&engine::reflect::TypeOf<T>());
    }
    void LoadSceneType(const engine::reflect::TypeInfo* type);

    std::string GetLocalizedString(const std::string& id) const;
    std::string GetLocalizedString(const std::string& id,
                                   const std::vector<std::string>& parameters) const;

    void OnLocalizing(engine::SystemLanguage) override {}

  protected:
    virtual void AddViews() = 0;
    virtual void AddChildren() = 0;
    virtual void AfterAllChildrenShown() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnExecute() {}
    virtual void OnExit() {}

  private:
    std::map<std::type_index, engine::Ref<BaseView>> _views;
    std::vector<engine::Ref<BaseView>> _startingViews;
    std::vector<std::shared_ptr<BaseViewPresenter>> _children;
    std::vector<BaseViewPresenter*> _startingChildren;
    BaseViewPresenter* parent_;
    engine::Ref<engine::Transform> transform_;
    engine::Ref<SceneManagement::BaseContext> context_;
    BaseScenePresenter* scenePresenter_;
    engine::Event<> onShowing_;
    engine::Event<> onHiding_;
    engine::Event<> onExiting_;
    bool isShowing_ = false;
    bool initialized_ = false;
    bool localizationRegistered_ = false;
};

template <typename T>
engine::Ref<T> BaseViewPresenter::AddView(const std::string& id, bool startingView) {
    auto held = _views.find(std::type_index(typeid(T)));
    if (held != _views.end()) {
        engine::Log::Error("Duppicated view " + TypeNames::ShortName<T>());
        return engine::Ref<T>(dynamic_cast<T*>(held->second.get()));
    }
    if (transform_) {
        for (auto& view : transform_->gameObject().GetComponentsInChildren<T>(true)) {
            if (!view || view->InstanceId() != id)
                continue;
            view->Initialize();
            // Filed under the class asked for, so HasView<T> and GetView<T> find it.
            _views[std::type_index(typeid(T))] = engine::Ref<BaseView>(view.get());
            if (startingView)
                _startingViews.push_back(engine::Ref<BaseView>(view.get()));
            view->SetViewPresenter(this);
            return view;
        }
    }
    engine::Log::Error("View does not exist " + TypeNames::ShortName<T>());
    return nullptr;
}

template <typename T>
engine::Ref<T> BaseViewPresenter::GetView(bool includeChildren) const {
    auto own = _views.find(std::type_index(typeid(T)));
    if (own != _views.end())
        return engine::Ref<T>(dynamic_cast<T*>(own->second.get()));
    if (includeChildren) {
        for (const auto& child : _children) {
            auto it = child->_views.find(std::type_index(typeid(T)));
            if (it != child->_views.end())
                return engine::Ref<T>(dynamic_cast<T*>(it->second.get()));
        }
    }
    engine::Log::Error("View does not exist " + TypeNames::ShortName<T>());
    return nullptr;
}

template <typename T>
std::shared_ptr<T> BaseViewPresenter::TryGetChild() const {
    for (const auto& child : _children) {
        if (std::type_index(typeid(*child)) == std::type_index(typeid(T)))
            return std::static_pointer_cast<T>(child);
    }
    engine::Log::Error("Child does not exist " + TypeNames::ShortName<T>());
    return nullptr;
}

// The typed form: Parent() converted to P.
template <typename P>
class BaseViewPresenterOf : public BaseViewPresenter {
  public:
    using BaseViewPresenter::BaseViewPresenter;
    P* Parent() const { return dynamic_cast<P*>(BaseViewPresenter::Parent()); }
};

}  // namespace Rook::UI
