#pragma once
// BaseSceneController: the one component per scene through which the context initialises,
// enters, ticks, focuses and exits the scene; it owns the scene's root presenter.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reflect/Describe.h"
#include "framework/scenes/BaseContext.h"
#include "framework/ui/BaseScenePresenter.h"

namespace Rook::SceneManagement {

class ISceneController {
  public:
    virtual ~ISceneController() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsEnter() const = 0;
    virtual void Initialize(BaseContext* context) = 0;
    virtual engine::Task<void> RequestAssets() = 0;
    virtual void Enter() = 0;
    virtual void Exit(bool reload) = 0;
    virtual void Execute() = 0;
    virtual void Focus() = 0;
    virtual void Unfocus() = 0;
};

class BaseSceneController : public engine::Behaviour, public ISceneController {
  public:
    bool IsInitialized() const override { return isInitialized_; }
    bool IsEnter() const override { return isEnter_; }
    // The context given to Initialize, or none.
    BaseContext* Context() const { return context_.get(); }
    engine::Ref<UI::BaseScenePresenter> ScenePresenter() const { return _scenePresenter; }
    void SetScenePresenter(engine::Ref<UI::BaseScenePresenter> presenter) {
        _scenePresenter = presenter;
    }

    void Initialize(BaseContext* context) override;
    engine::Task<void> RequestAssets() override = 0;
    void Enter() override;
    void Exit(bool reload) override;
    void Execute() override;
    void Focus() override;
    void Unfocus() override;

    // Queues the asset in the context's preloader; an empty path or id is refused with a
    // warning.
    template <typename T>
    void RequestAsset(const std::string& id, const std::string& path) {
        if (path.empty()) {
            engine::Log::Warning("Asset has null path " + id);
            return;
        }
        if (id.empty()) {
            engine::Log::Warning("Asset has null id " + id);
            return;
        }
        if (auto* context = Context())
            context->RequestAsset<T>(id, path);
    }
    template <typename T>
    std::shared_ptr<T> GetRequestedAsset(const std::string& id) const {
        auto* context = Context();
        return context != nullptr ? context->GetRequestedAsset<T>(id) : nullptr;
    }
    template <typename T>
    bool HasRequestedAsset(const std::string& id) const {
        auto* context = Context();
        return context != nullptr && context->HasRequestedAsset<T>(id);
    }

  protected:
    virtual void AfterPresenterInitialization() {}
    virtual void OnEnter() {}

  private:
    engine::Ref<BaseContext> context_;
    engine::Ref<UI::BaseScenePresenter> _scenePresenter;
    bool isInitialized_ = false;
    bool isEnter_ = false;

    TB_REFLECT(BaseSceneController, "Rook.SceneManagement", engine::Behaviour) {
        type.Field("_scenePresenter", &BaseSceneController::_scenePresenter);
    }
};

// The typed form: Context() converted to T and ScenePresenter() converted to V (none when there
// is none; an object of another class is an invalid conversion, std::bad_cast).
template <typename T, typename V = UI::BaseScenePresenter>
class BaseSceneControllerOf : public BaseSceneController {
  public:
    T* Context() const { return As<T>(BaseSceneController::Context()); }
    V* ScenePresenter() const { return As<V>(BaseSceneController::ScenePresenter().get()); }

  private:
    template <typename To, typename From>
    static To* As(From* from) {
        if (from == nullptr)
            return nullptr;
        auto* typed = dynamic_cast<To*>(from);
        if (typed == nullptr)
            throw std::bad_cast();
        return typed;
    }
};

}  // namespace Rook::SceneManagement
