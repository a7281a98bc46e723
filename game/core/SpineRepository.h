#pragma once
// Skeleton data of the game by address, through an asset loader (a catalogue entry of type
// "skeleton"), so that every user of one address shares one load until the repository is
// released.
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/skeleton/SkeletonData.h"
#include "services/assets/AssetLoader.h"

namespace Game {

class ISpineRepository {
  public:
    virtual ~ISpineRepository() = default;
    // The skeleton data, or none when it does not load.
    virtual engine::Task<std::shared_ptr<engine::SkeletonData>> GetSkeletonData(
        std::string address) = 0;
    virtual void Release() = 0;
};

class SpineRepository : public ISpineRepository {
  public:
    explicit SpineRepository(std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> loader)
        : assetLoader(std::move(loader)) {}
    ~SpineRepository() override { Release(); }
    SpineRepository(const SpineRepository&) = delete;
    SpineRepository& operator=(const SpineRepository&) = delete;

    // Loads without cancellation; after Release, gives none.
    engine::Task<std::shared_ptr<engine::SkeletonData>> GetSkeletonData(
        std::string address) override;
    // Disposes the loader (every load it holds); later calls do nothing.
    void Release() override;

  private:
    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader;
};

}  // namespace Game
