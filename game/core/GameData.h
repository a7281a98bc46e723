/*
 * Keeps the level progress, the rated flag and the player's switches in memory; setters store what
 * they get without a range check.
 */
#pragma once
// GameData: the play state shared by the screens and the save.
#include <cstdint>
#include <memory>

namespace Game {

class GameData {
  public:
    static std::shared_ptr<GameData> New() { return std::make_shared<GameData>(); }

    std::int32_t CurrentLevelOrder() const { return currentLevelOrder_; }
    void SetCurrentLevelOrder(std::int32_t level) { currentLevelOrder_ = level; }
    std::int32_t LastCompletedLevelOrder() const { return lastCompletedLevelOrder_; }
    void SetLastCompletedLevelOrder(std::int32_t level) { lastCompletedLevelOrder_ = level; }
    bool Rated() const { return rated_; }
    void SetRated(bool rated) { rated_ = rated; }

    bool Vibration = true;
    bool Sound = true;
    bool Music = true;
    bool IsAdCooldowning = false;

  private:
    // Both orders start at 1, the order LevelRepositoryBase::Add gives to its first level, so a
    // new GameData already points at an existing level.
    std::int32_t currentLevelOrder_ = 1;
    std::int32_t lastCompletedLevelOrder_ = 1;
    bool rated_ = false;
};

}  // namespace Game
