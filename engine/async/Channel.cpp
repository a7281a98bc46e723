#include "engine/async/Channel.h"

#include "engine/async/MainThreadQueue.h"

namespace engine::detail {

namespace {

// Runs `release` once: when the queued wake-up starts, or when it is dropped unrun.
class WakeTicket {
  public:
    explicit WakeTicket(std::function<void()> release) : release_(std::move(release)) {}
    WakeTicket(const WakeTicket&) = delete;
    WakeTicket& operator=(const WakeTicket&) = delete;
    ~WakeTicket() { Fire(); }

    void Fire() {
        if (auto release = std::exchange(release_, nullptr))
            release();
    }

  private:
    std::function<void()> release_;
};

}  // namespace

void PostMainThreadWake(std::function<void()> release, std::function<void()> wake) {
    auto ticket = std::make_shared<WakeTicket>(std::move(release));
    MainThreadQueue::Post([ticket, wake = std::move(wake)] {
        // Released first, so that a write made while `wake` runs queues a new wake-up.
        ticket->Fire();
        wake();
    });
}

void DropOnMainThread(std::vector<CancellationTokenRegistration> registrations) {
    auto held =
        std::make_shared<std::vector<CancellationTokenRegistration>>(std::move(registrations));
    MainThreadQueue::Post([held] { held->clear(); });
}

}  // namespace engine::detail
