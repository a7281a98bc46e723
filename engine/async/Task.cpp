#include "engine/async/Task.h"

#include "engine/async/AsyncInternal.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"

namespace engine::detail {

namespace {
PromiseBase* g_liveFrames = nullptr;
std::size_t g_liveFrameCount = 0;
bool g_shuttingDown = false;
std::uint64_t g_generation = 0;
}  // namespace

bool ResumptionSuppressed() noexcept {
    return g_shuttingDown;
}

void SetShuttingDown(bool on) noexcept {
    g_shuttingDown = on;
    if (on)
        ++g_generation;
}

std::uint64_t ShutdownGeneration() noexcept {
    return g_generation;
}

void ThrowEmptyTask() {
    throw engine::Exception("The task is empty (default-constructed)");
}

void ThrowAlreadyCompleted() {
    throw engine::Exception("The task is already completed");
}

bool CurrentExceptionIsCancellation() noexcept {
    try {
        throw;
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr MakeCanceledError() {
    return std::make_exception_ptr(OperationCanceledException());
}

PromiseBase::PromiseBase(std::shared_ptr<const void> alive) noexcept : keepAlive(std::move(alive)) {
    nextLive = g_liveFrames;
    if (g_liveFrames != nullptr)
        g_liveFrames->prevLive = this;
    g_liveFrames = this;
    ++g_liveFrameCount;
}

PromiseBase::~PromiseBase() {
    if (prevLive != nullptr) {
        prevLive->nextLive = nextLive;
    } else {
        g_liveFrames = nextLive;
    }
    if (nextLive != nullptr)
        nextLive->prevLive = prevLive;
    --g_liveFrameCount;
}

std::size_t DestroyTaskFrames() {
    std::size_t count = 0;
    // Destroying a frame unlinks it; its locals' destructors may start new frames, which are
    // linked at the head and destroyed in turn.
    while (g_liveFrames != nullptr) {
        g_liveFrames->frame.destroy();
        ++count;
    }
    return count;
}

std::size_t LiveTaskFrames() noexcept {
    return g_liveFrameCount;
}

TaskStateBase::~TaskStateBase() {
    // Waiters hold the state, so none is left in normal use; detach any all the same.
    while (head_.next != &head_)
        head_.next->Unlink();
    head_.prev = head_.next = nullptr;
}

void TaskStateBase::Publish() noexcept {
    status_ = staged_;
    LogIfForgotten();
    // Each waiter is unlinked before it resumes. The caller holds a reference to this state.
    while (head_.next != &head_ && !ResumptionSuppressed()) {
        TaskWaiter* waiter = head_.next;
        waiter->Unlink();
        waiter->handle.resume();
    }
}

bool TaskStateBase::TryComplete(TaskStatus status, std::exception_ptr error) noexcept {
    if (completed())
        return false;
    staged_ = status;
    error_ = std::move(error);
    Publish();
    return true;
}

void TaskStateBase::Forget() noexcept {
    forgotten_ = true;
    LogIfForgotten();
}

void TaskStateBase::LogIfForgotten() noexcept {
    if (!forgotten_ || logged_ || status_ != TaskStatus::Faulted)
        return;
    logged_ = true;
    try {
        std::rethrow_exception(error_);
    } catch (...) {
        try {
            Log::CurrentException();
        } catch (...) {  // the log itself failed: nothing more to do
        }
    }
}

void TaskStateBase::RethrowIfFailed() const {
    switch (status_) {
        case TaskStatus::Pending:
            throw engine::Exception("The task has not completed yet");
        case TaskStatus::Faulted:
        case TaskStatus::Canceled:
            std::rethrow_exception(error_);
        case TaskStatus::Succeeded:
            break;
    }
}

}  // namespace engine::detail
