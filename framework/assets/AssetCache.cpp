/*
 * Puts assets into an id-keyed map, directly or once a coroutine has awaited their load, and
 * checks their type when they are read. A running load sits in the pending list until it completes
 * or the cache is destroyed. The release of a stored load travels with its entry until Clear or
 * the destructor calls it. An id already cached keeps its first asset; a second attempt logs an
 * error.
 */
#include "framework/assets/AssetCache.h"

#include <algorithm>


namespace Rook::Assets {

namespace {
std::string ClassOf(const engine::Object& o) {
    const auto* type = engine::reflect::Registry::Of(o);
    return type != nullptr ? type->name() : std::string("Object");
}
}  // namespace

// A load the cache waits for; polled by a global routine until it is done.
struct ResourceAssetCache::Pending {
    std::string id;
    bool permanent = false;
    Load load;
    std::function<void(const AssetPtr&)> setter;
};

ResourceAssetCache::ResourceAssetCache()
    : pending_(std::make_shared<std::vector<std::shared_ptr<Pending>>>()),
      alive_(std::make_shared<bool>(true)) {
    _tempCacheIds.reserve(100);
}

// The alive flag drops first, so a coroutine that resumes during or after this leaves without
// touching the cache.
ResourceAssetCache::~ResourceAssetCache() {
    *alive_ = false;
    for (auto& [id, entry] : _cache) {
        if (entry.release)
            entry.release();
    }
    for (auto& p : *pending_)
        p->load.release();
    pending_->clear();
}

std::size_t ResourceAssetCache::pendingLoads() const { return pending_->size(); }

void ResourceAssetCache::CacheCore(const std::string& id, AssetPtr asset, bool permanent) {
    if (_cache.contains(id)) {
        engine::Log::Error(DuplicateMessage(id));
        return;
    }
    Store(id, Entry{std::move(asset), {}}, permanent);
}

// The caller must have checked that the id is free: emplace keeps an existing entry, and the new
// one's release would be lost.
void ResourceAssetCache::Store(const std::string& id, Entry entry, bool permanent) {
    _cache.emplace(id, std::move(entry));
    if (!permanent)
        _tempCacheIds.push_back(id);
}

engine::Task<> AwaitCacheLoad(ResourceAssetCache* self,
                              std::shared_ptr<ResourceAssetCache::Pending> p,
                              std::shared_ptr<std::vector<std::shared_ptr<ResourceAssetCache::Pending>>> list,
                              std::shared_ptr<bool> alive) {
    co_await p->load.wait();
    // `alive` and `list` are the coroutine's own shares, but `self` may dangle, so it is not used
    // before this test. The destructor has already released the load.
    if (!*alive)
        co_return;
    std::erase(*list, p);
    AssetPtr asset = p->load.result();
    if (!asset) {
        // A failed load caches nothing; the loader has logged why.
        p->load.release();
        co_return;
    }
    // Checked again because the id may have been taken during the wait. Of two loads of one id
    // started together, the later to finish is released here.
    if (self->_cache.contains(p->id)) {
        engine::Log::Error(self->DuplicateMessage(p->id));
        p->load.release();
        co_return;
    }
    self->Store(p->id, ResourceAssetCache::Entry{asset, p->load.release}, p->permanent);
    // Runs after Store, so the setter can already read the id from the cache.
    if (p->setter)
        p->setter(asset);
}

void ResourceAssetCache::CacheAsyncCore(const std::string& id, const engine::reflect::TypeInfo&,
                                        std::function<void(const AssetPtr&)> setter,
                                        bool permanent, Loader loader) {
    // Looks at stored entries only; an id that is still loading passes.
    if (_cache.contains(id)) {
        engine::Log::Error(DuplicateMessage(id));
        return;
    }
    auto pending = std::make_shared<Pending>(Pending{id, permanent, loader(id), std::move(setter)});
    pending_->push_back(pending);
    auto list = pending_;
    auto alive = alive_;
    AwaitCacheLoad(this, pending, list, alive).Forget();
}

AssetPtr ResourceAssetCache::GetCore(const std::string& id, const engine::reflect::TypeInfo& type,
                                     bool (*isA)(const engine::Object&)) const {
    auto found = _cache.find(id);
    // An entry holding a null asset reads as missing, although HasCache finds its id.
    if (found == _cache.end() || !found->second.asset) {
        engine::Log::Error("Cached asset does not exist " + id);
        return nullptr;
    }
    const AssetPtr& asset = found->second.asset;
    if (!isA(*asset)) {
        engine::Log::Error("Cached asset id " + id + " expects type of " + ClassOf(*asset) +
                           " but being casted to " + type.name());
        return nullptr;
    }
    return asset;
}

// Permanent entries are not in the id list and stay. Loads still pending are left running.
void ResourceAssetCache::Clear() {
    for (const auto& id : _tempCacheIds) {
        auto found = _cache.find(id);
        if (found == _cache.end())
            continue;
        // Release comes before erase, since the callable lives in the entry.
        if (found->second.release)
            found->second.release();
        _cache.erase(found);
    }
    _tempCacheIds.clear();
}

SpriteAtlasCache::SpriteAtlasCache(std::shared_ptr<engine::SpriteAtlas> atlas)
    : _atlas(std::move(atlas)) {
    _tempCacheIds.reserve(30);
}

AssetPtr SpriteAtlasCache::GetCore(const std::string& id, const engine::reflect::TypeInfo& type,
                                   bool (*)(const engine::Object&)) const {
    auto found = _cache.find(id);
    if (found == _cache.end() || !found->second.asset)
        return nullptr;
    const AssetPtr& asset = found->second.asset;
    // Compares the exact class: an asset of a class derived from the requested one is refused
    // here, while ResourceAssetCache returns it. A missing id gives null without a log line.
    if (engine::reflect::Registry::Of(*asset) != &type) {
        engine::Log::Error("Wrong type of cached asset id " + id);
        return nullptr;
    }
    return asset;
}

}  // namespace Rook::Assets
