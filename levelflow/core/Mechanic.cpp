/*
 * Runs a mechanic's wait as one coroutine in which the handlers and the per-frame test meet only
 * in the caller's `complete` flag.
 */
#include "levelflow/core/Mechanic.h"

#include <exception>

#include "engine/async/FrameWaits.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/IVibrationService.h"

namespace VisualFlow {

engine::Task<> RunMechanic(bool& complete, MechanicCancel rule, MechanicHandlers handlers,
                           engine::CancellationToken token) {
    // Cleared before subscribing, so a value left from an earlier run cannot end this wait at
    // once, while a handler that sets it during subscription still counts.
    complete = false;
    if (handlers.unsubscribe)
        handlers.unsubscribe();
    if (handlers.subscribe)
        handlers.subscribe();
    if (rule == MechanicCancel::LetsOut) {
        co_await engine::WaitUntil([&complete] { return complete; }, token);
    } else {
        std::exception_ptr failure;
        try {
            co_await engine::WaitUntil([&complete] { return complete; }, token);
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            // Held back so that the handlers are dropped before the failure is raised again.
            failure = std::current_exception();
        }
        if (handlers.unsubscribe)
            handlers.unsubscribe();
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (handlers.unsubscribe)
        handlers.unsubscribe();
}

void VibrateDefault() {
    if (auto vibration =
            Rook::Services::ServiceLocator::GetService<VibrationService::IVibrationService>())
        vibration->PlayLoopDefault();
}

}  // namespace VisualFlow
