#pragma once
// GameScene: the controller of the game scene, where the levels are played.
#include "engine/async/Task.h"
#include "engine/reflect/Describe.h"
#include "framework/scenes/BaseSceneController.h"
#include "game/core/GameContext.h"

namespace Game {

class GameScene : public Rook::SceneManagement::BaseSceneControllerOf<GameContext> {
  public:
    engine::Task<void> RequestAssets() override { co_return; }

    TB_REFLECT(GameScene, "Game", Rook::SceneManagement::BaseSceneController) {}
};

}  // namespace Game
