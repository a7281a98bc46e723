/*
 * Issues process-wide event tokens from 1 up; 0 marks an empty subscription.
 */
#include "engine/event/Event.h"

#include <atomic>

namespace engine::detail {

std::uint64_t NextEventToken() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
