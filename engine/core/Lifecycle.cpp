/*
 * Runs the hooks of components, from creation and waking through the frame passes to destruction.
 * Refresh compares an object's wanted active state with its current one and sends Activate or
 * Deactivate down the tree, which put behaviours into the pass lists of one shared state or take
 * them out. Starts, invokes and delayed destroys wait in queues beside those lists. Hooks may
 * change the tree or the lists while they run, so loops work on copies or by index, removals leave
 * holes, and flags are tested again after a hook. RunStarts has to reach a behaviour before the
 * update passes will call it.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/async/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct DeferredDestroy {
    Ref<Object> target;
    double remaining;
    // Frame of the request; the delay is not reduced during that frame.
    std::int64_t frame;
};

// One of the frame's lists of behaviours, in the order they were enabled. Removals leave holes
// (nullptr) that are compacted once they make up half the list and no pass over it is running,
// so a run of disables (destroying a tree) costs its own size, not the size of the list each.
struct PassList {
    // Raw pointers that own nothing, so a behaviour must leave its lists before it is freed.
    std::vector<Behaviour*> items;
    std::size_t holes = 0;
    int iterating = 0;
};

enum ListId : int { kEnabled = 0, kUpdates = 1, kLateUpdates = 2, kLists = 3 };

struct LifecycleState {
    // kEnabled: every enabled behaviour of an active object (focus, pause and quit go to these);
    // kUpdates / kLateUpdates: the ones among them whose class has Update / LateUpdate.
    PassList lists[kLists];
    std::vector<Ref<Behaviour>> startQueue;
    std::vector<Ref<Behaviour>> invokers;
    std::vector<DeferredDestroy> destroys;
};

LifecycleState& L() {
    static LifecycleState state;
    return state;
}

// Routines are keyed by address. Going through Object first fixes which base's address is used, as
// a void pointer taken from another base could differ.
const void* OwnerKey(const Component& c) {
    return static_cast<const Object*>(&c);
}

void Compact(int id) {
    PassList& l = L().lists[id];
    // With 10 entries, 4 holes are left alone (8 < 10) and the fifth triggers the compaction.
    // During a pass nothing may move, or the running index would skip or repeat entries.
    if (l.holes == 0 || l.iterating > 0 || l.holes * 2 < l.items.size())
        return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < l.items.size(); ++r) {
        Behaviour* b = l.items[r];
        if (b == nullptr)
            continue;
        l.items[w] = b;
        // Leave finds an entry by its slot, so each moved behaviour needs its new index.
        Lifecycle::SlotOf(*b, id) = static_cast<std::int32_t>(w);
        ++w;
    }
    l.items.resize(w);
    l.holes = 0;
}

void Join(Behaviour& b, int id) {
    PassList& l = L().lists[id];
    std::int32_t& slot = Lifecycle::SlotOf(b, id);
    // A slot of zero or more means already listed, which makes a second Join harmless.
    if (slot >= 0)
        return;
    slot = static_cast<std::int32_t>(l.items.size());
    l.items.push_back(&b);
}

void Leave(Behaviour& b, int id) {
    PassList& l = L().lists[id];
    std::int32_t& slot = Lifecycle::SlotOf(b, id);
    if (slot < 0)
        return;
    if (static_cast<std::size_t>(slot) < l.items.size()) {
        l.items[static_cast<std::size_t>(slot)] = nullptr;
        ++l.holes;
    }
    slot = -1;
    Compact(id);
}

// Visits the list as it stood when the pass began (behaviours enabled meanwhile wait for the
// next pass; removed ones are skipped). An empty list costs nothing.
template <typename F>
void ForEachIn(int id, F&& f) {
    PassList& l = L().lists[id];
    // The count is fixed here, and entries are read by index because a Join during the pass can
    // reallocate the vector.
    const std::size_t n = l.items.size();
    if (n == l.holes)
        return;
    // A counter rather than a flag, so that the end of a nested pass does not allow compaction
    // under the outer one.
    ++l.iterating;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = l.items[i];
        if (b != nullptr)
            f(*b);
    }
    --l.iterating;
    Compact(id);
}

}  // namespace

std::int32_t& Lifecycle::SlotOf(Behaviour& b, int list) {
    return b.slots_[list];
}

void Lifecycle::Refresh(GameObject& go) {
    if (go.destroyed())
        return;
    Transform* parent = go.transform().parent();
    // A root is active only inside a scene, a child only below an active parent. An object
    // switched on under an inactive parent therefore stays inactive until that parent is
    // activated.
    bool desired = go.activeSelf_ && (parent != nullptr ? parent->gameObject().activeInHierarchy_
                                                        : go.scene_ != nullptr);
    if (desired == go.activeInHierarchy_)
        return;
    if (desired) {
        Activate(go);
    } else {
        Deactivate(go);
    }
}

void Lifecycle::Create(Component& c) {
    if (c.created_)
        return;
    // Set before the hook, so a nested call from OnCreate does not run it again.
    c.created_ = true;
    SafeCall([&] { c.OnCreate(); });
}

void Lifecycle::CreateTree(GameObject& root) {
    // A tree that woke whole when it was placed has nothing left to create: no hook runs, so
    // it needs no snapshot of its lists to stay alive through them. (Reads flags only.)
    struct Check {
        static bool Created(const GameObject& go) {
            for (const auto& c : go.components_) {
                if (!c->destroyed() && !c->created_)
                    return false;
            }
            for (const auto& k : go.transform_->children_) {
                if (!k->destroyed() && !Created(*k))
                    return false;
            }
            return true;
        }
    };
    if (Check::Created(root))
        return;
    // The copies share ownership, so a component or child removed by a hook outlives the loop.
    // Those added meanwhile are not visited by it.
    auto comps = root.components_;
    for (auto& c : comps) {
        if (!c->destroyed())
            Create(*c);
    }
    auto kids = root.transform_->children_;
    for (auto& k : kids) {
        if (!k->destroyed())
            CreateTree(*k);
    }
}

void Lifecycle::AwakeComponent(Component& c) {
    if (c.awoken_)
        return;
    Create(c);
    // OnCreate may already have woken or destroyed the component, so both flags are read again.
    if (c.awoken_ || c.destroyed())
        return;
    c.awoken_ = true;
    SafeCall([&] { c.BaseAwake(); });
    SafeCall([&] { c.Awake(); });
}

void Lifecycle::Enable(Behaviour& b) {
    auto& s = L();
    if (b.slots_[kEnabled] >= 0)
        return;
    // The lists are joined before OnEnable runs, so a handler that switches its behaviour off
    // finds slots to give up.
    Join(b, kEnabled);
    if (b.hasUpdate_ || b.runsBaseUpdate_)
        Join(b, kUpdates);
    if (b.hasLateUpdate_)
        Join(b, kLateUpdates);
    // The queued flag keeps a behaviour that is disabled and enabled again before RunStarts from
    // being queued twice.
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        s.startQueue.emplace_back(&b);
    }
    SafeCall([&] { b.OnEnable(); });
}

void Lifecycle::Disable(Behaviour& b) {
    if (b.slots_[kEnabled] < 0)
        return;
    // Leaving first sets the slot to -1, so a nested Disable from either hook returns at once.
    for (int id = 0; id < kLists; ++id)
        Leave(b, id);
    SafeCall([&] { b.BaseOnDisable(); });
    SafeCall([&] { b.OnDisable(); });
}

void Lifecycle::Unregister(Behaviour& b) {
    for (int id = 0; id < kLists; ++id)
        Leave(b, id);
}

void Lifecycle::Activate(GameObject& go) {
    // Set before any hook, because the checks below use it to notice that a hook has switched the
    // object off again.
    go.activeInHierarchy_ = true;
    auto comps = go.components_;
    for (auto& c : comps) {
        if (c->destroyed() || !go.activeInHierarchy_)
            continue;
        // Each component is woken and enabled before the next one is woken, so an early OnEnable
        // can run ahead of a later component's Awake.
        AwakeComponent(*c);
        if (auto* b = AsBehaviour(*c);
            b != nullptr && b->enabled_ && !b->destroyed() && go.activeInHierarchy_) {
            Enable(*b);
        }
    }
    auto kids = go.transform_->children_;
    for (auto& k : kids) {
        if (!go.activeInHierarchy_)
            break;
        // A child that a hook has already activated is not activated again.
        if (!k->destroyed() && k->activeSelf_ && !k->activeInHierarchy_)
            Activate(*k);
    }
}

void Lifecycle::Deactivate(GameObject& go) {
    go.activeInHierarchy_ = false;
    auto comps = go.components_;
    for (auto& c : comps) {
        if (c->destroyed())
            continue;
        if (auto* b = AsBehaviour(*c))
            Disable(*b);
        // Applies to every component, not only behaviours.
        StopAllRoutines(OwnerKey(*c));
    }
    auto kids = go.transform_->children_;
    for (auto& k : kids) {
        if (!k->destroyed() && k->activeInHierarchy_)
            Deactivate(*k);
    }
}

void Lifecycle::ComponentAdded(GameObject& go, Component& c) {
    if (!go.activeInHierarchy_)
        return;
    AwakeComponent(c);
    if (auto* b = AsBehaviour(c);
        b != nullptr && b->enabled_ && !b->destroyed() && go.activeInHierarchy_) {
        Enable(*b);
    }
}

void Lifecycle::BehaviourEnabledChanged(Behaviour& b) {
    // On an inactive object the flag is merely stored; Activate reads it later.
    if (b.destroyed() || b.gameObject_ == nullptr || !b.gameObject_->activeInHierarchy_)
        return;
    if (b.enabled_) {
        Enable(b);
    } else {
        Disable(b);
    }
}

void Lifecycle::RunStarts() {
    auto& s = L();
    if (s.startQueue.empty())
        return;
    // Taking the queue out lets Start enable other behaviours: they go into the emptied queue and
    // wait for the next RunStarts.
    auto queue = std::move(s.startQueue);
    s.startQueue.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.get();
        if (b == nullptr)
            continue;
        // Cleared before the test below, otherwise a behaviour that is disabled now could never be
        // queued again.
        b->startQueued_ = false;
        if (b->started_ || b->slots_[kEnabled] < 0)
            continue;  // disabled again: queued on next enable
        b->started_ = true;
        SafeCall([&] { b->Start(); });
    }
}

void Lifecycle::RunUpdates() {
    ForEachIn(kUpdates, [](Behaviour& b) {
        // A behaviour enabled after this frame's starts is listed but not started, so it is passed
        // over.
        if (!b.started_)
            return;
        if (b.runsBaseUpdate_)
            SafeCall([&] { b.BaseUpdate(); });
        SafeCall([&] { b.Update(); });
    });
}

void Lifecycle::RunLateUpdates() {
    ForEachIn(kLateUpdates, [](Behaviour& b) {
        if (b.started_)
            SafeCall([&] { b.LateUpdate(); });
    });
}

void Lifecycle::RegisterInvoker(Behaviour& b) {
    // Duplicates are not filtered here; invokeRegistered_ marks a behaviour as listed, and
    // RunInvokes clears it on removal.
    L().invokers.emplace_back(&b);
}

void Lifecycle::RunInvokes() {
    auto& s = L();
    if (s.invokers.empty())
        return;
    // A copy, since an invoked method may register further behaviours.
    auto list = s.invokers;
    for (auto& ref : list) {
        if (Behaviour* b = ref.get())
            b->TickInvokes();
    }
    std::erase_if(s.invokers, [](const Ref<Behaviour>& r) {
        Behaviour* b = r.get();
        if (b == nullptr)
            return true;
        if (b->invokes_.empty()) {
            b->invokeRegistered_ = false;
            return true;
        }
        return false;
    });
}

void Lifecycle::QueueDestroy(Object& obj, float delaySeconds) {
    // A negative delay counts as zero.
    L().destroys.push_back(
        {Ref<Object>(&obj), std::max(0.0, static_cast<double>(delaySeconds)), Time::frameCount()});
}

void Lifecycle::RunDeferredDestroys(float dt) {
    auto& s = L();
    // Destroys queued by OnDestroy handlers run in the same pass.
    for (int guard = 0; guard < 64 && !s.destroys.empty(); ++guard) {
        std::vector<DeferredDestroy> due;
        std::vector<DeferredDestroy> later;
        for (auto& d : s.destroys) {
            // A delay of 0.5 queued in frame 10 is still 0.5 after that frame's pass, while a
            // delay of 0 is due in it.
            if (d.remaining > 0.0 && d.frame < Time::frameCount())
                d.remaining -= dt;
            if (d.remaining <= 0.0) {
                due.push_back(std::move(d));
            } else {
                later.push_back(std::move(d));
            }
        }
        // Stored before anything is destroyed, so that requests made by the handlers are added to
        // this list and not overwritten.
        s.destroys = std::move(later);
        if (due.empty())
            break;
        for (auto& d : due) {
            if (Object* o = d.target.get())
                DestroyNow(*o);
        }
        // Newly queued entries of this frame that have no delay are handled by the next pass;
        // delayed ones wait for later frames.
        bool anyDue = std::any_of(s.destroys.begin(), s.destroys.end(),
                                  [](const DeferredDestroy& d) { return d.remaining <= 0.0; });
        if (!anyDue)
            break;
    }
}

void Lifecycle::RunOnDestroy(Component& c) {
    StopAllRoutines(OwnerKey(c));
    if (auto* b = AsBehaviour(c)) {
        b->invokes_.clear();
    }
    // OnDestroy answers Awake, so a component that never woke does not get it. One that was only
    // created still gets the dispose hooks.
    if (c.awoken_) {
        SafeCall([&] { c.BaseOnDestroy(); });
        SafeCall([&] { c.OnDestroy(); });
    }
    if (c.awoken_ || c.created_) {
        SafeCall([&] { c.BaseDispose(); });
        SafeCall([&] { c.Dispose(); });
    }
}

void Lifecycle::DestroyGameObject(GameObject& go) {
    // Removal from the parent or scene below may drop the last owner while the object is still in
    // use here.
    auto keepAlive = std::static_pointer_cast<GameObject>(go.shared_from_this());
    // Deactivating first makes OnDisable run across the tree before any OnDestroy.
    if (go.activeInHierarchy_)
        Deactivate(go);
    // OnDestroy over the subtree, parent first.
    struct Walk {
        static void Run(GameObject& g) {
            auto comps = g.components_;
            for (auto& c : comps) {
                if (!c->destroyed())
                    Lifecycle::RunOnDestroy(*c);
            }
            auto kids = g.transform_->children_;
            for (auto& k : kids) {
                if (!k->destroyed())
                    Run(*k);
            }
        }
    };
    // The handlers run while the tree is still attached and unmarked, so they can reach parents,
    // siblings and components.
    Walk::Run(go);
    // Detach from the owner.
    Transform& t = go.transform();
    if (t.parent_ != nullptr) {
        auto& siblings = t.parent_->children_;
        std::erase_if(siblings, [&](const auto& c) { return c.get() == &go; });
        t.parent_ = nullptr;
    } else if (go.scene_ != nullptr) {
        go.scene_->RemoveRoot(&go);
    }
    Mark(go);
    Transform::NoteHierarchyChanged();
}

void Lifecycle::Mark(GameObject& go) {
    go.MarkDestroyed();
    for (auto& c : go.components_) {
        // Takes out any behaviour that a destroy handler has enabled again, since the lists hold
        // raw pointers.
        if (auto* b = AsBehaviour(*c))
            Unregister(*b);
        c->MarkDestroyed();
        c->gameObject_ = nullptr;
    }
    for (auto& k : go.transform_->children_)
        Mark(*k);
}

void Lifecycle::DestroyComponent(Component& c) {
    // The transform is tied to the object for its whole life, so it is only destroyed with it.
    if (c.gameObject_ != nullptr && &c.gameObject_->transform() == &c) {
        Log::ErrorFormat(
            "Can't destroy Transform component of '{}'. If you want to destroy the game object, "
            "please call 'Destroy' on the game object instead.",
            c.gameObject_->name());
        return;
    }
    // Erasing the entry from the object's list may release the last other owner, and the component
    // is still written to after that.
    auto keepAlive = c.shared_from_this();
    if (auto* b = AsBehaviour(c))
        Disable(*b);
    RunOnDestroy(c);
    // Disable has emptied the slots already, but OnDestroy may have enabled the behaviour again.
    if (auto* b = AsBehaviour(c))
        Unregister(*b);
    if (GameObject* go = c.gameObject_) {
        std::erase_if(go->components_, [&](const auto& p) { return p.get() == &c; });
        Transform::NoteHierarchyChanged();
    }
    c.MarkDestroyed();
    c.gameObject_ = nullptr;
}

void Lifecycle::DestroyNow(Object& obj) {
    // Makes a second destroy of the same object do nothing, for instance when it was queued twice.
    if (obj.destroyed())
        return;
    if (auto* go = dynamic_cast<GameObject*>(&obj)) {
        DestroyGameObject(*go);
    } else if (auto* c = dynamic_cast<Component*>(&obj)) {
        DestroyComponent(*c);
    } else {
        SafeCall([&] { obj.OnEngineDestroy(); });
        obj.MarkDestroyed();
    }
}

void Lifecycle::BroadcastFocus(bool focus) {
    // The started flag is not tested, so behaviours still waiting for Start are told as well.
    ForEachIn(kEnabled, [focus](Behaviour& b) { SafeCall([&] { b.OnApplicationFocus(focus); }); });
}
void Lifecycle::BroadcastPause(bool paused) {
    ForEachIn(kEnabled, [paused](Behaviour& b) { SafeCall([&] { b.OnApplicationPause(paused); }); });
}
void Lifecycle::BroadcastQuit() {
    ForEachIn(kEnabled, [](Behaviour& b) { SafeCall([&] { b.OnApplicationQuit(); }); });
}

std::size_t Lifecycle::activeBehaviourCount() {
    const PassList& l = L().lists[kEnabled];
    // Holes are not behaviours: 10 entries with 3 holes count as 7.
    return l.items.size() - l.holes;
}

void Lifecycle::Reset() {
    auto& s = L();
    for (int id = 0; id < kLists; ++id) {
        PassList& l = s.lists[id];
        for (Behaviour* b : l.items) {
            if (b != nullptr)
                b->slots_[id] = -1;
        }
        l = PassList{};
    }
    s.startQueue.clear();
    s.invokers.clear();
    s.destroys.clear();
}

}  // namespace engine
