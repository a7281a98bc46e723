/*
 * Splits label text into runs of one style in a single pass over the characters. Plain characters
 * gather in a buffer; a tag first flushes that buffer under the style in force, then changes the
 * style for what follows. Colour and size nest through stacks and bold through a counter, so
 * closing a tag brings back the enclosing style.
 */
#include "engine/render/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace engine::render {

namespace {

std::optional<Color> ParseColor(std::string_view v) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2)
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8)
            return std::nullopt;
        // Alpha starts at 255 so that six digits give an opaque colour: #ff8000 reads as 255, 128,
        // 0, 255.
        unsigned vals[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < v.size() / 2; ++i) {
            auto r = std::from_chars(v.data() + i * 2, v.data() + i * 2 + 2, vals[i], 16);
            // The end pointer is checked too, because from_chars accepts "1g" by stopping after
            // the first digit.
            if (r.ec != std::errc() || r.ptr != v.data() + i * 2 + 2)
                return std::nullopt;
        }
        return Color{vals[0] / 255.f, vals[1] / 255.f, vals[2] / 255.f, vals[3] / 255.f};
    }
    struct Named {
        std::string_view name;
        Color c;
    };
    static constexpr Named kNames[] = {
        {"black", {0, 0, 0, 1}},        {"blue", {0, 0, 1, 1}},
        {"cyan", {0, 1, 1, 1}},         {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"magenta", {1, 0, 1, 1}},      {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}}, {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
    };
    // Names match exactly, so "Red" is not found.
    for (const Named& n : kNames) {
        if (n.name == v)
            return n.c;
    }
    return std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color color, float size, bool bold) {
    // The caller's style sits at the bottom of each stack and is never popped, which keeps back()
    // valid.
    std::vector<Color> colors{color};
    std::vector<float> sizes{size};
    int boldDepth = 0;
    std::vector<TextRun> out;
    std::string current;
    auto style = [&] {
        return TextRun{{}, colors.back(), bold || boldDepth > 0, sizes.back()};
    };
    auto flush = [&] {
        if (current.empty())
            return;
        TextRun run = style();
        run.text = std::move(current);
        current.clear();
        // Runs of equal style are joined, so "a<b></b>c" gives one run, "ac".
        if (!out.empty() && out.back().color == run.color && out.back().bold == run.bold &&
            out.back().size == run.size)
            out.back().text += run.text;
        else
            out.push_back(std::move(run));
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && i + 1 < text.size()) {
            const unsigned char first = static_cast<unsigned char>(text[i + 1]);
            // Anything else after '<' is plain text, so "1 < 2" and "1<2" stay as written.
            if (std::isalpha(first) != 0 || first == '/' || first == '#') {
                // Stopping at either bracket means that in "<b <i>" the first '<' is shown as text
                // and <i> is still read as a tag.
                const std::size_t close = text.find_first_of("<>", i + 1);
                if (close != std::string_view::npos && text[close] == '>') {
                    const std::string_view tag = text.substr(i + 1, close - i - 1);
                    flush();
                    if (tag.starts_with("color=")) {
                        // A bad colour pushes the current one again, so its closing tag has an
                        // entry to pop and the outer colour survives.
                        colors.push_back(ParseColor(tag.substr(6)).value_or(colors.back()));
                    } else if (tag == "/color") {
                        if (colors.size() > 1)
                            colors.pop_back();
                    } else if (tag == "b") {
                        ++boldDepth;
                    } else if (tag == "/b") {
                        boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                    } else if (tag.starts_with("size=")) {
                        float s = sizes.back();
                        const std::string_view v = tag.substr(5);
                        auto r = std::from_chars(v.data(), v.data() + v.size(), s);
                        // Zero, negative or unreadable sizes repeat the current size, again to
                        // keep the closing tag balanced.
                        sizes.push_back(r.ec == std::errc() && s > 0.f ? s : sizes.back());
                    } else if (tag == "/size") {
                        if (sizes.size() > 1)
                            sizes.pop_back();
                    }
                    // Tags matched by no branch also come here and are dropped from the text.
                    i = close + 1;
                    continue;
                }
            }
        }
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return out;
}

}  // namespace engine::render
