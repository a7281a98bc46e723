#pragma once
// One level of the catalogue: its id, the address of its object template, its 1-based order and
// its progress state.
#include <cstdint>
#include <string>
#include <utility>

#include "game/levels/LevelState.h"

namespace Game {

class LevelRuntime {
  public:
    LevelRuntime(std::string id, std::string templateAddress, std::int32_t order)
        : id_(std::move(id)), templateAddress_(std::move(templateAddress)), order_(order) {}

    const std::string& Id() const { return id_; }
    const std::string& TemplateAddress() const { return templateAddress_; }
    std::int32_t Order() const { return order_; }
    LevelState State() const { return state_; }
    void SetState(LevelState state) { state_ = state; }

  private:
    std::string id_;
    std::string templateAddress_;
    std::int32_t order_;
    LevelState state_ = static_cast<LevelState>(0);
};

}  // namespace Game
