#pragma once
// Modal dialogs: small screens put over the current scene (a notice, a question, a self-hiding
// toast, a star rating, a text input). Each is a component on an object template with its own
// canvas; DialogManager spawns, tracks and shows them (framework/dialogs/DialogManager.h).
//
// Life of a dialog: spawned (tracked by the manager) -> shown (counted in AdditionalSortOrder,
// canvas raised, sound played, animated in) -> hiding (OnHiding raised, untracked, count
// lowered, animated out) -> returned to the pool service: notices and questions when their
// scale-down completes, toasts `duration` seconds after Show, the rating dialog at once.
//
// Stacking: Show raises the shared count and lifts the dialog's canvas sorting order by the new
// count, so a dialog shown over another sorts one higher. The order is never lowered again. Only
// the first Hide after a Show moves the count and raises OnHiding; a later Hide does nothing
// there (a notice still raises its OnHide on every call).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "framework/dialogs/DialogId.h"

namespace Rook::UI {

namespace detail {
// Keeps a listener for as long as its event lives (a dialog's own events die with the dialog).
template <typename Added>
void KeepListener(Added&& added) {
    if constexpr (requires { added.Release(); })
        (void)added.Release();
}
}  // namespace detail

class BaseModalDialog : public engine::Behaviour {
  public:
    // The name of the sound played when shown (none when empty).
    std::string showSound;
    // Raised with the dialog when its hide begins.
    engine::Event<BaseModalDialog*> OnHiding;

    // Dialogs shown and not yet hidden, over every dialog class; belongs to the running engine.
    static std::int32_t& AdditionalSortOrder();

    Framework::DialogId DialogId() const { return dialogId_; }
    void SetDialogId(Framework::DialogId id) { dialogId_ = id; }

    // Count + 1, canvas raised by the new count, show sound played through the audio service.
    virtual void Show();
    // Count - 1 (when shown), then OnHiding; nothing on a second call.
    virtual void Hide();

  protected:
    // Raises the canvas on this object, when it has one, by the current count.
    void IncreaseSortOrder();
    // The base part of Hide; false when the dialog was already hidden since its last Show.
    bool BeginHide();
    // Gives the object back to the pool service (destroys it when there is none).
    void ReturnToPool();

  private:
    Framework::DialogId dialogId_ = Framework::DialogId::GenericOk;
    bool counted_ = false;
    bool hidden_ = false;

    TB_REFLECT(BaseModalDialog, "Rook.UI", engine::Behaviour) {
        type.Field("showSound", &BaseModalDialog::showSound);
    }
};

// A dialog that fades its dimmed background in and scales its panel up, and the reverse on hide.
class SimpleAnimModalDialog : public BaseModalDialog {
  public:
    engine::Ref<engine::CanvasGroup> bgCanvasGroup;
    engine::Ref<engine::Transform> contentRoot;
    float fadeDuration = 0.2f;
    float scaleDuration = 0.25f;

    bool isHiding() const { return isHiding_; }

    // Panel scale 0 and background alpha 0, then tweened to 1 (the panel with OutExpo).
    void Show() override;
    // Nothing while hiding already; else the base hide, the background stops taking input, and
    // both tween back to 0; the end of the scale-down calls OnHideComplete.
    void Hide() override;
    virtual void OnHideComplete() {}

  private:
    bool isHiding_ = false;

    TB_REFLECT(SimpleAnimModalDialog, "Rook.UI", BaseModalDialog) {
        type.Field("bgCanvasGroup", &SimpleAnimModalDialog::bgCanvasGroup)
            .Field("contentRoot", &SimpleAnimModalDialog::contentRoot)
            .Field("fadeDuration", &SimpleAnimModalDialog::fadeDuration)
            .Field("scaleDuration", &SimpleAnimModalDialog::scaleDuration);
    }
};

// A notice with a title, a text and an OK button (which may be left unset: the notice then
// hides only when told to).
class NotificationOkDialog : public SimpleAnimModalDialog {
  public:
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> contentText;
    engine::Ref<engine::Label> buttonText;
    engine::Ref<engine::Button> okButton;
    // Raised on every Hide call, also one made while the hide is under way.
    engine::Event<> OnHide;

    void SetTitleText(const std::string& text);
    void SetContentText(const std::string& text);
    void SetButtonText(const std::string& text);
    // The listener stays as long as the dialog.
    void AddOnHideAction(std::function<void()> action);

    void Hide() override;
    void OnHideComplete() override { ReturnToPool(); }

  protected:
    void Awake() override;

    TB_REFLECT(NotificationOkDialog, "Rook.UI", SimpleAnimModalDialog) {
        type.Field("titleText", &NotificationOkDialog::titleText)
            .Field("contentText", &NotificationOkDialog::contentText)
            .Field("buttonText", &NotificationOkDialog::buttonText)
            .Field("okButton", &NotificationOkDialog::okButton);
    }
};

// A question with Yes and No. Yes runs the Yes listeners, then hides; No hides and runs the No
// listeners. Any other hide (a direct Hide, the hide ending a Yes) runs no No listener. Every
// listener of both lists is removed by the first hide.
class YesNoDialog : public SimpleAnimModalDialog {
  public:
    engine::Ref<engine::Label> contentText;
    engine::Ref<engine::Label> yestText;
    engine::Ref<engine::Label> noText;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;
    engine::Event<> onClickYesEvent;
    engine::Event<> onClickNoEvent;

    void SetYesCallback(std::function<void()> action);
    void SetNoCallback(std::function<void()> action);
    void SetContentText(const std::string& text);
    void SetYesText(const std::string& text);
    void SetNoText(const std::string& text);

    void OnClickYes();
    // Runs the No listeners only (nothing wires it).
    void OnClickNo() { onClickNoEvent.Raise(); }
    void Hide() override { HideFrom(false); }
    void OnHideComplete() override { ReturnToPool(); }

  protected:
    void Awake() override;

  private:
    void HideFrom(bool noButtonPressed);

    TB_REFLECT(YesNoDialog, "Rook.UI", SimpleAnimModalDialog) {
        type.Field("contentText", &YesNoDialog::contentText)
            .Field("yestText", &YesNoDialog::yestText)
            .Field("noText", &YesNoDialog::noText)
            .Field("yesButton", &YesNoDialog::yesButton)
            .Field("noButton", &YesNoDialog::noButton);
    }
};

// A toast: rises by `upDistance` over `duration` seconds and hides itself (and is despawned)
// `duration` seconds of scaled time after Show.
class AutoHideNotificationDialog : public BaseModalDialog {
  public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Label> textUi;
    float duration = 1.5f;
    float upDistance = 100.f;

    void SetText(const std::string& text);
    void Show() override;
    // The base hide, then back to the pool at once.
    void Hide() override;

  protected:
    void Awake() override;

    TB_REFLECT(AutoHideNotificationDialog, "Rook.UI", BaseModalDialog) {
        type.Field("rectTransform", &AutoHideNotificationDialog::rectTransform)
            .Field("textUi", &AutoHideNotificationDialog::textUi)
            .Field("duration", &AutoHideNotificationDialog::duration)
            .Field("upDistance", &AutoHideNotificationDialog::upDistance);
    }
};

// The store address of this application, which the rating dialog opens.
std::string StoreAddress();
// The stored preference the rating dialog writes (integer 1).
inline constexpr const char* kIsAppRatedKey = "isAppRated";

// A star rating: tapping star i (1-based) chooses i stars and fills the first i; submit hides
// and, for four or more stars, broadcasts "rate" and opens the store page; later hides. Every
// hide stores "isAppRated" = 1 and gives the dialog back to the pool at once.
class RateDialog : public BaseModalDialog {
  public:
    std::vector<engine::Ref<engine::Button>> starButton;
    engine::Ref<engine::Button> submitBut;
    engine::Ref<engine::Button> laterBut;
    engine::Ref<engine::Label> tmTittle;
    std::int32_t ratedApp = 0;
    std::int32_t Level = 0;
    engine::Event<std::int32_t> OnRated;

    void Show() override;
    void Hide() override;
    void RateApplication(std::int32_t rate);
    void AcceptRating();
    void RateMarket();
    void RateFake() { Hide(); }

    TB_REFLECT(RateDialog, "Rook.UI", BaseModalDialog) {
        type.Field("starButton", &RateDialog::starButton)
            .Field("submitBut", &RateDialog::submitBut)
            .Field("laterBut", &RateDialog::laterBut)
            .Field("tmTittle", &RateDialog::tmTittle)
            .Field("Level", &RateDialog::Level);
    }
};

// A text question: OK hands the entered text to onOk (when set), then hides; close hides. A
// hidden input dialog stays as a scaled-down, transparent object.
class InputDialog : public SimpleAnimModalDialog {
  public:
    engine::Ref<engine::Label> contentText;
    engine::Ref<engine::InputField> input;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> closeButton;
    std::function<void(const std::string&)> onOk;

  protected:
    void Awake() override;

    TB_REFLECT(InputDialog, "Rook.UI", SimpleAnimModalDialog) {
        type.Field("contentText", &InputDialog::contentText)
            .Field("input", &InputDialog::input)
            .Field("okButton", &InputDialog::okButton)
            .Field("closeButton", &InputDialog::closeButton);
    }
};

}  // namespace Rook::UI
