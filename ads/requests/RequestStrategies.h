#pragma once
// Request strategies: after a failed load, when to ask for an advert again. A strategy waits a
// cool-down of scaled frame time (it stands still while the time scale is 0) and then raises
// OnRequest; a Request while a cool-down runs is ignored.
#include <cstdint>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/event/Event.h"

namespace Tavrin::Ads::Extensions::Requests {

class IRequestStrategy {
  public:
    virtual ~IRequestStrategy() = default;
    virtual engine::Event<>& OnRequest() = 0;
    virtual void Request() = 0;
    virtual void MarkSuccess() = 0;
    // Stops the running cool-down for good: OnRequest is never raised again.
    virtual void Cancel() = 0;
};

// Waits baseValue ^ min(maxRetryAttempt, n) seconds for the n-th cool-down since the last
// success: 2, 4, 8 ... seconds with base 2.
class ExponentialCooldown : public IRequestStrategy {
  public:
    ExponentialCooldown(std::int32_t maxRetryAttempt, std::uint16_t baseValue);
    // Cancels a running cool-down.
    ~ExponentialCooldown() override;
    ExponentialCooldown(const ExponentialCooldown&) = delete;
    ExponentialCooldown& operator=(const ExponentialCooldown&) = delete;

    engine::Event<>& OnRequest() override { return onRequest_; }
    void Request() override;
    // The next cool-down starts from the first again; a running one is not touched.
    void MarkSuccess() override { retryAttempt = 0; }
    void Cancel() override { cancellation_.Cancel(); }

    std::int32_t RetryAttempt() const { return retryAttempt; }
    bool IsCoolingDown() const { return cooldown; }

    // The cool-down of the attempt-th failure in a row, in milliseconds: whole seconds of the
    // power times 1000, computed in 64 bits and capped at the largest 32-bit value, so no
    // attempt overflows (base 2: 2^21 s is the last exact one; from the 22nd on, 2147483647).
    static std::int64_t DelayMilliseconds(std::int32_t maxRetryAttempt, std::uint16_t baseValue,
                                          std::int32_t attempt);

  private:
    engine::Task<> WaitAndRequest(int milliseconds, engine::CancellationToken token);

    std::int32_t maxRetryAttempt;
    std::uint16_t baseValue;
    std::int32_t retryAttempt = 0;
    bool cooldown = false;
    engine::CancellationTokenSource cancellation_;
    engine::Event<> onRequest_;
};

// Waits the same interval (milliseconds) every time.
class FixedCooldown : public IRequestStrategy {
  public:
    explicit FixedCooldown(std::int32_t interval) : interval(interval) {}
    ~FixedCooldown() override;
    FixedCooldown(const FixedCooldown&) = delete;
    FixedCooldown& operator=(const FixedCooldown&) = delete;

    engine::Event<>& OnRequest() override { return onRequest_; }
    // A negative interval is logged as an error and waits 0 ms.
    void Request() override;
    void MarkSuccess() override {}
    void Cancel() override { cancellation_.Cancel(); }
    // For the requests after this one.
    void SetInterval(std::int32_t value) { interval = value; }

    bool IsCoolingDown() const { return cooldown; }

  private:
    engine::Task<> WaitAndRequest(int milliseconds, engine::CancellationToken token);

    std::int32_t interval;
    bool cooldown = false;
    engine::CancellationTokenSource cancellation_;
    engine::Event<> onRequest_;
};

}  // namespace Tavrin::Ads::Extensions::Requests
