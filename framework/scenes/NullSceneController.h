#pragma once
// NullSceneController: a scene controller that is never initialised or entered and does nothing;
// it stands where a controller is needed and none exists.
#include <vector>

#include "engine/async/Task.h"
#include "framework/scenes/BaseSceneController.h"

namespace Rook::SceneManagement {

class NullSceneController final : public ISceneController {
  public:
    bool IsInitialized() const override { return false; }
    bool IsEnter() const override { return false; }
    void Initialize(BaseContext*) override {}
    void InitializeUI() {}
    // Completes at once.
    engine::Task<void> RequestAssets() override { co_return; }
    void Enter() override {}
    void Exit(bool) override {}
    void Execute() override {}
    void Focus() override {}
    void Unfocus() override {}
    // Always empty.
    const std::vector<int>& Numbers() const {
        static const std::vector<int> none;
        return none;
    }
};

}  // namespace Rook::SceneManagement
