#pragma once
// The world catalogue: the levels dealt out, in order, into the worlds of the map.
//
// Dealing walks the world rows in sheet order, each row taking up to its capacity of the levels
// still to deal, and starts again at the first row while levels remain; later worlds repeat the
// rows' ids and sprite keys while their order keeps counting. World rows that cannot hold a
// level (no rows, or none with a positive capacity) are logged as an error and no world is made.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelRepository.h"
#include "game/levels/LevelRows.h"

namespace Game {

class MapRuntime {
  public:
    MapRuntime(std::string id, std::int32_t order, std::string backgroundKey, std::string statueKey,
               std::vector<std::string> levelIds)
        : id_(std::move(id)),
          order_(order),
          backgroundKey_(std::move(backgroundKey)),
          statueKey_(std::move(statueKey)),
          levelIds_(std::move(levelIds)) {}

    const std::string& Id() const { return id_; }
    // 0-based position among the worlds.
    std::int32_t Order() const { return order_; }
    const std::string& BackgroundKey() const { return backgroundKey_; }
    const std::string& StatueKey() const { return statueKey_; }
    const std::vector<std::string>& LevelIds() const { return levelIds_; }

  private:
    std::string id_;
    std::int32_t order_;
    std::string backgroundKey_;
    std::string statueKey_;
    std::vector<std::string> levelIds_;
};

using MapList = std::vector<std::shared_ptr<MapRuntime>>;

class IMapRepository {
  public:
    virtual ~IMapRepository() = default;
    virtual std::int32_t MapNumber() const = 0;
    virtual const MapList& GetAll() const = 0;
    // The first world with this id; none when there is none.
    virtual std::shared_ptr<MapRuntime> Get(std::string_view mapId) const = 0;
    // The first world that holds the level; none when there is none.
    virtual std::shared_ptr<MapRuntime> GetMapByLevelId(std::string_view levelId) const = 0;
    // The 0-based position of the level in its world; UnknownLevelException when no world holds
    // it.
    virtual std::int32_t GetLevelOrderInMap(std::string_view levelId) const = 0;
};

class MapRepository : public IMapRepository {
  public:
    MapRepository(const LevelList& levels,
                  const std::vector<std::shared_ptr<SheetMapConfig>>& worldRows);

    std::int32_t MapNumber() const override;
    const MapList& GetAll() const override { return maps_; }
    std::shared_ptr<MapRuntime> Get(std::string_view mapId) const override;
    std::shared_ptr<MapRuntime> GetMapByLevelId(std::string_view levelId) const override;
    std::int32_t GetLevelOrderInMap(std::string_view levelId) const override;

  private:
    MapList maps_;
};

}  // namespace Game
