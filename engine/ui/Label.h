#pragma once
// Label: a graphic showing a text. With rich text on (the default), tags such as <b>,
// <color=#FF0000> or </size> style the text and are not shown.
#include <string>
#include <string_view>

#include "engine/reflect/Describe.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Label : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    bool richText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

    // The characters a reader sees: the text without its tags when rich text is on.
    std::string visibleText() const;
    // A tag is "<" then a letter, "/" or "#", then no "<" or ">" up to the closing ">".
    static std::string StripTags(std::string_view text);

  private:
    std::string text_;
    bool richText_ = true;
    float fontSize_ = 36.f;

    TB_REFLECT(Label, "engine", Graphic) {
        type.Field("text", &Label::text_)
            .Field("richText", &Label::richText_)
            .Field("fontSize", &Label::fontSize_);
    }
};

}  // namespace engine
