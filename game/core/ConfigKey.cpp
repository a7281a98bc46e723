/*
 * Walks the text from comma to comma and files each slice as a level id; "5,15,5" leaves two ids,
 * as the set drops duplicates.
 */
#include "game/core/ConfigKey.h"

namespace Game {

void LevelConfig::ParseConfig(std::string_view text) {
    levels.clear();
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        levels.emplace(text.substr(start, comma == std::string_view::npos ? text.size() - start
                                                                          : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

}  // namespace Game
