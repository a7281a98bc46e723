#pragma once
// InputField: a one-line text entry. State only; drawing is the UI system's and the host feeds
// typed text. A click on an active, interactable field focuses it; while focused, typed text is
// appended (cut at characterLimit characters when that is above 0) and Backspace removes the
// last character. Every change of the text raises onValueChanged with the new text (setting the
// text it already has raises nothing); Submit raises onSubmit, then onEndEdit, and gives up the
// focus; losing the focus otherwise raises onEndEdit. The text is mirrored into textComponent,
// and the placeholder shows only while the text is empty. Characters are UTF-8 code points.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class InputField : public Behaviour, public IPointerClickHandler {
  public:
    using OnChangeEvent = BoundEvent<std::string>;
    using SubmitEvent = BoundEvent<std::string>;

    OnChangeEvent onValueChanged;
    SubmitEvent onSubmit;
    SubmitEvent onEndEdit;
    bool interactable = true;
    int characterLimit = 0;  // 0: no limit
    Ref<Label> textComponent;
    Ref<Graphic> placeholder;

    const std::string& text() const { return text_; }
    // Cut at characterLimit; raises onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return focused_; }
    // Focuses the field when it is active, enabled and interactable.
    void ActivateInputField();
    // Gives up the focus, raising onEndEdit when it had it.
    void DeactivateInputField();
    // Typed text, taken only while focused.
    void ProcessText(std::string_view typed);
    void Backspace();
    // The Enter key: onSubmit then onEndEdit, focus given up. Only while focused.
    void Submit();

    void OnPointerClick(const PointerEventData& eventData) override;

    // Code points in a UTF-8 text.
    static std::size_t CharacterCount(std::string_view text);

  protected:
    void Awake() override { Mirror(); }
    void OnDisable() override;

  private:
    void Assign(std::string text, bool notify);
    void Mirror();

    std::string text_;
    bool focused_ = false;

    TB_REFLECT(InputField, "engine", Behaviour) {
        type.Field("text", &InputField::text_)
            .Field("interactable", &InputField::interactable)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("onValueChanged", &InputField::onValueChanged)
            .Field("onSubmit", &InputField::onSubmit)
            .Field("onEndEdit", &InputField::onEndEdit);
    }
};

}  // namespace engine
