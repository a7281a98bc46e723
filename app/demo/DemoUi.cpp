/*
 * Shows the demonstration's state on screen and reports to the context what the screens did. A
 * scene's title passes from its controller through the presenter to the view, which is filled when
 * shown. The loading screen and the enter fade note the last two steps of a change, which close
 * its final phases.
 */
#include "app/demo/DemoUi.h"

#include <fmt/format.h>

#include "app/demo/DemoContext.h"
#include "app/demo/DemoScenes.h"
#include "engine/tween/Shortcuts.h"

namespace Demo {

void TitleView::SetTitle(const std::string& text) {
    if (_label)
        _label->SetText(text);
}

std::string TitleView::Title() const {
    return _label ? _label->text() : std::string();
}

TitlePresenter::TitlePresenter(Rook::UI::BaseScenePresenter* scenePresenter,
                               engine::Ref<engine::Transform> transform, std::string title)
    : BaseViewPresenter(scenePresenter, std::move(transform)), title_(std::move(title)) {}

void TitlePresenter::AddViews() {
    view_ = AddView<TitleView>("default", true);
}

void TitlePresenter::OnShow() {
    if (view_)
        view_->SetTitle(title_);
}

void DemoScenePresenter::Initialize(DemoSceneController* sceneController) {
    if (sceneController == nullptr)
        return;
    // DemoSceneController::OnEnter looks the presenter up by this same name; if the two differ, no
    // title is shown.
    AddViewPresenter(std::make_shared<TitlePresenter>(this, Transform(), sceneController->_title),
                     "default");
}

void DemoLoadingScreen::StartLoading(Rook::SceneManagement::BaseContext* context) {
    // A context of another class leaves this empty: the bar still moves, but nothing is noted.
    context_ = engine::Ref<DemoContext>(dynamic_cast<DemoContext*>(context));
    if (_group)
        _group->SetAlpha(1.f);
    if (_bar)
        _bar->SetFillAmount(0.f);
}

void DemoLoadingScreen::LoadingProgress(float percentage) {
    if (_bar)
        _bar->SetFillAmount(percentage);
    if (context_)
        context_->NoteProgress(percentage);
}

void DemoLoadingScreen::EndLoading() {
    if (context_)
        context_->Note(Mark::kLoadingEnded);
    if (!_group) {
        Despawn();
        return;
    }
    engine::Ref<DemoLoadingScreen> self(this);
    // The screen may be destroyed before the fade ends, so the callback tests a reference instead
    // of using `this`.
    engine::DOFade(*_group, 0.f, _fadeDuration).OnComplete([self] {
        if (self)
            self->Despawn();
    });
}

void DemoFade::EndTransition() {
    if (_label == "enter") {
        auto* context = DemoContext::Current();
        // The opening scene's fade can end before any request. Noting it would fix the step at
        // that early frame: done at 20 and requested at 50 would make the total -30.
        if (context != nullptr && context->FrameOf(Mark::kRequest))
            context->Note(Mark::kEnterDone);
    }
    FadeTransition::EndTransition();
}

void ClickCounter::Press() {
    ++count_;
    if (_label)
        _label->SetText(fmt::format("Pressed {} {}", count_, count_ == 1 ? "time" : "times"));
}

}  // namespace Demo
