/*
 * Starts a level's root action and cancels it through one token source.
 */
#include "levelflow/core/Timeline.h"

namespace VisualFlow {

engine::Task<> Timeline::Play() {
    co_await startingAction->Execute(tokenSource.Token());
}

void Timeline::Cancel() {
    tokenSource.Cancel();
}

}  // namespace VisualFlow
