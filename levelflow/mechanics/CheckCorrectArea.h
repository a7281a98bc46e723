#pragma once
// Branches on whether an area is still free: runs executedAction while correctArea is active,
// completedAction once it has been taken; an empty choice ends at once. Nothing is caught.
#include "levelflow/areas/BaseArea.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

class CheckCorrectArea : public VisualAction {
  public:
    engine::Ref<BaseArea> correctArea;
    engine::Ref<VisualAction> completedAction;
    engine::Ref<VisualAction> executedAction;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(CheckCorrectArea, "VisualFlow", VisualAction) {
        type.Field("correctArea", &CheckCorrectArea::correctArea)
            .Field("completedAction", &CheckCorrectArea::completedAction)
            .Field("executedAction", &CheckCorrectArea::executedAction);
    }
};

}  // namespace VisualFlow
