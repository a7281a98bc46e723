#pragma once
// Colour helpers: alpha of anything drawn with a colour, and colours from and to hexadecimal text.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Colored.h"

namespace Rook {

struct ColorExtension {
    // Sets the alpha of a UI image's, a graphic's or a sprite renderer's colour, keeping red,
    // green and blue.
    static void SetAlpha(engine::IColored& target, float a);

    // "#FF8000" or "FF800080" (any number of leading '#'): red, green and blue from the first
    // three digit pairs, alpha from the fourth when the text is not exactly six digits long,
    // else 255. The channels hold whole numbers on the 0 to 255 scale (not divided by 255).
    // A text with fewer than six digits, with seven, or with a pair that is not hexadecimal logs
    // an error and gives (0, 0, 0, 0).
    static engine::Color HexToColor(std::string_view hex);

    // Six (RGB) or eight (RGBA) upper-case hexadecimal digits: each channel clamped to 0..1
    // (NaN counts as 0), scaled to 0..255 and rounded half to even.
    static std::string GetHexRGB(engine::Color color);
    static std::string GetHexRGBA(engine::Color color);
};

}  // namespace Rook
