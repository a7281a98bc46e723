#pragma once
// Asset requests: one load of an asset by address, the factory that makes them, and the cache
// of requests by asset type and address that the asset loader keeps.
//
// A request is typed (IAssetRequest<TAsset>); the loader's cache and the factory's core see it
// through its untyped face (IAnyAssetRequest), so that the loader's interface can take any asset
// type through a template wrapper over a virtual core. TAsset is an engine asset class described
// for reflection (as every addressable asset is).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/content/Addressables.h"
#include "engine/core/Exception.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace Tavrin::Games::AssetManagement {

enum class LoadingStatus { None = -1, Succeeded = 0, Failed = 1, Cancel = 2, Loading = 3 };

template <typename TAsset>
struct LoadResult {
    LoadResult() = default;
    LoadResult(std::shared_ptr<TAsset> asset, LoadingStatus status, std::string errorMessage)
        : Asset(std::move(asset)), Status(status), ErrorMessage(std::move(errorMessage)) {}

    std::shared_ptr<TAsset> Asset;  // none unless the load succeeded
    LoadingStatus Status = LoadingStatus::None;
    std::string ErrorMessage;  // empty on success
};

struct LoadError {
    LoadError(std::string address, std::string message)
        : Address(std::move(address)), Message(std::move(message)) {}
    std::string Address;
    std::string Message;
};

// A misuse of a cache, with its fixed message.
class InvalidOperationException : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

class IAnyAssetRequest;
// The requests of one asset type by address: RequestTypeCache<> is the untyped base,
// RequestTypeCache<TAsset> the cache of one type.
template <typename TAsset = void>
class RequestTypeCache;

// An asset type at run time: its identity and name, and what the loader needs to make requests
// and caches of it.
class AssetType {
  public:
    template <typename TAsset>
    static const AssetType& Of();

    std::type_index id() const { return id_; }
    // The described full name ("engine.Sprite").
    const std::string& name() const { return name_; }
    std::shared_ptr<IAnyAssetRequest> NewAddressableRequest(std::string address) const {
        return makeAddressable_(std::move(address));
    }
    std::unique_ptr<RequestTypeCache<>> NewTypeCache() const { return makeTypeCache_(); }

    friend bool operator==(const AssetType& a, const AssetType& b) { return a.id_ == b.id_; }

  private:
    AssetType(std::type_index id, std::string name,
              std::shared_ptr<IAnyAssetRequest> (*makeAddressable)(std::string),
              std::unique_ptr<RequestTypeCache<>> (*makeTypeCache)())
        : id_(id),
          name_(std::move(name)),
          makeAddressable_(makeAddressable),
          makeTypeCache_(makeTypeCache) {}

    std::type_index id_;
    std::string name_;
    std::shared_ptr<IAnyAssetRequest> (*makeAddressable_)(std::string);
    std::unique_ptr<RequestTypeCache<>> (*makeTypeCache_)();
};

// The untyped face of a request.
class IAnyAssetRequest {
  public:
    virtual ~IAnyAssetRequest() = default;
    virtual const std::string& Address() const = 0;
    virtual LoadingStatus Status() const = 0;
    virtual const AssetType& Type() const = 0;
    // LoadAsync, with the asset as an engine object.
    virtual engine::Task<LoadResult<engine::Object>> LoadAnyAsync(
        engine::CancellationToken token) = 0;
    // A view for a caller that joins this request (a CachedAssetRequest over it).
    virtual std::shared_ptr<IAnyAssetRequest> MakeView() = 0;
    virtual void Dispose() = 0;
};

template <typename TAsset>
class IAssetRequest : public IAnyAssetRequest,
                      public std::enable_shared_from_this<IAssetRequest<TAsset>> {
    static_assert(std::is_base_of_v<engine::Object, TAsset>, "assets are engine objects");

  public:
    // Address() and Status() come from the untyped face.
    virtual std::shared_ptr<TAsset> Result() const = 0;
    virtual float Progress() const = 0;
    virtual engine::Event<const LoadResult<TAsset>&>& OnReturningResult() = 0;
    // Performs or joins the load and gives its result.
    virtual engine::Task<LoadResult<TAsset>> LoadAsync(engine::CancellationToken token) = 0;

    const AssetType& Type() const final { return AssetType::Of<TAsset>(); }
    engine::Task<LoadResult<engine::Object>> LoadAnyAsync(engine::CancellationToken token) final;
    std::shared_ptr<IAnyAssetRequest> MakeView() final;
};

// A view of a request that is already in the cache, for one load that joins it. It listens to
// the shared request's result from when it is made until its own load ends.
template <typename TAsset>
class CachedAssetRequest : public IAssetRequest<TAsset> {
  public:
    explicit CachedAssetRequest(std::shared_ptr<IAssetRequest<TAsset>> shared)
        : address_(shared->Address()), result_(shared->Result()), shared_(std::move(shared)) {
        listening_ = shared_->OnReturningResult().Add([this](const LoadResult<TAsset>& r) {
            lastResult_ = r;
            received_ = true;
            receivedFrame_ = engine::Time::frameCount();
        });
    }
    ~CachedAssetRequest() override { StopListening(); }
    CachedAssetRequest(const CachedAssetRequest&) = delete;
    CachedAssetRequest& operator=(const CachedAssetRequest&) = delete;

    const std::string& Address() const override { return address_; }
    std::shared_ptr<TAsset> Result() const override { return result_; }
    // Always 1 and Succeeded, whatever the shared request's state.
    float Progress() const override { return 1.f; }
    LoadingStatus Status() const override { return LoadingStatus::Succeeded; }
    engine::Event<const LoadResult<TAsset>&>& OnReturningResult() override {
        return onReturningResult_;
    }

    // At once when the shared request has succeeded; else, under the caller's token, waits for
    // the shared result (tested once per frame) and gives it unchanged.
    engine::Task<LoadResult<TAsset>> LoadAsync(engine::CancellationToken token) override {
        struct StopWhenDone {
            CachedAssetRequest* self;
            ~StopWhenDone() { self->StopListening(); }
        } stop{this};
        if (shared_->Status() == LoadingStatus::Succeeded) {
            co_return LoadResult<TAsset>(result_, LoadingStatus::Succeeded, "");
        }
        // The shared result is taken up from the frame after the one it arrived in.
        co_await engine::WaitUntil(
            [this] { return received_ && engine::Time::frameCount() > receivedFrame_; }, token);
        co_return lastResult_;
    }

    // Disposes the shared request, clears its own result and drops its own listeners.
    void Dispose() override {
        StopListening();
        shared_->Dispose();
        result_.reset();
        onReturningResult_.RemoveAll();
    }

  private:
    void StopListening() {
        listening_.Reset();
    }

    std::string address_;
    std::shared_ptr<TAsset> result_;
    std::shared_ptr<IAssetRequest<TAsset>> shared_;
    LoadResult<TAsset> lastResult_;
    bool received_ = false;
    std::int64_t receivedFrame_ = 0;
    engine::Subscription listening_;
    engine::Event<const LoadResult<TAsset>&> onReturningResult_;
};

// One load through the engine's addressable assets. The platform handle is held from the start
// of the load until disposal, which releases it (when the platform load is still running, as
// soon as it completes).
template <typename TAsset>
class AddressableAssetRequest : public IAssetRequest<TAsset> {
  public:
    explicit AddressableAssetRequest(std::string address) : address_(std::move(address)) {}
    ~AddressableAssetRequest() override {
        // Only reached with no load running (a running load keeps its request alive).
        if (handle_.IsValid() && handle_.IsDone())
            engine::Addressables::Release(handle_);
    }
    AddressableAssetRequest(const AddressableAssetRequest&) = delete;
    AddressableAssetRequest& operator=(const AddressableAssetRequest&) = delete;

    const std::string& Address() const override { return address_; }
    std::shared_ptr<TAsset> Result() const override { return result_; }
    float Progress() const override { return progress_; }
    LoadingStatus Status() const override { return status_; }
    engine::Event<const LoadResult<TAsset>&>& OnReturningResult() override {
        return onReturningResult_;
    }

    // Loads once; a later call gives the same load.
    engine::Task<LoadResult<TAsset>> LoadAsync(engine::CancellationToken token) override {
        if (!load_.IsValid())
            load_ = Load(std::move(token));
        return load_;
    }

    // Releases the handle, clears the result and drops the listeners. A request disposed while
    // it loads ends as Cancel, and its listeners hear that before they are dropped.
    void Dispose() override {
        if (disposed_)
            return;
        disposed_ = true;
        if (status_ == LoadingStatus::Loading) {
            status_ = LoadingStatus::Cancel;
            onReturningResult_.Raise(UnloadedResult());
        }
        onReturningResult_.RemoveAll();
        result_.reset();
        if (handle_.IsValid()) {
            if (handle_.IsDone()) {
                engine::Addressables::Release(handle_);
            } else {
                ReleaseWhenDone(std::move(handle_)).Forget();
                handle_ = {};
            }
        }
    }

    void Report(float value) { progress_ = value; }

  private:
    LoadResult<TAsset> UnloadedResult() const {
        return LoadResult<TAsset>(nullptr, LoadingStatus::Cancel,
                                  "The load of \"" + address_ + "\" was unloaded before it ended");
    }

    engine::Task<LoadResult<TAsset>> Load(engine::CancellationToken token) {
        if (disposed_)
            co_return UnloadedResult();
        status_ = LoadingStatus::Loading;
        handle_ = engine::Addressables::LoadAssetAsync<TAsset>(address_);
        std::string canceled;
        try {
            co_await handle_.WaitAsync(token);
        } catch (const engine::OperationCanceledException& e) {
            canceled = e.what();
            if (canceled.empty())
                canceled = "The operation was canceled.";
        }
        if (disposed_)
            co_return UnloadedResult();  // its listeners have heard it

        LoadResult<TAsset> result;
        if (!canceled.empty()) {
            status_ = LoadingStatus::Cancel;
            result = LoadResult<TAsset>(nullptr, LoadingStatus::Cancel, canceled);
        } else if (handle_.Status() == engine::AsyncOperationStatus::Succeeded) {
            status_ = LoadingStatus::Succeeded;
            result_ = handle_.Result();
            result = LoadResult<TAsset>(result_, LoadingStatus::Succeeded, "");
        } else {
            status_ = LoadingStatus::Failed;
            result = LoadResult<TAsset>(nullptr, LoadingStatus::Failed, handle_.errorMessage());
        }
        onReturningResult_.Raise(result);
        co_return result;
    }

    static engine::Task<> ReleaseWhenDone(engine::AssetHandle<TAsset> handle) {
        co_await handle.WaitAsync();
        engine::Addressables::Release(handle);
    }

    std::string address_;
    std::shared_ptr<TAsset> result_;
    float progress_ = 0.f;
    LoadingStatus status_ = LoadingStatus::None;
    engine::Event<const LoadResult<TAsset>&> onReturningResult_;
    engine::AssetHandle<TAsset> handle_;
    engine::Task<LoadResult<TAsset>> load_;
    bool disposed_ = false;
};

template <>
class RequestTypeCache<void> {
  public:
    virtual ~RequestTypeCache() = default;
    virtual std::shared_ptr<IAnyAssetRequest> Find(std::string_view address) const = 0;
    // Stores `request` (a request of this cache's type) under `address`.
    virtual void Add(const std::string& address, std::shared_ptr<IAnyAssetRequest> request) = 0;
    virtual void Remove(std::string_view address) = 0;
    virtual std::size_t Count() const = 0;
    // Disposes every request, then empties itself.
    virtual void Dispose() = 0;
};

template <typename TAsset>
class RequestTypeCache final : public RequestTypeCache<void> {
  public:
    RequestTypeCache() { requests_.reserve(5); }

    std::shared_ptr<IAnyAssetRequest> Find(std::string_view address) const override {
        auto it = requests_.find(std::string(address));
        return it == requests_.end() ? nullptr : it->second;
    }
    void Add(const std::string& address, std::shared_ptr<IAnyAssetRequest> request) override {
        auto typed = std::dynamic_pointer_cast<IAssetRequest<TAsset>>(request);
        if (!typed)
            throw std::logic_error("RequestTypeCache: a request of another asset type");
        requests_[address] = std::move(typed);
    }
    void Remove(std::string_view address) override { requests_.erase(std::string(address)); }
    std::size_t Count() const override { return requests_.size(); }
    void Dispose() override {
        auto requests = std::move(requests_);
        requests_.clear();
        for (auto& [address, request] : requests)
            request->Dispose();
    }

  private:
    std::unordered_map<std::string, std::shared_ptr<IAssetRequest<TAsset>>> requests_;
};

// The per-type caches, by asset type.
class RequestCache {
  public:
    RequestCache() { caches_.reserve(5); }
    RequestCache(const RequestCache&) = delete;
    RequestCache& operator=(const RequestCache&) = delete;

    // The cache of `type`, made on first use.
    RequestTypeCache<>& For(const AssetType& type);
    RequestTypeCache<>* Find(const AssetType& type) const;
    std::shared_ptr<IAnyAssetRequest> Find(const AssetType& type, std::string_view address) const;
    // Disposes every cached request of every type, then empties the map.
    void Dispose();

  private:
    std::unordered_map<std::type_index, std::unique_ptr<RequestTypeCache<>>> caches_;
};

class IAssetRequestFactory {
  public:
    virtual ~IAssetRequestFactory() = default;

    // A new request that has not started loading.
    template <typename TAsset>
    std::shared_ptr<IAssetRequest<TAsset>> CreateRequest(std::string address) {
        auto typed = std::dynamic_pointer_cast<IAssetRequest<TAsset>>(
            CreateRequestCore(AssetType::Of<TAsset>(), std::move(address)));
        if (!typed)
            throw std::logic_error("CreateRequest: the factory made a request of another type");
        return typed;
    }

    // The core of CreateRequest: a request of `type` (an IAssetRequest of that asset type).
    virtual std::shared_ptr<IAnyAssetRequest> CreateRequestCore(const AssetType& type,
                                                                std::string address) = 0;
};

// Makes AddressableAssetRequests; keeps no state.
class AddressableRequestFactory : public IAssetRequestFactory {
  public:
    std::shared_ptr<IAnyAssetRequest> CreateRequestCore(const AssetType& type,
                                                        std::string address) override {
        return type.NewAddressableRequest(std::move(address));
    }
};

// ---- template definitions -----------------------------------------------------------------

template <typename TAsset>
const AssetType& AssetType::Of() {
    static_assert(std::is_base_of_v<engine::Object, TAsset>, "assets are engine objects");
    static const AssetType type(
        std::type_index(typeid(TAsset)), engine::reflect::TypeOf<TAsset>().fullName(),
        [](std::string address) -> std::shared_ptr<IAnyAssetRequest> {
            return std::make_shared<AddressableAssetRequest<TAsset>>(std::move(address));
        },
        []() -> std::unique_ptr<RequestTypeCache<>> {
            return std::make_unique<RequestTypeCache<TAsset>>();
        });
    return type;
}

template <typename TAsset>
engine::Task<LoadResult<engine::Object>> IAssetRequest<TAsset>::LoadAnyAsync(
    engine::CancellationToken token) {
    LoadResult<TAsset> result = co_await LoadAsync(std::move(token));
    co_return LoadResult<engine::Object>(std::move(result.Asset), result.Status,
                                         std::move(result.ErrorMessage));
}

template <typename TAsset>
std::shared_ptr<IAnyAssetRequest> IAssetRequest<TAsset>::MakeView() {
    return std::make_shared<CachedAssetRequest<TAsset>>(this->shared_from_this());
}

}  // namespace Tavrin::Games::AssetManagement
