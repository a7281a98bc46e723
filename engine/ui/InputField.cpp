/*
 * Edits a text by whole UTF-8 code points and tracks focus. Typing, Backspace and the setters all
 * end in Assign, which cuts to the limit, drops changes that alter nothing, refreshes the label
 * and placeholder, and then notifies if asked.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

// UTF-8 bytes after the first of a code point have the form 10xxxxxx.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The byte length of the first `count` code points.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    // Steps over a lead byte and its continuations together: for "aéb" (4 bytes) and a count of 2
    // the result is 3.
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < count; ++n) {
        ++i;
        while (i < text.size() && IsContinuation(text[i]))
            ++i;
    }
    return i;
}

}  // namespace

std::size_t InputField::CharacterCount(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if (!IsContinuation(c))
            ++n;
    return n;
}

void InputField::SetText(std::string text) {
    Assign(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Assign(std::move(text), false);
}

void InputField::Assign(std::string text, bool notify) {
    if (characterLimit > 0)
        text.resize(PrefixBytes(text, static_cast<std::size_t>(characterLimit)));
    // Compared after the cut, so typing into a full field raises nothing.
    if (text == text_)
        return;
    text_ = std::move(text);
    // Runs before the event so that handlers find the label and placeholder already updated.
    Mirror();
    if (notify)
        onValueChanged.Invoke(text_);
}

void InputField::Mirror() {
    if (textComponent)
        textComponent->SetText(text_);
    if (placeholder)
        placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (isActiveAndEnabled() && interactable)
        focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Cleared before the event, so a handler that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ProcessText(std::string_view typed) {
    if (focused_ && !typed.empty())
        SetText(text_ + std::string(typed));
}

void InputField::Backspace() {
    if (!focused_ || text_.empty())
        return;
    // Backs up from the last byte to the lead byte of the final code point, so no partial
    // character is left.
    std::size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(text_[end]))
        --end;
    SetText(text_.substr(0, end));
}

void InputField::Submit() {
    if (!focused_)
        return;
    focused_ = false;
    onSubmit.Invoke(text_);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (gameObjectOrNull() == nullptr || !CanvasGroup::InteractableAt(gameObject()))
        return;
    ActivateInputField();
}

void InputField::OnDisable() {
    // Disabling a focused field ends the edit and raises onEndEdit; an unfocused one stays silent.
    DeactivateInputField();
}

}  // namespace engine
