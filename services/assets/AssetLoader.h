#pragma once
// The asset loader: loads engine assets by address and asset type, through requests made by a
// factory, and keeps one request per (type, address) so that concurrent and later loads share
// one platform load and one loaded object until the entry is unloaded, or its load fails or is
// cancelled.
//
// Beyond the bare flow: a caller whose shared load failed removes the entry only while it is
// still the request that failed; a removed request is disposed (its platform handle released,
// for a cancelled load as soon as that load completes).
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/event/Event.h"
#include "services/assets/AssetRequests.h"

namespace Tavrin::Games::AssetManagement {

class IAssetLoader {
  public:
    virtual ~IAssetLoader() = default;

    virtual engine::Event<const LoadError&>& OnLoadFailed() = 0;

    // The asset, or none after a failed or cancelled load (which raises OnLoadFailed). A caller
    // that joins a running load and whose own token is cancelled ends cancelled instead.
    template <typename TAsset>
    engine::Task<std::shared_ptr<TAsset>> LoadAsync(std::string address,
                                                    engine::CancellationToken token = {}) {
        std::shared_ptr<engine::Object> asset =
            co_await LoadAsyncCore(AssetType::Of<TAsset>(), std::move(address), std::move(token));
        co_return std::dynamic_pointer_cast<TAsset>(std::move(asset));
    }

    template <typename TAsset>
    void Unload(std::string_view address) {
        UnloadCore(AssetType::Of<TAsset>(), address);
    }

    virtual void Dispose() = 0;

    // The cores of the typed operations.
    virtual engine::Task<std::shared_ptr<engine::Object>> LoadAsyncCore(
        const AssetType& type, std::string address, engine::CancellationToken token) = 0;
    virtual void UnloadCore(const AssetType& type, std::string_view address) = 0;
};

class AssetLoader : public IAssetLoader {
  public:
    explicit AssetLoader(std::shared_ptr<IAssetRequestFactory> requestFactory);
    // Disposes.
    ~AssetLoader() override;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    engine::Event<const LoadError&>& OnLoadFailed() override { return onLoadFailed_; }
    // Disposes every cached request of every type, then empties the cache.
    void Dispose() override;

    engine::Task<std::shared_ptr<engine::Object>> LoadAsyncCore(
        const AssetType& type, std::string address, engine::CancellationToken token) override;
    // Disposes and removes the entry of that type and address, when there is one.
    void UnloadCore(const AssetType& type, std::string_view address) override;

    // Entries held now (tests).
    std::size_t CachedCount(const AssetType& type) const;

  private:
    std::shared_ptr<IAssetRequestFactory> requestFactory;
    RequestCache cache;
    engine::Event<const LoadError&> onLoadFailed_;
    // Read by loads still running when the loader goes.
    std::shared_ptr<bool> alive_;
};

}  // namespace Tavrin::Games::AssetManagement
