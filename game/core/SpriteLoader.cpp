/*
 * Loads sprites out of one atlas by composing an address from atlas and sprite name, and serves
 * the currency icon through such a repository, which SpriteLoader builds with an asset loader of
 * its own.
 */
#include "game/core/SpriteLoader.h"

namespace Game {

namespace AM = Tavrin::Games::AssetManagement;

engine::Task<std::shared_ptr<engine::Sprite>> AtlasSpriteRepository::Get(
    std::string spriteAddress) {
    if (!assetLoader)
        co_return nullptr;
    auto loader = assetLoader;  // the repository may be disposed while the load runs
    co_return co_await loader->LoadAsync<engine::Sprite>(atlasAddress + "[" + spriteAddress +
                                                         "]");
}

void AtlasSpriteRepository::Dispose() {
    if (assetLoader) {
        // Resetting the pointer after disposing makes a second Dispose, such as the destructor's,
        // do nothing.
        assetLoader->Dispose();
        assetLoader.reset();
    }
}

SpriteLoader::SpriteLoader(std::shared_ptr<AM::IAssetRequestFactory> requestFactory)
    : currencyIconRepository(std::make_shared<AtlasSpriteRepository>(
          kCurrencyAtlas, std::make_shared<AM::AssetLoader>(std::move(requestFactory)))) {}

engine::Task<std::shared_ptr<engine::Sprite>> SpriteLoader::GetCurrencyIcon(CurrencyType) {
    auto repository = currencyIconRepository;
    co_return co_await repository->Get(kBrainIcon);
}

}  // namespace Game
