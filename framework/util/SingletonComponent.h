#pragma once
// Component singletons: the one live component of a class in the loaded scenes.
//
//   class PoolManager : public SingletonComponent<PoolManager> { ... };
//   auto manager = PoolManager::Instance();  // none when the scenes hold no PoolManager
//
// SceneSingleton<T> keeps the state per T and per engine: the instance last found, the class searched
// for, an optional template copied when none is found, the count of live singleton components of
// T and whether the one-time "AwakeSingleton" message was sent. The singleton's registration runs
// before the derived class's own Awake and OnDestroy, which need not call any base. Main thread
// only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/reflect/Describe.h"
#include "framework/util/Instantiate.h"

namespace Rook::Util {

class ISingletonComponent {
  public:
    virtual ~ISingletonComponent() = default;
    virtual bool isSingletonObject() const = 0;
};

namespace detail {
// The class's short name from its description, for log lines.
template <typename T>
std::string SingletonTypeName() {
    if constexpr (engine::reflect::Described<T>) {
        return engine::reflect::TypeOf<T>().name();
    } else {
        return "SingletonComponent";
    }
}
}  // namespace detail

template <typename T>
class SceneSingleton {
  public:
    static engine::Ref<T> GetSingleton(bool throwErrorIfNotFound, bool autoCreate) {
        State& s = state();
        if (s._instance)
            return s._instance;
        for (const engine::Ref<T>& found : s._myType.find()) {
            if (found && found->isSingletonObject()) {
                AwakeSingleton_(*found);
                s._instance = found;
                return found;
            }
        }
        if (autoCreate && s._autoCreateTemplate) {
            engine::GameObject& original = *s._autoCreateTemplate;
            engine::Ref<engine::GameObject> copy =
                Rook::Util::Instantiate(original, engine::Vec3{}, engine::Quaternion::identity(),
                                        nullptr);
            if (copy)
                copy->SetName(original.name());
            auto all = s._myType.find();
            if (all.empty()) {
                engine::Log::Error("Auto created object does not have component " + s._myType.name);
                return {};
            }
            s._instance = all.front();
            return s._instance;
        }
        if (throwErrorIfNotFound) {
            engine::Log::Error("No singleton component " + s._myType.name + " found in the scene.");
        }
        return {};
    }

    static void Awake_(T& instance) {
        State& s = state();
        // Saturates instead of wrapping: a count this high cannot be reached by live objects.
        if (s.GlobalInstanceCount_ < INT32_MAX)
            ++s.GlobalInstanceCount_;
        if (s.GlobalInstanceCount_ < 2) {
            s._instance = engine::Ref<T>(&instance);
        } else {
            engine::Log::Info("There is more than one instance of the singleton component " +
                              detail::SingletonTypeName<T>());
        }
        AwakeSingleton_(instance);
    }

    static void AwakeSingleton_(T& instance) {
        State& s = state();
        if (s._awakeSingletonCalled)
            return;
        s._awakeSingletonCalled = true;
        if (engine::GameObject* go = instance.gameObjectOrNull())
            engine::SendMessage(*go, "AwakeSingleton",
                                engine::SendMessageOptions::DontRequireReceiver);
    }

    static void Destroy_() {
        State& s = state();
        if (s.GlobalInstanceCount_ <= 0)
            return;
        --s.GlobalInstanceCount_;
        if (s.GlobalInstanceCount_ == 0) {
            s._awakeSingletonCalled = false;
            s._instance = nullptr;
        }
    }

    static void SetAutoCreateTemplate(engine::Ref<engine::GameObject> autoCreateTemplate) {
        state()._autoCreateTemplate = std::move(autoCreateTemplate);
    }
    // Searches for U, a class derived from T, instead of T.
    template <typename U>
    static void SetType() {
        static_assert(std::is_base_of_v<T, U>);
        state()._myType = SearchType{&FindAll<U>, detail::SingletonTypeName<U>()};
    }

    static std::int32_t GlobalInstanceCount() { return state().GlobalInstanceCount_; }

  private:
    template <typename U>
    static std::vector<engine::Ref<T>> FindAll() {
        std::vector<engine::Ref<T>> out;
        for (const auto& u : engine::GameObject::FindObjectsOfType<U>())
            out.emplace_back(u.get());
        return out;
    }
    struct SearchType {
        std::vector<engine::Ref<T>> (*find)() = &FindAll<T>;
        std::string name = detail::SingletonTypeName<T>();
    };
    struct State {
        engine::Ref<T> _instance;
        SearchType _myType;
        engine::Ref<engine::GameObject> _autoCreateTemplate;
        std::int32_t GlobalInstanceCount_ = 0;
        bool _awakeSingletonCalled = false;
    };
    // Per engine: a new engine starts with no instance and no message sent.
    static State& state() { return engine::EngineLocal<State>(); }
};

template <typename T>
class SingletonComponent : public engine::Behaviour, public ISingletonComponent {
  public:
    bool isSingletonObject() const override { return true; }

    // The instance, searched for when the last one is gone; none (silently) when there is none.
    static engine::Ref<T> Instance() { return SceneSingleton<T>::GetSingleton(false, true); }
    static engine::Ref<T> DoesInstanceExist() {
        return SceneSingleton<T>::GetSingleton(false, false);
    }
    static void ActivateSingletonInstance() { SceneSingleton<T>::GetSingleton(true, true); }
    static void SetSingletonAutoCreate(engine::Ref<engine::GameObject> autoCreateTemplate) {
        SceneSingleton<T>::SetAutoCreateTemplate(std::move(autoCreateTemplate));
    }
    template <typename U>
    static void SetSingletonType() {
        SceneSingleton<T>::template SetType<U>();
    }

  protected:
    // The registration runs by construction, before the class's own Awake and OnDestroy.
    void BaseAwake() final {
        if (isSingletonObject())
            SceneSingleton<T>::Awake_(static_cast<T&>(*this));
    }
    void BaseOnDestroy() final {
        if (isSingletonObject())
            SceneSingleton<T>::Destroy_();
    }
};

}  // namespace Rook::Util
