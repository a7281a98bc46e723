#pragma once
// Addressable loads: assets loaded by catalogue address, asynchronously, through handles.
//
// LoadAssetAsync<T>(address) starts a load (or joins the one running for the same address and
// type) and gives a handle; the load completes through the main-thread queue (frame step 2)
// after the configured number of frames (0: the next frame). Every handle holds one reference;
// Release gives it back, and when an address's last handle is released the load is forgotten and
// its asset is freed unless something else still holds it. A failed load is forgotten at once
// (the next load tries again) and its error is logged. An address the catalogue lacks fails with
// "unknown address \"x\"".
//
// A wait under a cancellation token (WaitAsync) ends cancelled when the token is cancelled; the
// load itself goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/Asset.h"
#include "engine/reflect/Describe.h"

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };
TB_ENUM(AsyncOperationStatus, None, Succeeded, Failed);

namespace content::detail {
struct LoadOperation;
struct HandleState;
std::shared_ptr<HandleState> Acquire(std::string_view address, const reflect::TypeInfo& type,
                                     bool (*accepts)(const Object*));
std::shared_ptr<Asset> ResultOf(const HandleState& handle);
AsyncOperationStatus StatusOf(const HandleState& handle);
bool IsDone(const HandleState& handle);
const std::string& ErrorOf(const HandleState& handle);
bool IsValid(const HandleState& handle);
Task<> WaitFor(const HandleState& handle, CancellationToken token);
void Release(HandleState& handle);
}  // namespace content::detail

template <typename T>
class AssetHandle {
  public:
    AssetHandle() = default;

    // False for a default handle and once released.
    bool IsValid() const { return state_ && content::detail::IsValid(*state_); }
    AsyncOperationStatus Status() const {
        return IsValid() ? content::detail::StatusOf(*state_) : AsyncOperationStatus::None;
    }
    bool IsDone() const { return IsValid() && content::detail::IsDone(*state_); }
    // The asset once the load succeeded; none before, after a failure and once released.
    std::shared_ptr<T> Result() const {
        return IsValid() ? std::dynamic_pointer_cast<T>(content::detail::ResultOf(*state_))
                         : nullptr;
    }
    // Why the load failed; empty otherwise.
    std::string errorMessage() const {
        return IsValid() ? content::detail::ErrorOf(*state_) : std::string();
    }
    // Completes (never faults) when the load is done; cancelled when `token` is cancelled first.
    // An invalid handle gives a completed task.
    Task<> WaitAsync(CancellationToken token = {}) const {
        if (!IsValid())
            return Task<>::CompletedTask();
        return content::detail::WaitFor(*state_, token);
    }

  private:
    friend class Addressables;
    explicit AssetHandle(std::shared_ptr<content::detail::HandleState> s) : state_(std::move(s)) {}
    std::shared_ptr<content::detail::HandleState> state_;
};

class Addressables {
  public:
    template <typename T>
    static AssetHandle<T> LoadAssetAsync(std::string_view address) {
        return AssetHandle<T>(
            content::detail::Acquire(address, reflect::TypeOf<T>(), &reflect::detail::Accepts<T>));
    }
    // Gives the handle's reference back; a second release of the same handle is logged and
    // ignored.
    template <typename T>
    static void Release(AssetHandle<T>& handle) {
        if (!handle.state_) {
            content::detail::Release(NoHandle());
            return;
        }
        content::detail::Release(*handle.state_);
    }

    // Frames a load takes before it completes (0: the next frame); per address for tests.
    static void SetLoadFrames(int frames);
    static void SetLoadFrames(std::string address, int frames);
    // Scripts loads of `address` to fail with `message` (tests) until the scripts are cleared.
    static void ScriptFailure(std::string address, std::string message);
    static void ClearScripts();
    // Loads started and not yet released or failed (tests).
    static int activeLoadCount();
    static void Reset();

  private:
    static content::detail::HandleState& NoHandle();
};

}  // namespace engine
