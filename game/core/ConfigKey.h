#pragma once
// ConfigKey: the remote-configuration keys of the game. Their types and defaults are declared
// once, at start-up, by GameContext::InitConfigs.
#include <string>
#include <string_view>
#include <unordered_set>

namespace Game {

struct ConfigKey {
    static constexpr const char* ClientVersion = "client_version";      // text
    static constexpr const char* LevelDevelopment = "level_dev";        // text
    static constexpr const char* LevelProduction = "level_prod";        // text
    static constexpr const char* AdLevel = "ad_level";                  // integer
    static constexpr const char* AdCooldown = "ad_cooldown";            // float
    static constexpr const char* RateLevel = "level_rate";              // text
    static constexpr const char* BrainHintCost = "brain_hint_cost";     // float
    static constexpr const char* BrainRewardAdWin = "brain_reward_win";  // float
    static constexpr const char* BrainRewardAdInGame = "brain_reward_ingame";  // float
};

// The level ids after which the rating dialog is offered.
class LevelConfig {
  public:
    // Replaces the set with the items of the comma-separated text, exactly as written (no
    // trimming; empty items are kept, so "" gives the set {""}).
    void ParseConfig(std::string_view text);
    // Exact, case-sensitive membership.
    bool HasLevel(std::string_view id) const { return levels.count(std::string(id)) > 0; }

    std::unordered_set<std::string> levels;
};

}  // namespace Game
