/*
 * Loads assets by address behind handles that share one operation per address and type. Acquire
 * finds or creates the operation and posts Tick to the main thread queue; Tick reposts itself
 * while frames are left to wait, then Complete loads the asset and wakes the waiters. A successful
 * operation stays in the running map, so later handles get the same result, until its last handle
 * is released. Scripted delays and failures feed the same path.
 */
#include "engine/content/Addressables.h"

#include <fmt/format.h>

#include <map>
#include <vector>

#include "engine/async/MainThreadQueue.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"

namespace engine {

namespace content::detail {

struct Waiter {
    TaskCompletionSource<void> done;
    std::shared_ptr<CancellationTokenRegistration> registration;
};

// A result is present only after success and while references is above 0; done and status keep
// their values after the last release.
struct LoadOperation {
    std::string address;
    const reflect::TypeInfo* type = nullptr;
    bool (*accepts)(const Object*) = nullptr;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool done = false;
    std::string error;
    std::shared_ptr<Asset> result;
    int references = 0;
    int framesLeft = 0;
    std::uint64_t generation = 0;
    std::vector<Waiter> waiters;
};

// There is no destructor that gives the reference back: dropping a handle without Release keeps
// the operation and its asset alive.
struct HandleState {
    std::shared_ptr<LoadOperation> op;
    bool released = false;
};

namespace {

using Key = std::pair<std::string, const reflect::TypeInfo*>;

struct AddressableState {
    std::map<Key, std::shared_ptr<LoadOperation>> running;
    std::map<std::string, int, std::less<>> framesByAddress;
    std::map<std::string, std::string, std::less<>> failures;
    int frames = 0;
    std::uint64_t generation = 1;
};

AddressableState& A() {
    static AddressableState state;
    return state;
}

void Forget(const std::shared_ptr<LoadOperation>& op) {
    auto& running = A().running;
    auto it = running.find(Key(op->address, op->type));
    // Compares the operation as well as the key. After a last release, a new Acquire may have put
    // another operation under the same key, and the old one, failing late, must not remove it.
    if (it != running.end() && it->second == op)
        running.erase(it);
}

void Complete(const std::shared_ptr<LoadOperation>& op) {
    auto& a = A();
    // A scripted failure goes by address alone, so it hits every type asked for, and the database
    // is not consulted.
    if (auto it = a.failures.find(op->address); it != a.failures.end()) {
        op->error = it->second;
    } else {
        try {
            auto asset = AssetDatabase::LoadAddress(op->address);
            if (op->accepts(asset.get())) {
                op->result = std::move(asset);
            } else {
                op->error =
                    fmt::format("address {} holds a {}, not a {}", reflect::Quote(op->address),
                                AssetTypeName(*asset), op->type->name());
            }
        } catch (const std::exception& e) {
            op->error = e.what();
        }
    }
    op->status = op->result ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    op->done = true;
    if (op->status == AsyncOperationStatus::Failed) {
        // A failed operation leaves the map, so the next Acquire of this address tries again
        // instead of getting the old error.
        Forget(op);
        Log::Error(op->error);
    }
    // All handles may have been released while the load was pending; then no later Release would
    // drop the asset, so it is dropped here.
    if (op->references == 0)
        op->result.reset();
    // The list is moved out and done is already set, so code that runs on completion and calls
    // WaitFor again gets a finished task and does not touch this loop's list.
    auto waiters = std::move(op->waiters);
    op->waiters.clear();
    for (auto& w : waiters) {
        w.registration.reset();
        // Waiters complete normally even when the load failed; the outcome is in the status and
        // error. For a waiter already cancelled the Try form changes nothing.
        w.done.TrySetResult();
    }
}

void Tick(const std::shared_ptr<LoadOperation>& op) {
    // Reset raises the generation, so ticks still queued for older operations end here without
    // loading.
    if (op->generation != A().generation || op->done)
        return;
    // With framesLeft at 2, two runs count down and repost, and the third completes.
    if (op->framesLeft > 0) {
        --op->framesLeft;
        MainThreadQueue::Post([op] { Tick(op); });
        return;
    }
    Complete(op);
}

}  // namespace

// Two types at one address are two operations. Joining an existing one only adds a reference, so
// its delay is not restarted.
std::shared_ptr<HandleState> Acquire(std::string_view address, const reflect::TypeInfo& type,
                                     bool (*accepts)(const Object*)) {
    auto& a = A();
    Key key(std::string(address), &type);
    auto it = a.running.find(key);
    std::shared_ptr<LoadOperation> op;
    if (it != a.running.end()) {
        op = it->second;
    } else {
        op = std::make_shared<LoadOperation>();
        op->address = key.first;
        op->type = &type;
        op->accepts = accepts;
        op->generation = a.generation;
        auto f = a.framesByAddress.find(address);
        // An entry for the address wins over the general setting, even when it is 0. The number is
        // copied here, so later changes do not affect this operation.
        op->framesLeft = f != a.framesByAddress.end() ? f->second : a.frames;
        a.running.emplace(std::move(key), op);
        MainThreadQueue::Post([op] { Tick(op); });
    }
    ++op->references;
    auto handle = std::make_shared<HandleState>();
    handle->op = std::move(op);
    return handle;
}

std::shared_ptr<Asset> ResultOf(const HandleState& handle) {
    return handle.op->result;
}
AsyncOperationStatus StatusOf(const HandleState& handle) {
    return handle.op->status;
}
bool IsDone(const HandleState& handle) {
    return handle.op->done;
}
const std::string& ErrorOf(const HandleState& handle) {
    return handle.op->error;
}
bool IsValid(const HandleState& handle) {
    return !handle.released && handle.op != nullptr;
}

Task<> WaitFor(const HandleState& handle, CancellationToken token) {
    const auto& op = handle.op;
    // Checked before the token: a finished load gives a completed task even if the token is
    // already cancelled.
    if (op->done)
        return Task<>::CompletedTask();
    TaskCompletionSource<void> done;
    if (token.IsCancellationRequested()) {
        done.SetCanceled();
        return done.Task();
    }
    Waiter w;
    w.done = done;
    if (token.CanBeCanceled()) {
        // Cancelling ends this one wait only; the load goes on for its handles and other waiters.
        w.registration = std::make_shared<CancellationTokenRegistration>(
            token.Register([done]() mutable { done.TrySetCanceled(); }));
    }
    op->waiters.push_back(std::move(w));
    return done.Task();
}

void Release(HandleState& handle) {
    if (handle.released || !handle.op) {
        Log::Error("Addressables.Release: the handle is not valid (never loaded, or released)");
        return;
    }
    // Marked first, so a second Release of the same handle logs an error and cannot lower the
    // count twice. The op pointer stays, so status and error can still be read.
    handle.released = true;
    auto op = handle.op;
    if (--op->references > 0)
        return;
    Forget(op);
    op->result.reset();
}

}  // namespace content::detail

void Addressables::SetLoadFrames(int frames) {
    content::detail::A().frames = std::max(0, frames);
}

void Addressables::SetLoadFrames(std::string address, int frames) {
    content::detail::A().framesByAddress[std::move(address)] = std::max(0, frames);
}

void Addressables::ScriptFailure(std::string address, std::string message) {
    content::detail::A().failures[std::move(address)] = std::move(message);
}

// The general frame count and the running operations are left alone; Reset clears those too.
void Addressables::ClearScripts() {
    content::detail::A().failures.clear();
    content::detail::A().framesByAddress.clear();
}

// Counts successful loads that still have a handle as well as pending ones, since both stay in the
// map.
int Addressables::activeLoadCount() {
    return static_cast<int>(content::detail::A().running.size());
}

void Addressables::Reset() {
    auto& a = content::detail::A();
    a.running.clear();
    a.framesByAddress.clear();
    a.failures.clear();
    a.frames = 0;
    ++a.generation;
}

// One shared object stands for "no handle". It is cleared at each call, so nothing written through
// an earlier reference carries over, and IsValid is false for it.
content::detail::HandleState& Addressables::NoHandle() {
    static content::detail::HandleState none;
    none.released = false;
    none.op = nullptr;
    return none;
}

}  // namespace engine
