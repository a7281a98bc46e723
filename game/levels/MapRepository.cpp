/*
 * Deals the level ids into worlds inside the constructor, then answers lookups by scanning maps_
 * in deal order. maps_ is filled once and not changed afterwards, and the worlds hold copies of
 * the ids, so they do not depend on the level objects.
 */
#include "game/levels/MapRepository.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Game {

MapRepository::MapRepository(const LevelList& levels,
                             const std::vector<std::shared_ptr<SheetMapConfig>>& worldRows) {
    // Pointers to the levels' own ids; they are read only inside this constructor, while `levels`
    // is still there.
    std::vector<const std::string*> queue;
    queue.reserve(levels.size());
    for (const auto& level : levels) {
        if (level)
            queue.push_back(&level->Id());
    }
    if (queue.empty())
        return;
    // The dealing loop ends only when `next` moves. With no positive capacity it would add empty
    // worlds for ever, so that case leaves here.
    const bool canHold = std::any_of(worldRows.begin(), worldRows.end(),
                                     [](const auto& row) { return row && row->Capacity > 0; });
    if (!canHold) {
        engine::Log::Error(fmt::format(
            "[MapRepository] the world rows cannot hold the levels ({0} rows, none with a "
            "positive capacity): no world made for {1} levels",
            worldRows.size(), queue.size()));
        return;
    }

    std::size_t next = 0;  // front of the queue
    std::int32_t counter = 0;
    // Seven levels and capacities 3 and 2 give three worlds: 3 levels, 2 levels, then the first
    // row again with the last 2.
    while (next < queue.size()) {
        for (const auto& row : worldRows) {
            if (next >= queue.size())
                break;
            if (!row)
                continue;
            // The sign test comes before the cast, which would turn -1 into a huge size. A row
            // without capacity still makes an empty world and uses up an order.
            const std::size_t take =
                row->Capacity > 0
                    ? std::min(static_cast<std::size_t>(row->Capacity), queue.size() - next)
                    : 0;
            std::vector<std::string> ids;
            ids.reserve(take);
            for (std::size_t k = 0; k < take; ++k)
                ids.push_back(*queue[next + k]);
            next += take;
            maps_.push_back(std::make_shared<MapRuntime>(row->Id, counter, row->BackgroundKey,
                                                         row->StatueKey, std::move(ids)));
            ++counter;
        }
    }
}

std::int32_t MapRepository::MapNumber() const {
    return static_cast<std::int32_t>(maps_.size());
}

std::shared_ptr<MapRuntime> MapRepository::Get(std::string_view mapId) const {
    for (const auto& map : maps_) {
        if (map->Id() == mapId)
            return map;
    }
    return nullptr;
}

std::shared_ptr<MapRuntime> MapRepository::GetMapByLevelId(std::string_view levelId) const {
    for (const auto& map : maps_) {
        const auto& ids = map->LevelIds();
        if (std::find(ids.begin(), ids.end(), levelId) != ids.end())
            return map;
    }
    return nullptr;
}

std::int32_t MapRepository::GetLevelOrderInMap(std::string_view levelId) const {
    const auto map = GetMapByLevelId(levelId);
    if (!map)
        throw UnknownLevelException(levelId, "GetLevelOrderInMap");
    // The id is surely found, as the world was picked for holding it; a repeated id gives its
    // first position.
    const auto& ids = map->LevelIds();
    return static_cast<std::int32_t>(std::find(ids.begin(), ids.end(), levelId) - ids.begin());
}

}  // namespace Game
