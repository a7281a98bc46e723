/*
 * Gives components access to their object, and behaviours their enabled flag, coroutines and named
 * delayed calls. Lifecycle is told of enabled changes, of the first delayed call and of
 * destruction. A delayed call stores only a name and a due time; TickInvokes looks the function up
 * in the invokables when the time comes.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

// Throws once the component is detached; code that may run that late should ask gameObjectOrNull
// instead.
GameObject& Component::gameObject() const {
    if (gameObject_ == nullptr) {
        throw NullReferenceException(
            fmt::format("The component '{}' has been destroyed or belongs to no object", name()));
    }
    return *gameObject_;
}

Transform& Component::transform() const {
    return gameObject().transform();
}

Ref<GameObject> Component::gameObjectRef() const {
    return Ref<GameObject>(gameObject_);
}

Behaviour::Behaviour() {
    isBehaviour_ = true;
}

Behaviour::~Behaviour() {
    Lifecycle::Unregister(*this);
}

// Setting the present value again stops here, so Lifecycle hears of real changes only, and by then
// the flag holds the new value.
void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    Lifecycle::BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed() && gameObjectOrNull() != nullptr &&
           gameObjectOrNull()->activeInHierarchy();
}

// Needs an active object but does not look at enabled_, so a disabled behaviour can still start
// routines. A refused start logs an error and returns an empty Coroutine.
Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (destroyed() || gameObjectOrNull() == nullptr || !gameObjectOrNull()->activeInHierarchy()) {
        Log::ErrorFormat("Coroutine couldn't be started because the game object '{}' is inactive!",
                         gameObjectOrNull() != nullptr ? gameObjectOrNull()->name() : name());
        return Coroutine{};
    }
    // The owner is passed as the same Object pointer that StopAllCoroutines uses, so the two
    // match.
    return StartRoutine(static_cast<const Object*>(this), std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    StopRoutine(routine);
}

void Behaviour::StopAllCoroutines() {
    StopAllRoutines(static_cast<const Object*>(this));
}

// Defining a name again replaces its function, and calls already pending under that name run the
// new one.
void Behaviour::DefineInvokable(std::string name, std::function<void()> fn) {
    for (auto& i : invokables_) {
        if (i.name == name) {
            i.fn = std::move(fn);
            return;
        }
    }
    invokables_.push_back({std::move(name), std::move(fn)});
}

void Behaviour::Invoke(std::string_view methodName, float seconds) {
    // A negative rate marks a call that runs once.
    InvokeRepeating(methodName, seconds, -1.f);
}

void Behaviour::InvokeRepeating(std::string_view methodName, float seconds, float repeatRate) {
    if (destroyed())
        return;
    auto known = std::any_of(invokables_.begin(), invokables_.end(),
                             [&](const Invokable& i) { return i.name == methodName; });
    if (!known) {
        Log::ErrorFormat("Trying to Invoke method: {}.{} couldn't be called.", name(), methodName);
        return;
    }
    // At time 10 a delay of 0.5 is due at 10.5, and a negative delay is due at 10. A rate of zero
    // or less is stored as -1, so it never repeats.
    invokes_.push_back({std::string(methodName),
                        Time::time() + std::max(0.0, static_cast<double>(seconds)),
                        repeatRate > 0.f ? static_cast<double>(repeatRate) : -1.0});
    if (!invokeRegistered_) {
        invokeRegistered_ = true;
        Lifecycle::RegisterInvoker(*this);
    }
}

void Behaviour::CancelInvoke() {
    invokes_.clear();
}

void Behaviour::CancelInvoke(std::string_view methodName) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.name == methodName; });
}

bool Behaviour::IsInvoking(std::string_view methodName) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.name == methodName; });
}

void Behaviour::TickInvokes() {
    // Calls that are due run in the order they were asked for. The due time is measured from the
    // scaled clock of the frame that asked, so that frame's own time does not count.
    const double now = Time::time() + 1e-9;
    std::vector<std::string> due;
    std::vector<PendingInvoke> keep;
    for (auto& p : invokes_) {
        // The tiny margin in `now` lets a call run on time when rounding leaves the clock just
        // short of its due time.
        if (p.dueTime > now) {
            keep.push_back(p);
            continue;
        }
        due.push_back(p.name);
        // The next due time counts from the last due time, not from now, so repeats do not drift.
        // A call runs at most once per tick: due at 1.0 with rate 0.5 and the clock at 2.2, it
        // runs once and is next due at 1.5, which the following tick picks up.
        if (p.repeatRate > 0.0)
            keep.push_back({p.name, p.dueTime + p.repeatRate, p.repeatRate});
    }
    if (due.empty())
        return;
    // The new list is in place before any function runs, so a function that calls Invoke adds to
    // it and its entry waits for a later tick.
    invokes_ = std::move(keep);
    for (const auto& name : due) {
        // An earlier call in this loop may have destroyed the component; the remaining ones are
        // then dropped.
        if (destroyed())
            return;
        auto it = std::find_if(invokables_.begin(), invokables_.end(),
                               [&](const Invokable& i) { return i.name == name; });
        if (it != invokables_.end()) {
            // Runs a copy, because the function may call DefineInvokable, which can replace the
            // entry or move the vector's storage.
            auto fn = it->fn;
            SafeCall(fn);
        }
    }
}

}  // namespace engine
