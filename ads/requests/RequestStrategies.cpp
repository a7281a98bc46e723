/*
 * Implements the two cool-downs as coroutines that Request starts and does not await. The cooldown
 * flag ties them together: Request sets it, WaitAndRequest clears it, and it admits one wait at a
 * time. Cancelling the token source during a wait ends it without clearing the flag or raising the
 * event.
 */
#include "ads/requests/RequestStrategies.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/async/FrameWaits.h"
#include "engine/core/Log.h"

namespace Tavrin::Ads::Extensions::Requests {

ExponentialCooldown::ExponentialCooldown(std::int32_t maxRetryAttempt, std::uint16_t baseValue)
    : maxRetryAttempt(maxRetryAttempt), baseValue(baseValue) {}

ExponentialCooldown::~ExponentialCooldown() {
    cancellation_.Cancel();
}

std::int64_t ExponentialCooldown::DelayMilliseconds(std::int32_t maxRetryAttempt,
                                                    std::uint16_t baseValue, std::int32_t attempt) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Base 3 with a limit of 5: attempt 2 gives 3^2 = 9 s, so 9000 ms; attempt 8 uses exponent 5,
    // 243 s, so 243000 ms.
    const std::int32_t exponent = std::min(maxRetryAttempt, attempt);
    const double seconds = std::pow(static_cast<double>(baseValue), static_cast<double>(exponent));
    if (!(seconds < static_cast<double>(kMax) / 1000.0))
        return kMax;  // also infinity
    // The cast drops fractions before the multiplication: base 2 with exponent -1 gives 0.5 s and
    // so 0 ms.
    return static_cast<std::int64_t>(seconds) * 1000;
}

void ExponentialCooldown::Request() {
    if (cooldown)
        return;
    cooldown = true;
    // Saturates, because incrementing the largest 32-bit value would overflow. The count rises
    // before the delay is computed, so the first wait uses exponent 1.
    if (retryAttempt < std::numeric_limits<std::int32_t>::max())
        ++retryAttempt;
    const auto milliseconds =
        static_cast<int>(DelayMilliseconds(maxRetryAttempt, baseValue, retryAttempt));
    WaitAndRequest(milliseconds, cancellation_.Token()).Forget();
}

engine::Task<> ExponentialCooldown::WaitAndRequest(int milliseconds,
                                                   engine::CancellationToken token) {
    try {
        co_await engine::Delay(milliseconds, engine::DelayType::Scaled, token);
    } catch (const engine::OperationCanceledException&) {
        // Cancelled: the strategy may be gone (its destructor cancels); touch nothing of it.
        co_return;
    }
    // Cleared before the raise: a handler whose load fails at once calls Request again, which
    // would be ignored with the flag still set.
    cooldown = false;
    onRequest_.Raise();
}

FixedCooldown::~FixedCooldown() {
    cancellation_.Cancel();
}

void FixedCooldown::Request() {
    if (cooldown)
        return;
    cooldown = true;
    int milliseconds = interval;
    if (milliseconds < 0) {
        engine::Log::Error(
            fmt::format("FixedCooldown: the interval must not be negative, got {} ms; waiting 0 ms",
                        milliseconds));
        milliseconds = 0;
    }
    WaitAndRequest(milliseconds, cancellation_.Token()).Forget();
}

engine::Task<> FixedCooldown::WaitAndRequest(int milliseconds, engine::CancellationToken token) {
    try {
        co_await engine::Delay(milliseconds, engine::DelayType::Scaled, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;  // as above
    }
    cooldown = false;
    onRequest_.Raise();
}

}  // namespace Tavrin::Ads::Extensions::Requests
