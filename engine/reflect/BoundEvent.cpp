/*
 * Runs an event's stored calls by looking up each target's type and method by name at the moment
 * of the call, so a call is data until then. A call that cannot run is skipped or logged, and the
 * ones after it still run.
 */
#include "engine/reflect/BoundEvent.h"

#include "engine/core/Log.h"

namespace engine {

std::string BoundEventBase::GetPersistentMethodName(int index) const {
    // The index stays signed for this test, so a negative one is refused before the cast to
    // size_t.
    if (index < 0 || index >= GetPersistentEventCount())
        return {};
    return calls_[static_cast<std::size_t>(index)].method;
}

Ref<Object> BoundEventBase::GetPersistentTarget(int index) const {
    if (index < 0 || index >= GetPersistentEventCount())
        return {};
    return calls_[static_cast<std::size_t>(index)].target;
}

void BoundEventBase::InvokePersistent() const {
    if (calls_.empty())
        return;
    auto calls = calls_;  // a call may change this event
    for (const auto& call : calls) {
        Object* target = call.target.get();
        if (target == nullptr)
            continue;
        const reflect::TypeInfo* type = reflect::Registry::Of(*target);
        const reflect::MethodInfo* method =
            type != nullptr ? type->FindMethod(call.method) : nullptr;
        if (method == nullptr) {
            Log::ErrorFormat("Bound event: '{}' has no callable method '{}'", target->name(),
                             call.method);
            continue;
        }
        // FromObject turns the Object pointer into the pointer to the described class that the
        // stored method casts back from void*; the two addresses may differ.
        if (!method->Invoke(type->FromObject(target), call.argument)) {
            Log::ErrorFormat("Bound event: {}.{} takes {}", type->name(), call.method,
                             reflect::ToString(method->argument()));
        }
    }
}

}  // namespace engine
