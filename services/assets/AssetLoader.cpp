/*
 * Runs loads as coroutines over requests kept by type and then by address. A load joins a usable
 * request through a view; otherwise it has the factory make one and stores it before waiting, so
 * that loads started meanwhile find it. Unloading, disposal and failure take a request out of the
 * cache before disposing it. A flag shared with running loads tells them, once resumed, whether
 * the loader still exists.
 */
#include "services/assets/AssetLoader.h"

#include <stdexcept>
#include <utility>

namespace Tavrin::Games::AssetManagement {

// ---- RequestCache -------------------------------------------------------------------------

RequestTypeCache<>& RequestCache::For(const AssetType& type) {
    // operator[] adds an empty slot for a new type, filled at once; the Find functions add none.
    auto& slot = caches_[type.id()];
    if (!slot)
        slot = type.NewTypeCache();
    return *slot;
}

RequestTypeCache<>* RequestCache::Find(const AssetType& type) const {
    auto it = caches_.find(type.id());
    return it == caches_.end() ? nullptr : it->second.get();
}

std::shared_ptr<IAnyAssetRequest> RequestCache::Find(const AssetType& type,
                                                     std::string_view address) const {
    RequestTypeCache<>* typeCache = Find(type);
    return typeCache != nullptr ? typeCache->Find(address) : nullptr;
}

void RequestCache::Dispose() {
    // Emptied first, so code reached from a disposal sees an empty cache and can't disturb the
    // loop.
    auto caches = std::move(caches_);
    caches_.clear();
    for (auto& [id, typeCache] : caches)
        typeCache->Dispose();
}

// ---- AssetLoader --------------------------------------------------------------------------

AssetLoader::AssetLoader(std::shared_ptr<IAssetRequestFactory> requestFactory)
    : requestFactory(std::move(requestFactory)), alive_(std::make_shared<bool>(true)) {
    // The parameter of the same name has been moved from and is null here, so the member is
    // tested.
    if (!this->requestFactory)
        throw std::invalid_argument("AssetLoader: the request factory is null");
}

// The flag drops before the disposal, so a load that it resumes won't touch the loader.
AssetLoader::~AssetLoader() {
    *alive_ = false;
    cache.Dispose();
}

void AssetLoader::Dispose() {
    cache.Dispose();
}

std::size_t AssetLoader::CachedCount(const AssetType& type) const {
    RequestTypeCache<>* typeCache = cache.Find(type);
    return typeCache != nullptr ? typeCache->Count() : 0;
}

engine::Task<std::shared_ptr<engine::Object>> AssetLoader::LoadAsyncCore(
    const AssetType& type, std::string address, engine::CancellationToken token) {
    // A copy in the coroutine's frame, since the loader may be gone after the wait.
    auto alive = alive_;
    // The request this call awaits, and the shared request behind it.
    std::shared_ptr<IAnyAssetRequest> request;
    std::shared_ptr<IAnyAssetRequest> source = cache.Find(type, address);
    if (source && (source->Status() == LoadingStatus::Failed ||
                   source->Status() == LoadingStatus::Cancel)) {
        // A failed request is never joined: it leaves, and this call starts a fresh one.
        cache.For(type).Remove(address);
        source->Dispose();
        source = nullptr;
    }
    if (source) {
        request = source->MakeView();
    } else {
        source = request = requestFactory->CreateRequestCore(type, address);
        // Tested before Add, so a request of the wrong type never enters the cache.
        if (!request || !(request->Type() == type)) {
            throw std::logic_error("AssetLoader: the factory made a request of another type");
        }
        cache.For(type).Add(request->Address(), request);
    }

    LoadResult<engine::Object> result = co_await request->LoadAnyAsync(std::move(token));
    if (!*alive)
        co_return nullptr;

    // Loads sharing a failed request each come through here. Say A removes it and a listener
    // starts a new one: when B resumes, the cached request differs from B's source and stays, yet
    // B still raises its own error.
    if (result.Status == LoadingStatus::Failed || result.Status == LoadingStatus::Cancel) {
        // The failed request leaves before anyone hears of the failure, so that a load asked
        // for from a listener starts afresh instead of joining it. Only the request that failed
        // leaves, never a newer one made since.
        if (cache.Find(type, address) == source) {
            cache.For(type).Remove(address);
            source->Dispose();
        }
        onLoadFailed_.Raise(LoadError(address, result.ErrorMessage));
        co_return nullptr;
    }
    co_return std::move(result.Asset);
}

void AssetLoader::UnloadCore(const AssetType& type, std::string_view address) {
    RequestTypeCache<>* typeCache = cache.Find(type);
    if (typeCache == nullptr)
        return;
    // This local pointer keeps the request alive between Remove and Dispose.
    std::shared_ptr<IAnyAssetRequest> request = typeCache->Find(address);
    if (!request)
        return;
    typeCache->Remove(address);
    request->Dispose();
}

}  // namespace Tavrin::Games::AssetManagement
