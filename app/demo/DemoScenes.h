#pragma once
// The two scene controllers of the demonstration. FirstScene shows its title screen and, after
// `_staySeconds` of frames, asks the context for SecondScene. SecondScene asks the preloader for
// the template at `_propAddress` while its scene is set up behind the loading screen, and places
// a copy of it when it enters.
#include <string>

#include "app/demo/DemoContext.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Describe.h"
#include "framework/scenes/BaseSceneController.h"

namespace Demo {

// Shows the scene's title screen and records the visit in the short-term memory.
class DemoSceneController : public Rook::SceneManagement::BaseSceneControllerOf<DemoContext> {
  public:
    engine::Task<void> RequestAssets() override { co_return; }
    void Execute() override;
    int FramesExecuted() const { return framesExecuted_; }

    std::string _title;

  protected:
    void OnEnter() override;

  private:
    int framesExecuted_ = 0;

    TB_REFLECT(DemoSceneController, "Demo", Rook::SceneManagement::BaseSceneController) {
        type.Field("_title", &DemoSceneController::_title);
    }
};

class FirstScene : public DemoSceneController {
  public:
    void Execute() override;
    void Exit(bool reload) override;

    float _staySeconds = 0.5f;

  private:
    float shown_ = 0.f;
    bool asked_ = false;

    TB_REFLECT(FirstScene, "Demo", DemoSceneController) {
        type.Field("_staySeconds", &FirstScene::_staySeconds);
    }
};

class SecondScene : public DemoSceneController {
  public:
    engine::Task<void> RequestAssets() override;
    void Initialize(Rook::SceneManagement::BaseContext* context) override;
    // The copy of the preloaded template placed at entry, or none.
    engine::Ref<engine::GameObject> Prop() const { return prop_; }

    std::string _propAddress;

  protected:
    void OnEnter() override;

  private:
    engine::Ref<engine::GameObject> prop_;

    TB_REFLECT(SecondScene, "Demo", DemoSceneController) {
        type.Field("_propAddress", &SecondScene::_propAddress);
    }
};

}  // namespace Demo
