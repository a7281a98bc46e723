/*
 * Tests the area once per execution and awaits the action picked, so a later change of the area
 * does not switch the branch.
 */
#include "levelflow/mechanics/CheckCorrectArea.h"

#include <stdexcept>

#include "engine/core/Exception.h"

namespace VisualFlow {

engine::Task<> CheckCorrectArea::OnExecuting(engine::CancellationToken token) {
    if (!correctArea)
        throw engine::Exception("CheckCorrectArea.correctArea is not set");
    const auto& chosen = correctArea->Active() ? executedAction : completedAction;
    if (chosen)
        co_await chosen->Execute(token);
}

}  // namespace VisualFlow
