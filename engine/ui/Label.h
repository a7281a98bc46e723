#pragma once
// Label: a graphic showing a text. With rich text on (the default), tags such as <b>,
// <color=#FF0000> or </size> style the text and are not shown; the renderer draws <color=...>
// (#RRGGBB, #RRGGBBAA or a colour name), <b> and <size=N>, and hides the other tags.
#include <string>
#include <string_view>

#include "engine/reflect/Describe.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits in the label's rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
    LowerCenter, LowerRight
};
TB_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight);

class Label : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    bool richText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    // Centred by default. Lines wrap at the rectangle's width; "\n" breaks a line.
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }

    // The characters a reader sees: the text without its tags when rich text is on.
    std::string visibleText() const;
    // A tag is "<" then a letter, "/" or "#", then no "<" or ">" up to the closing ">".
    static std::string StripTags(std::string_view text);

  private:
    std::string text_;
    bool richText_ = true;
    float fontSize_ = 36.f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool bold_ = false;

    TB_REFLECT(Label, "engine", Graphic) {
        type.Field("text", &Label::text_)
            .Field("richText", &Label::richText_)
            .Field("fontSize", &Label::fontSize_)
            .Field("alignment", &Label::alignment_)
            .Field("bold", &Label::bold_);
    }
};

}  // namespace engine
