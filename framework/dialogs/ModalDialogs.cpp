/*
 * Runs the show and hide steps of the modal dialogs. The base Show and BeginHide keep one count
 * for the running engine, which decides how high each canvas is raised, and BeginHide raises
 * OnHiding so that the manager lets go of the dialog. Animated dialogs end their hide in
 * OnHideComplete, once the panel has scaled down, and some of them return to the pool there. The
 * toast and the rating dialog skip that animation and return to the pool directly from Hide.
 */
#include "framework/dialogs/ModalDialogs.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/device/Prefs.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/IAudioService.h"
#include "framework/messaging/Messenger.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Rook::UI {

namespace {

// The count of the running engine: a fresh engine starts at 0.
struct SortOrderCount {
    std::int32_t value = 0;
};

SortOrderCount& CountOfEngine() {
    return engine::EngineLocal<SortOrderCount>();
}

void StoreRated() {
    engine::Prefs::SetInt(kIsAppRatedKey, 1);
    (void)engine::Prefs::Save();
}

}  // namespace

// BaseModalDialog ----------------------------------------------------------------------------

std::int32_t& BaseModalDialog::AdditionalSortOrder() {
    return CountOfEngine().value;
}

void BaseModalDialog::Show() {
    hidden_ = false;
    // A second Show without a Hide between must not count twice, as BeginHide takes back only one.
    if (!counted_) {
        counted_ = true;
        ++AdditionalSortOrder();
    }
    // Must follow the increment: with canvases at order 10, the first dialog moves to 11 and one
    // shown over it to 12.
    IncreaseSortOrder();
    if (!showSound.empty())
        if (auto audio = Services::ServiceLocator::GetService<AudioService::IAudioService>())
            audio->PlaySound(showSound);
}

void BaseModalDialog::IncreaseSortOrder() {
    if (auto canvas = GetComponent<engine::Canvas>())
        canvas->SetSortingOrder(canvas->sortingOrder() + AdditionalSortOrder());
}

void BaseModalDialog::Hide() {
    (void)BeginHide();
}

bool BaseModalDialog::BeginHide() {
    if (hidden_)
        return false;
    // Set before OnHiding is raised, so a listener that calls BeginHide again gets false instead
    // of raising the event a second time.
    hidden_ = true;
    // A dialog spawned but never shown was not counted. Its hide leaves the count alone yet still
    // raises OnHiding, so the manager untracks it.
    if (counted_) {
        counted_ = false;
        --AdditionalSortOrder();
    }
    OnHiding.Raise(this);
    return true;
}

void BaseModalDialog::ReturnToPool() {
    engine::Ref<engine::GameObject> self = gameObjectRef();
    if (!self)
        return;
    if (auto pools = Services::ServiceLocator::GetService<Pools::IPoolService>())
        pools->Despawn(self);
    else
        engine::Object::Destroy(self.get());
}

// SimpleAnimModalDialog ----------------------------------------------------------------------

void SimpleAnimModalDialog::Show() {
    BaseModalDialog::Show();
    if (contentRoot) {
        // Stops a scale tween left from an earlier hide, which would otherwise pull the panel back
        // towards 0.
        engine::DOKill(*contentRoot);
        contentRoot->SetLocalScale({0.f, 0.f, 0.f});
        engine::DOScale(*contentRoot, engine::Vec3{1.f, 1.f, 1.f}, scaleDuration)
            .SetEase(engine::Ease::OutExpo);
    }
    if (bgCanvasGroup) {
        engine::DOKill(*bgCanvasGroup);
        bgCanvasGroup->SetAlpha(0.f);
        bgCanvasGroup->SetInteractable(true);
        bgCanvasGroup->SetBlocksRaycasts(true);
        engine::DOFade(*bgCanvasGroup, 1.f, fadeDuration);
    }
    // Lets a dialog taken from the pool again be hidden again; with the flag still set, Hide would
    // return at once.
    isHiding_ = false;
}

void SimpleAnimModalDialog::Hide() {
    if (isHiding_)
        return;
    BaseModalDialog::Hide();
    isHiding_ = true;
    if (bgCanvasGroup) {
        engine::DOKill(*bgCanvasGroup);
        bgCanvasGroup->SetInteractable(false);
        bgCanvasGroup->SetBlocksRaycasts(false);
        engine::DOFade(*bgCanvasGroup, 0.f, fadeDuration);
    }
    // With no panel there is no tween to wait for, so the hide completes at once, without waiting
    // for the background fade.
    if (!contentRoot) {
        OnHideComplete();
        return;
    }
    engine::DOKill(*contentRoot);
    // The reference turns empty if the dialog is destroyed during the tween, and the completion is
    // then skipped. Completion follows scaleDuration, not fadeDuration: with the defaults the fade
    // ends at 0.2 s and the scale at 0.25 s.
    engine::Ref<SimpleAnimModalDialog> self(this);
    engine::DOScale(*contentRoot, engine::Vec3{0.f, 0.f, 0.f}, scaleDuration)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete([self] {
            if (self)
                self->OnHideComplete();
        });
}

// NotificationOkDialog -----------------------------------------------------------------------

void NotificationOkDialog::Awake() {
    SimpleAnimModalDialog::Awake();
    if (okButton)
        okButton->onClick.AddListener([this] { Hide(); });
}

void NotificationOkDialog::SetTitleText(const std::string& text) {
    if (titleText)
        titleText->SetText(text);
}

void NotificationOkDialog::SetContentText(const std::string& text) {
    if (contentText)
        contentText->SetText(text);
}

void NotificationOkDialog::SetButtonText(const std::string& text) {
    if (buttonText)
        buttonText->SetText(text);
}

void NotificationOkDialog::AddOnHideAction(std::function<void()> action) {
    detail::KeepListener(OnHide.Add(std::move(action)));
}

void NotificationOkDialog::Hide() {
    SimpleAnimModalDialog::Hide();
    // Runs when the hide has begun, not when the panel has finished scaling down. On the first
    // call OnHiding has already been raised, so the manager no longer tracks this notice and an
    // action may show a new one with TryShowModalDialogOnce.
    OnHide.Raise();
}

// YesNoDialog --------------------------------------------------------------------------------

void YesNoDialog::Awake() {
    SimpleAnimModalDialog::Awake();
    if (yesButton)
        yesButton->onClick.AddListener([this] { OnClickYes(); });
    if (noButton)
        noButton->onClick.AddListener([this] { HideFrom(true); });
}

void YesNoDialog::SetYesCallback(std::function<void()> action) {
    detail::KeepListener(onClickYesEvent.Add(std::move(action)));
}

void YesNoDialog::SetNoCallback(std::function<void()> action) {
    detail::KeepListener(onClickNoEvent.Add(std::move(action)));
}

void YesNoDialog::SetContentText(const std::string& text) {
    if (contentText)
        contentText->SetText(text);
}

void YesNoDialog::SetYesText(const std::string& text) {
    if (yestText)
        yestText->SetText(text);
}

void YesNoDialog::SetNoText(const std::string& text) {
    if (noText)
        noText->SetText(text);
}

void YesNoDialog::OnClickYes() {
    // Must come before Hide, which empties both listener lists.
    onClickYesEvent.Raise();
    Hide();
}

void YesNoDialog::HideFrom(bool noButtonPressed) {
    SimpleAnimModalDialog::Hide();
    // A second press of No during the scale-down raises the event on an empty list, so the No
    // listeners run once.
    if (noButtonPressed)
        onClickNoEvent.Raise();
    // A pooled dialog keeps no callbacks from its last use; set them anew after each spawn.
    onClickYesEvent.RemoveAll();
    onClickNoEvent.RemoveAll();
}

// AutoHideNotificationDialog -----------------------------------------------------------------

void AutoHideNotificationDialog::Awake() {
    BaseModalDialog::Awake();
    // Binds the name used by Invoke and CancelInvoke below; the three strings must stay the same.
    DefineInvokable("Hide", [this] { Hide(); });
}

void AutoHideNotificationDialog::SetText(const std::string& text) {
    if (textUi)
        textUi->SetText(text);
}

void AutoHideNotificationDialog::Show() {
    BaseModalDialog::Show();
    // The target is relative to the present height: from y 20 the defaults move the toast to 120
    // in 1.5 seconds, just as the hide falls due.
    if (rectTransform)
        engine::DOLocalMoveY(*rectTransform, rectTransform->localPosition().y + upDistance,
                             duration);
    Invoke("Hide", duration);
}

void AutoHideNotificationDialog::Hide() {
    if (!BeginHide())
        return;
    // After an early Hide the pending call must go, or it could cut short the toast's next use
    // from the pool.
    CancelInvoke("Hide");
    ReturnToPool();
}

// RateDialog ---------------------------------------------------------------------------------

std::string StoreAddress() {
    return "market://details?id=" + engine::Application::identifier();
}

void RateDialog::Show() {
    BaseModalDialog::Show();
    if (submitBut) {
        submitBut->interactable = false;
        submitBut->onClick.AddListener([this] { AcceptRating(); });
    }
    if (laterBut)
        laterBut->onClick.AddListener([this] { Hide(); });
    ratedApp = 0;
    // Clears the stars and also raises OnRated with 0, so its listeners hear a 0 on each show
    // before any tap.
    RateApplication(0);
    if (submitBut)
        submitBut->interactable = false;
    if (tmTittle)
        tmTittle->SetText("How would you rate " + engine::Application::productName() + "?");
    for (std::size_t i = 0; i < starButton.size(); ++i)
        if (starButton[i]) {
            // Captured by value, so each button keeps its own number: index 0 gives 1 star.
            const auto stars = static_cast<std::int32_t>(i + 1);
            starButton[i]->onClick.AddListener([this, stars] { RateApplication(stars); });
        }
}

void RateDialog::RateApplication(std::int32_t rate) {
    ratedApp = rate;
    if (submitBut)
        submitBut->interactable = rate > 0;
    OnRated.Raise(rate);
    // Switches the children of a star, not the button itself, so an unfilled star can still be
    // tapped.
    auto setChildren = [](const engine::Ref<engine::Button>& star, bool active) {
        if (!star)
            return;
        engine::Transform& t = star->transform();
        for (int c = 0; c < t.childCount(); ++c)
            t.GetChild(c).gameObject().SetActive(active);
    };
    for (const auto& star : starButton)
        setChildren(star, false);
    // All stars were emptied first, so going from 5 to 3 leaves just the first three filled. The
    // size check limits a rate above the number of buttons, and the signed comparison makes a
    // negative rate fill none.
    for (std::size_t i = 0; i < starButton.size() && static_cast<std::int64_t>(i) < rate; ++i)
        setChildren(starButton[i], true);
}

void RateDialog::AcceptRating() {
    Hide();
    if (ratedApp >= 4) {
        Rook::EventSystem::Messenger::Broadcast("rate");
        RateMarket();
    }
}

void RateDialog::RateMarket() {
    engine::Application::OpenURL(StoreAddress());
    // Stored here as well, since RateMarket is public and can be called without a Hide.
    StoreRated();
}

void RateDialog::Hide() {
    // Stops a second call from handing the same object back to the pool twice.
    if (!BeginHide())
        return;
    StoreRated();
    ReturnToPool();
}

// InputDialog --------------------------------------------------------------------------------

void InputDialog::Awake() {
    SimpleAnimModalDialog::Awake();
    if (closeButton)
        closeButton->onClick.AddListener([this] { Hide(); });
    if (okButton)
        okButton->onClick.AddListener([this] {
            // The text is read and handed over before the hide starts. Without an input field onOk
            // gets an empty string. The callback is not cleared by the hide and stays set until
            // replaced.
            if (onOk)
                onOk(input ? input->text() : std::string());
            Hide();
        });
}

}  // namespace Rook::UI
