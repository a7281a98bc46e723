/*
 * Throws the logic errors for misused stream enumerators, kept out of the templates that call
 * them.
 */
#include "engine/async/AsyncStream.h"

namespace engine::detail {

void ThrowMoveNextPending() {
    throw std::logic_error("MoveNextAsync was called while the previous call is still pending");
}

void ThrowNoCurrent() {
    throw std::logic_error("Current has no item: MoveNextAsync has not given true");
}

}  // namespace engine::detail
