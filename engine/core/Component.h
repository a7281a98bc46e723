#pragma once
// Component: something attached to a GameObject. Behaviour: a component with an enabled flag and
// the lifecycle callbacks the frame calls (Awake, OnEnable, Start, Update, LateUpdate, OnDisable,
// OnDestroy, application focus/pause/quit), its own routines and delayed calls.
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
struct Coroutine;

class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject& gameObject() const;
    Transform& transform() const;
    // The owning object, or none once detached.
    Ref<GameObject> gameObjectRef() const;
    // The owning object, or nullptr once destroyed (no throw).
    GameObject* gameObjectOrNull() const { return gameObject_; }

    template <typename T>
    Ref<T> GetComponent() const;
    template <typename T>
    std::vector<Ref<T>> GetComponents() const;
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    Ref<T> GetComponentInParent() const;

    bool awoken() const { return awoken_; }

  protected:
    // Lifecycle hooks. Plain components (Transform, colliders, widgets) may use Awake/OnDestroy.
    virtual void Awake() {}
    virtual void OnDestroy() {}
    // A component's clean-up hook, run right after OnDestroy. Every component that was created
    // (see OnCreate) or woke gets it once when destroyed, whether or not its object was ever
    // active.
    virtual void Dispose() {}
    // Runs once when the component is created with its fields set: for every component of a
    // template copy or of a scene being built, whatever its object's activity. Components that
    // wake when the new tree is placed get it right before their Awake (so in the wake order);
    // the rest (inactive objects) get it right after, parents first. A component added in code
    // gets it right before its first Awake (or never, when it never wakes).
    virtual void OnCreate() {}

    // The own part of a base class in a step, which the engine runs right before the hook of
    // the same step, so that an override of Awake, OnDestroy or Dispose never has to call its
    // base: BaseAwake before Awake, BaseOnDestroy before OnDestroy, BaseDispose before Dispose.
    // Only classes made to be derived from fill these (and mark them final).
    virtual void BaseAwake() {}
    virtual void BaseOnDestroy() {}
    virtual void BaseDispose() {}

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool created_ = false;
    bool isBehaviour_ = false;  // set by Behaviour: the lifecycle tells them apart without a cast
};

class Behaviour : public Component {
  public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Component routines: run to the first yield now, end with this component (destroy) or its
    // object's deactivation.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Delayed call of one of this component's own operations after `seconds` of scaled time.
    // Operations are made callable by name with DefineInvokable.
    void Invoke(std::string_view methodName, float seconds);
    void InvokeRepeating(std::string_view methodName, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    bool started() const { return started_; }

  protected:
    void DefineInvokable(std::string name, std::function<void()> fn);

    // The own part of a base class in Update and OnDisable, run right before the hook (see
    // Component::BaseAwake). BaseUpdate runs only for behaviours that call RunBaseUpdate() in
    // their constructor, so the frame pays nothing for the others.
    virtual void BaseUpdate() {}
    virtual void BaseOnDisable() {}
    void RunBaseUpdate() { runsBaseUpdate_ = true; }

  private:
    friend class Lifecycle;
    friend class GameObject;
    template <typename T>
    friend void NoteFrameHooks(T& component);
    bool runsBaseUpdate_ = false;
    // Whether the concrete class has its own Update / LateUpdate: the frame visits only those
    // that do. Set where the class is known (NoteFrameHooks); a behaviour made elsewhere is
    // visited by both.
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    struct Invokable {
        std::string name;
        std::function<void()> fn;
    };
    struct PendingInvoke {
        std::string name;
        double dueTime;     // on the scaled clock
        double repeatRate;  // < 0: once
    };
    void TickInvokes();

    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    // Places in the frame's lists (enabled behaviours, those with Update, those with
    // LateUpdate), -1 when not in the list.
    std::int32_t slots_[3] = {-1, -1, -1};
    std::vector<Invokable> invokables_;
    std::vector<PendingInvoke> invokes_;
    bool invokeRegistered_ = false;
};

using MonoBehaviour = Behaviour;

// True when T (or a class between it and Behaviour) declares its own Update / LateUpdate. An
// override the caller cannot name (protected or private) counts as one.
template <typename T>
inline constexpr bool kHasOwnUpdate =
    !requires { { &T::Update } -> std::same_as<void (Behaviour::*)()>; };
template <typename T>
inline constexpr bool kHasOwnLateUpdate =
    !requires { { &T::LateUpdate } -> std::same_as<void (Behaviour::*)()>; };

// Records on a freshly made component of concrete class T which per-frame hooks its class has.
// The factories call it (AddComponent<T>, described classes made by name); nothing to do for a
// component that is no behaviour.
template <typename T>
void NoteFrameHooks(T& component) {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        Behaviour& b = component;
        b.hasUpdate_ = kHasOwnUpdate<T>;
        b.hasLateUpdate_ = kHasOwnLateUpdate<T>;
    }
}

}  // namespace engine
