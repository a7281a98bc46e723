/*
 * Turns a label's stored text into the characters a reader sees, copying it in one pass from left
 * to right and skipping tags.
 */
#include "engine/ui/Label.h"

#include <cctype>

namespace engine {

std::string Label::visibleText() const {
    return richText_ ? StripTags(text_) : text_;
}

std::string Label::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && i + 1 < text.size()) {
            const unsigned char first = static_cast<unsigned char>(text[i + 1]);
            if (std::isalpha(first) != 0 || first == '/' || first == '#') {
                // Looking for either bracket keeps an unclosed tag as text: in "<b<i>x" the search
                // from "b" meets "<" first, so "<b" is copied, "<i>" is dropped and "<bx" remains.
                const std::size_t close = text.find_first_of("<>", i + 1);
                if (close != std::string_view::npos && text[close] == '>') {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace engine
