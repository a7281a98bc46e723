#include "game/core/SpineRepository.h"

namespace Game {

engine::Task<std::shared_ptr<engine::SkeletonData>> SpineRepository::GetSkeletonData(
    std::string address) {
    if (!assetLoader)
        co_return nullptr;
    auto loader = assetLoader;  // the repository may be released while the load runs
    co_return co_await loader->LoadAsync<engine::SkeletonData>(std::move(address));
}

void SpineRepository::Release() {
    if (assetLoader) {
        assetLoader->Dispose();
        assetLoader.reset();
    }
}

}  // namespace Game
