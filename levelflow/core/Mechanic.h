#pragma once
// The common run of an interaction mechanic, and its feedback.
//
// RunMechanic is the whole executing step of a mechanic that waits for the player:
//   1. clears `complete`;
//   2. drops the handlers of an earlier execution (`unsubscribe`) and adds fresh ones
//      (`subscribe`): input handlers kept in engine::Subscription members, a check routine, ...;
//   3. waits until `complete` is set, tested once per frame under the token;
//   4. drops the handlers again (`unsubscribe`).
// The cancellation rule decides how a cancelled wait ends:
// - EndsQuietly: the handlers are dropped and the step ends normally (the action then exits as
//   completed); any other failure is raised after the clean-up.
// - LetsOut: the cancellation (and any other failure) leaves at once; the handlers stay until
//   the component's Dispose, where the subscription members' reset removes them.
//
// A handler that solves the mechanic calls VibrateDefault() (when the mechanic gives that
// feedback) and sets `complete`. Example:
//
//     engine::Task<> TapScreen::OnExecuting(engine::CancellationToken token) {
//         co_await RunMechanic(complete, MechanicCancel::EndsQuietly,
//                              {[this] { tap_ = engine::Touch::fingerTap().Add(
//                                            [this](const engine::Finger&) { complete = true; }); },
//                               [this] { tap_.Reset(); }},
//                              token);
//     }
//     void TapScreen::OnDispose() { tap_.Reset(); }
#include <functional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace VisualFlow {

enum class MechanicCancel { EndsQuietly, LetsOut };

struct MechanicHandlers {
    std::function<void()> subscribe;
    std::function<void()> unsubscribe;
};

// `complete` must outlive the run: it is a member of the mechanic whose executing step awaits
// this (the step keeps its component alive).
engine::Task<> RunMechanic(bool& complete, MechanicCancel rule, MechanicHandlers handlers,
                           engine::CancellationToken token);

// The vibration service's default vibration, once; nothing when no service is registered.
void VibrateDefault();

}  // namespace VisualFlow
