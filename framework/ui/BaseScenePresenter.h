#pragma once
// BaseScenePresenter: the root of a scene's presenter tree, a component on the scene's main
// canvas. It keeps the registered view presenters by run-time class and id and passes the
// scene's frame, hide, exit and focus calls to them in registration order.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/BaseViewPresenter.h"
#include "framework/util/ClassReference.h"

namespace Rook::SceneManagement {
class BaseSceneController;
}

namespace Rook::UI {

class BaseScenePresenter : public engine::Behaviour {
  public:
    BaseScenePresenter() = default;

    engine::Ref<engine::Canvas> Canvas() const { return canvas_; }
    engine::Ref<engine::Transform> Transform() const { return transform_; }
    // The controller that entered the scene, or none.
    SceneManagement::BaseSceneController* SceneController() const;

    virtual void Initialize(SceneManagement::BaseSceneController* sceneController);
    virtual void Show() {}
    virtual void Hide();
    virtual void Execute();
    virtual void Exit();
    virtual void Focus();
    virtual void Unfocus();

    // Registers under the presenter's run-time class and `id`, then initialises it; a second
    // presenter under a class and id in use is refused with an error.
    void AddViewPresenter(std::shared_ptr<BaseViewPresenter> viewPresenter, const std::string& id);
    // Unregisters every presenter of this presenter's class, and drops it from the list.
    void RemoveViewPresenter(BaseViewPresenter* viewPresenter);
    std::shared_ptr<BaseViewPresenter> GetViewPresenter(std::type_index type,
                                                        const std::string& id);
    template <typename T>
    std::shared_ptr<T> GetViewPresenter(const std::string& id) {
        auto inner = _viewPresenterLookup.find(std::type_index(typeid(T)));
        if (inner == _viewPresenterLookup.end()) {
            LogTypeNotFound(TypeNames::FullName<T>());
            return nullptr;
        }
        auto it = inner->second.find(id);
        if (it == inner->second.end()) {
            LogTypeNotFound(TypeNames::FullName<T>() + " " + id);
            return nullptr;
        }
        // Stored under T's own run-time class: the presenter is a T.
        return std::static_pointer_cast<T>(it->second);
    }
    template <typename T>
    bool HasViewPresenter(const std::string& key) const {
        auto inner = _viewPresenterLookup.find(std::type_index(typeid(T)));
        return inner != _viewPresenterLookup.end() && inner->second.count(key) != 0;
    }
    const std::vector<std::shared_ptr<BaseViewPresenter>>& Presenters() const {
        return _presenters;
    }

    // Spawns `viewTemplate` through the pool service, parents it under this rectangle as the
    // first child, stretched over it; returns its transform (none when nothing was spawned).
    engine::Ref<engine::Transform> AddViewDynamic(
        const engine::Ref<engine::GameObject>& viewTemplate);

  private:
    static void LogTypeNotFound(const std::string& what);

    std::vector<std::shared_ptr<BaseViewPresenter>> _presenters;
    std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<BaseViewPresenter>>>
        _viewPresenterLookup;
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::Transform> transform_;
    engine::Ref<SceneManagement::BaseSceneController> sceneController_;

    TB_REFLECT(BaseScenePresenter, "Rook.UI", engine::Behaviour) {}
};

// The typed form: Initialize(T*) runs after the base's, with the controller converted to T.
template <typename T>
class BaseScenePresenterOf : public BaseScenePresenter {
  public:
    void Initialize(SceneManagement::BaseSceneController* sceneController) override {
        BaseScenePresenter::Initialize(sceneController);
        Initialize(SceneController());
    }
    T* SceneController() const {
        auto* base = BaseScenePresenter::SceneController();
        if (base == nullptr)
            return nullptr;
        auto* typed = dynamic_cast<T*>(base);
        if (typed == nullptr)
            throw std::bad_cast();
        return typed;
    }

  protected:
    virtual void Initialize(T* sceneController) = 0;
};

}  // namespace Rook::UI
