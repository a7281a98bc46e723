#pragma once
// Engine-internal: activation, the per-frame registries and destruction. Not for game code.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

class Lifecycle {
  public:
    // Recomputes activeInHierarchy below (and including) `go` after its parent, attachment or own
    // flag changed, running Awake/OnEnable or OnDisable where it changed.
    static void Refresh(GameObject& go);
    // Runs the creation hook of every component of the tree under (and including) `root` that
    // has not had it, parents first: for a template copy or a scene's objects once they are
    // placed (the components that woke then had it right before their Awake).
    static void CreateTree(GameObject& root);
    // A component just added to `go`.
    static void ComponentAdded(GameObject& go, Component& c);
    static void BehaviourEnabledChanged(Behaviour& b);

    // Frame phases.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunInvokes();
    static void RunDeferredDestroys(float dt);

    static void QueueDestroy(Object& obj, float delaySeconds);
    static void DestroyNow(Object& obj);

    static void BroadcastFocus(bool focus);
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();

    static std::size_t activeBehaviourCount();
    static void RegisterInvoker(Behaviour& b);
    static void UnregisterInvoker(Behaviour& b);
    static void Reset();

  private:
    // The component as a behaviour, or nullptr (a flag, not a cast through the hierarchy).
    static Behaviour* AsBehaviour(Component& c) {
        return c.isBehaviour_ ? static_cast<Behaviour*>(&c) : nullptr;
    }
    static void Activate(GameObject& go);
    static void Deactivate(GameObject& go);
    static void Enable(Behaviour& b);
    static void Disable(Behaviour& b);
    static void AwakeComponent(Component& c);
    static void Create(Component& c);
    static void DestroyGameObject(GameObject& go);
    static void DestroyComponent(Component& c);
    static void RunOnDestroy(Component& c);
    static void Mark(GameObject& go);

  public:
    // Engine-internal bookkeeping of the frame's lists: b's place in list `list`.
    static std::int32_t& SlotOf(Behaviour& b, int list);
    static void Unregister(Behaviour& b);
};

// Runs a lifecycle callback, logging (never propagating) what it throws.
template <typename F>
void SafeCall(F&& f) {
    try {
        f();
    } catch (...) {
        Log::CurrentException();
    }
}

}  // namespace engine
