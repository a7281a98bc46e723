#pragma once
// The screens of the demonstration: a title view under a presenter (one per scene), the loading
// screen shown while the scene changes, and the fade transition that notes when it is done.
#include <memory>
#include <string>

#include "app/demo/DemoScenes.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"
#include "framework/ui/BaseScenePresenter.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"

namespace Demo {

// A view with a title label.
class TitleView : public Rook::UI::BaseView {
  public:
    void SetTitle(const std::string& text);
    std::string Title() const;

    engine::Ref<engine::Label> _label;

    TB_REFLECT(TitleView, "Demo", Rook::UI::BaseView) { type.Field("_label", &TitleView::_label); }
};

// Shows the scene's title on its view and counts the frames it is shown.
class TitlePresenter : public Rook::UI::BaseViewPresenter {
  public:
    TitlePresenter(Rook::UI::BaseScenePresenter* scenePresenter,
                   engine::Ref<engine::Transform> transform, std::string title);
    engine::Ref<TitleView> View() const { return view_; }
    int FramesShown() const { return framesShown_; }

  protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;
    void OnExecute() override { ++framesShown_; }

  private:
    std::string title_;
    engine::Ref<TitleView> view_;
    int framesShown_ = 0;
};

// The scene's root presenter: registers the title presenter under "default".
class DemoScenePresenter : public Rook::UI::BaseScenePresenterOf<DemoSceneController> {
  protected:
    void Initialize(DemoSceneController* sceneController) override;

    TB_REFLECT(DemoScenePresenter, "Demo", Rook::UI::BaseScenePresenter) {}
};

// A bar that follows the change's progress; at the end it fades out and despawns itself.
class DemoLoadingScreen : public Rook::SceneManagement::BaseLoadingScene {
  public:
    void StartLoading(Rook::SceneManagement::BaseContext* context) override;
    void LoadingProgress(float percentage) override;
    void EndLoading() override;

    engine::Ref<engine::Image> _bar;
    engine::Ref<engine::CanvasGroup> _group;
    float _fadeDuration = 0.25f;

  private:
    engine::Ref<DemoContext> context_;

    TB_REFLECT(DemoLoadingScreen, "Demo", Rook::SceneManagement::BaseLoadingScene) {
        type.Field("_bar", &DemoLoadingScreen::_bar)
            .Field("_group", &DemoLoadingScreen::_group)
            .Field("_fadeDuration", &DemoLoadingScreen::_fadeDuration);
    }
};

// The framework's fade. The one labelled "enter" tells the demo context when it is done after
// a change (the first scene's own enter fade is not part of the change).
class DemoFade : public Rook::SceneManagement::FadeTransition {
  public:
    void EndTransition() override;

    std::string _label;

    TB_REFLECT(DemoFade, "Demo", Rook::SceneManagement::FadeTransition) {
        type.Field("_label", &DemoFade::_label);
    }
};

// Counts the presses of a button and shows the count on a label ("Pressed 2 times").
class ClickCounter : public engine::Behaviour {
  public:
    engine::Ref<engine::Label> _label;
    int Count() const { return count_; }
    void Press();

  private:
    int count_ = 0;

    TB_REFLECT(ClickCounter, "Demo", engine::Behaviour) {
        type.Field("_label", &ClickCounter::_label).Method("Press", &ClickCounter::Press);
    }
};

}  // namespace Demo
