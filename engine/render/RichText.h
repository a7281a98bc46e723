#pragma once
// Rich-text tags of labels, read into runs of one style: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (black, blue, cyan, gray, grey, green, magenta, orange, purple, red, white,
// yellow), <b>, <size=N> and their closing tags. Other tags (the label's tag rule) are hidden;
// a closing tag without its opening one is hidden too; a bad colour or size keeps the style.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    float size = 36.f;
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, Color color, float size, bool bold);

}  // namespace engine::render
