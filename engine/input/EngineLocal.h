#pragma once
// Input-internal: state that belongs to the running engine. The first use under an engine makes a
// fresh T and hands it to T::Bind(engine, state), which must keep it alive in one of the engine's
// frame handlers; when that engine goes, so does the state, and the next engine starts afresh.
// Without an engine the state is a plain process-wide one.
#include <memory>

#include "engine/core/Engine.h"

namespace engine::input_detail {

template <typename T>
T& EngineLocal() {
    static std::weak_ptr<T> bound;
    static std::shared_ptr<T> unbound;
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        if (!unbound)
            unbound = std::make_shared<T>();
        return *unbound;
    }
    if (auto live = bound.lock())
        return *live;
    auto fresh = std::make_shared<T>();
    T::Bind(*engine, fresh);
    bound = fresh;
    unbound.reset();
    return *fresh;
}

}  // namespace engine::input_detail
