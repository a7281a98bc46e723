#pragma once
// Sprites of the game outside the levels: a sprite repository over one atlas (a sprite
// "Icon_Brain" of atlas "SA_CurrencyIcon" is loaded as "SA_CurrencyIcon[Icon_Brain]") and the
// loader of the currency icon.
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/content/Sprite.h"
#include "game/currency/Currency.h"
#include "services/assets/AssetLoader.h"
#include "services/assets/AssetRequests.h"

namespace Game {

class ISpriteRepository {
  public:
    virtual ~ISpriteRepository() = default;
    // The sprite, or none when it does not load.
    virtual engine::Task<std::shared_ptr<engine::Sprite>> Get(std::string spriteAddress) = 0;
    virtual void Dispose() = 0;
};

class AtlasSpriteRepository : public ISpriteRepository {
  public:
    AtlasSpriteRepository(std::string atlasAddress,
                          std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> loader)
        : atlasAddress(std::move(atlasAddress)), assetLoader(std::move(loader)) {}
    ~AtlasSpriteRepository() override { Dispose(); }

    engine::Task<std::shared_ptr<engine::Sprite>> Get(std::string spriteAddress) override;
    void Dispose() override;

  private:
    std::string atlasAddress;
    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader;
};

class SpriteLoader {
  public:
    static constexpr const char* kCurrencyAtlas = "SA_CurrencyIcon";
    static constexpr const char* kBrainIcon = "Icon_Brain";

    explicit SpriteLoader(
        std::shared_ptr<Tavrin::Games::AssetManagement::IAssetRequestFactory> requestFactory);

    // "Icon_Brain" for every currency type.
    engine::Task<std::shared_ptr<engine::Sprite>> GetCurrencyIcon(CurrencyType currencyType);

  private:
    std::shared_ptr<ISpriteRepository> currencyIconRepository;
};

}  // namespace Game
