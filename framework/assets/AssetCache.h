/*
 * Splits each cache into typed templates on the outside and virtual *Core methods on type-erased
 * pointers inside. Since a virtual method cannot be a template, the type T crosses over as a
 * TypeInfo, a cast test and a loader function. Assets are stored as AssetPtr and cast back to T on
 * the way out. Every stored entry can carry the callable that gives its load back, so the cache
 * owns the load for as long as it keeps the entry.
 */
#pragma once
// Id-keyed caches of loaded assets.
//
// ResourceAssetCache keeps assets under ids, each permanent or temporary; Clear() forgets the
// temporary ones (and gives back the loads behind them). CacheAssetAsync loads the asset of
// address `id` and caches it once the load succeeds; a failed load caches nothing, so a later
// call tries again. SpriteAtlasCache keeps the same entries beside a sprite atlas and reads them
// more strictly (the exact class), with its own messages.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/Addressables.h"
#include "engine/content/Asset.h"
#include "engine/content/Sprite.h"
#include "engine/core/Log.h"
#include "engine/reflect/Type.h"

namespace Rook::Assets {

using AssetPtr = std::shared_ptr<engine::Object>;

// The templates hold no state and decide nothing about storage: duplicates, lifetime and
// strictness of lookups are up to the *Core overrides.
class IAssetCache {
  public:
    virtual ~IAssetCache() = default;

    template <typename T>
    void CacheAsset(const std::string& id, std::shared_ptr<T> asset, bool permanent) {
        CacheCore(id, std::move(asset), permanent);
    }
    // The setter is wrapped to take an AssetPtr and cast it back to T; an empty one is allowed.
    // LoadAs<T> is passed as a plain function pointer, so the override can start a load without
    // knowing T.
    template <typename T>
    void CacheAssetAsync(const std::string& id, std::function<void(std::shared_ptr<T>)> setter,
                         bool permanent) {
        CacheAsyncCore(
            id, engine::reflect::TypeOf<T>(),
            [setter = std::move(setter)](const AssetPtr& asset) {
                if (setter)
                    setter(std::dynamic_pointer_cast<T>(asset));
            },
            permanent, &LoadAs<T>);
    }
    // `asset` is overwritten even on a miss, when it becomes null.
    template <typename T>
    bool TryGetCache(const std::string& id, std::shared_ptr<T>& asset) const {
        asset = GetCache<T>(id);
        return asset != nullptr;
    }
    // GetCore gets both the TypeInfo and the cast test, so an override may demand the exact class
    // or accept derived ones. The last cast only restores the pointer's type.
    template <typename T>
    std::shared_ptr<T> GetCache(const std::string& id) const {
        return std::dynamic_pointer_cast<T>(GetCore(id, engine::reflect::TypeOf<T>(), &IsA<T>));
    }
    virtual bool HasCache(const std::string& id) const = 0;
    virtual void Clear() = 0;

  protected:
    // A load handle with its type erased: four callables that act on the same handle.
    struct Load {
        std::function<engine::Task<>()> wait;
        std::function<bool()> isDone;
        std::function<AssetPtr()> result;
        std::function<void()> release;
    };
    using Loader = Load (*)(const std::string& address);

    virtual void CacheCore(const std::string& id, AssetPtr asset, bool permanent) = 0;
    virtual void CacheAsyncCore(const std::string& id, const engine::reflect::TypeInfo& type,
                                std::function<void(const AssetPtr&)> setter, bool permanent,
                                Loader loader) = 0;
    virtual AssetPtr GetCore(const std::string& id, const engine::reflect::TypeInfo& type,
                             bool (*isA)(const engine::Object&)) const = 0;

    // True for T itself and for classes derived from it.
    template <typename T>
    static bool IsA(const engine::Object& o) {
        return dynamic_cast<const T*>(&o) != nullptr;
    }
    template <typename T>
    static Load LoadAs(const std::string& address) {
        // The handle sits behind a shared_ptr that all four callables capture. A copy of `release`
        // kept in a cache entry therefore keeps the handle alive after the other three are gone.
        auto handle = std::make_shared<engine::AssetHandle<T>>(
            engine::Addressables::LoadAssetAsync<T>(address));
        return Load{[handle] { return handle->WaitAsync(); }, [handle] { return handle->IsDone(); },
                    [handle]() -> AssetPtr { return handle->Result(); },
                    [handle] { engine::Addressables::Release(*handle); }};
    }
};

// Not copyable, because two copies would each release the same loads.
class ResourceAssetCache : public IAssetCache {
  public:
    ResourceAssetCache();
    ~ResourceAssetCache() override;
    ResourceAssetCache(const ResourceAssetCache&) = delete;
    ResourceAssetCache& operator=(const ResourceAssetCache&) = delete;

    // Tells whether the id is taken, not whether GetCache will succeed: the entry may hold a null
    // asset or one of another type.
    bool HasCache(const std::string& id) const override { return _cache.contains(id); }
    void Clear() override;
    // Loads still running (tests).
    std::size_t pendingLoads() const;

  protected:
    struct Entry {
        AssetPtr asset;
        std::function<void()> release;  // gives back the load behind it, when there is one
    };
    void CacheCore(const std::string& id, AssetPtr asset, bool permanent) override;
    void CacheAsyncCore(const std::string& id, const engine::reflect::TypeInfo& type,
                        std::function<void(const AssetPtr&)> setter, bool permanent,
                        Loader loader) override;
    AssetPtr GetCore(const std::string& id, const engine::reflect::TypeInfo& type,
                     bool (*isA)(const engine::Object&)) const override;
    // A hook so that a derived cache can word the error its own way; both the direct and the
    // awaited path use it.
    virtual std::string DuplicateMessage(const std::string& id) const {
        return "Duplicate caching id " + id;
    }
    void Store(const std::string& id, Entry entry, bool permanent);

    // Permanent and temporary entries live together here; what marks one as temporary is its id in
    // _tempCacheIds.
    std::unordered_map<std::string, Entry> _cache;
    std::vector<std::string> _tempCacheIds;

  private:
    struct Pending;
    // A free coroutine rather than a member; it needs friendship for Pending, Entry, Store and
    // _cache.
    friend engine::Task<> AwaitCacheLoad(ResourceAssetCache*, std::shared_ptr<Pending>,
                                         std::shared_ptr<std::vector<std::shared_ptr<Pending>>>,
                                         std::shared_ptr<bool>);
    // Shared with each waiting coroutine, so the list stays valid for them even after the cache is
    // gone.
    std::shared_ptr<std::vector<std::shared_ptr<Pending>>> pending_;
    // True while the cache lives; coroutines test it before using their raw pointer to the cache.
    std::shared_ptr<bool> alive_;
};

// Takes direct caching and Clear from the base and replaces lookup. An asynchronous request does
// nothing here, so its setter is never called.
class SpriteAtlasCache : public ResourceAssetCache {
  public:
    explicit SpriteAtlasCache(std::shared_ptr<engine::SpriteAtlas> atlas);
    const std::shared_ptr<engine::SpriteAtlas>& atlas() const { return _atlas; }

  protected:
    std::string DuplicateMessage(const std::string& id) const override {
        return "Dupplicate caching id " + id;
    }
    // The atlas cache does not load.
    void CacheAsyncCore(const std::string&, const engine::reflect::TypeInfo&,
                        std::function<void(const AssetPtr&)>, bool, Loader) override {}
    AssetPtr GetCore(const std::string& id, const engine::reflect::TypeInfo& type,
                     bool (*isA)(const engine::Object&)) const override;

  private:
    // Held and handed out by atlas(); lookups read the inherited entries and do not search it.
    std::shared_ptr<engine::SpriteAtlas> _atlas;
};

}  // namespace Rook::Assets
