#pragma once
// Timeline: runs one level's action tree. Its cancellation source is made with the component and
// never replaced, so a cancelled timeline stays cancelled: a later Play starts the starting action
// under a token that is already cancelled.
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

class Timeline : public engine::Behaviour {
  public:
    // Designer-set: the action at the root of the level's script.
    engine::Ref<VisualAction> startingAction;

    // Executes the starting action under the timeline's token; failures reach the caller (a
    // starting action left empty fails with engine::NullReferenceException).
    engine::Task<> Play();
    // Cancels for good.
    void Cancel();

    bool IsCancelled() const { return tokenSource.IsCancellationRequested(); }

  private:
    engine::CancellationTokenSource tokenSource;

    TB_REFLECT(Timeline, "VisualFlow", engine::Behaviour) {
        type.Field("startingAction", &Timeline::startingAction);
    }
};

}  // namespace VisualFlow
