#pragma once
// A store of already loaded assets by address, with type checks.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/assets/AssetRequests.h"

namespace Tavrin::Games::AssetManagement {

struct CacheInfo {
    std::shared_ptr<engine::Object> Asset;
    const Tavrin::Games::AssetManagement::AssetType* AssetType = nullptr;  // Cache's type argument
    std::chrono::system_clock::time_point CacheTime;                       // UTC, at the Cache call
};

class IAssetCache {
  public:
    virtual ~IAssetCache() = default;

    // Throws InvalidOperationException when the address is already stored.
    template <typename TAsset>
    void Cache(std::string_view address, std::shared_ptr<TAsset> asset) {
        CacheCore(address, AssetType::Of<TAsset>(), std::move(asset));
    }
    // The stored asset (none when stored as none). Throws InvalidOperationException when the
    // address is not stored, or stored under another type.
    template <typename TAsset>
    std::shared_ptr<TAsset> Get(std::string_view address) const {
        return std::dynamic_pointer_cast<TAsset>(GetCore(address, AssetType::Of<TAsset>()));
    }
    // Forgets the address; the same failures as Get.
    template <typename TAsset>
    void Remove(std::string_view address) {
        RemoveCore(address, AssetType::Of<TAsset>());
    }
    // Whether the address is stored, whatever its type.
    virtual bool HasCache(std::string_view address) const = 0;
    virtual void Dispose() = 0;

    virtual void CacheCore(std::string_view address, const AssetType& type,
                           std::shared_ptr<engine::Object> asset) = 0;
    virtual std::shared_ptr<engine::Object> GetCore(std::string_view address,
                                                    const AssetType& type) const = 0;
    virtual void RemoveCore(std::string_view address, const AssetType& type) = 0;
};

class AssetCache : public IAssetCache {
  public:
    AssetCache() { cache_.reserve(5); }

    bool HasCache(std::string_view address) const override;
    void Dispose() override { cache_.clear(); }

    void CacheCore(std::string_view address, const AssetType& type,
                   std::shared_ptr<engine::Object> asset) override;
    std::shared_ptr<engine::Object> GetCore(std::string_view address,
                                            const AssetType& type) const override;
    void RemoveCore(std::string_view address, const AssetType& type) override;

    // The entry of an address (tests); none when it is not stored.
    const CacheInfo* Info(std::string_view address) const;

  private:
    const CacheInfo& Checked(std::string_view address, const AssetType& type) const;

    std::unordered_map<std::string, CacheInfo> cache_;
};

}  // namespace Tavrin::Games::AssetManagement
