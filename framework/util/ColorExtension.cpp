#include "framework/util/ColorExtension.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Rook {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::optional<int> HexPair(std::string_view text, std::size_t at) {
    auto hi = HexDigit(text[at]);
    auto lo = HexDigit(text[at + 1]);
    if (!hi || !lo)
        return std::nullopt;
    return *hi * 16 + *lo;
}

int Channel255(float c) {
    if (std::isnan(c))
        c = 0.f;
    c = std::clamp(c, 0.f, 1.f);
    return static_cast<int>(std::nearbyint(c * 255.f));
}

}  // namespace

void ColorExtension::SetAlpha(engine::IColored& target, float a) {
    engine::SetAlpha(target, a);
}

engine::Color ColorExtension::HexToColor(std::string_view hex) {
    std::string_view digits = hex;
    while (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    const bool withAlpha = digits.size() != 6;
    if (digits.size() < 6 || (withAlpha && digits.size() < 8)) {
        engine::Log::ErrorFormat("HexToColor: \"{}\" needs six or eight hexadecimal digits", hex);
        return engine::Color::clear();
    }
    auto r = HexPair(digits, 0);
    auto g = HexPair(digits, 2);
    auto b = HexPair(digits, 4);
    auto a = withAlpha ? HexPair(digits, 6) : std::optional<int>(255);
    if (!r || !g || !b || !a) {
        engine::Log::ErrorFormat("HexToColor: \"{}\" is not hexadecimal", hex);
        return engine::Color::clear();
    }
    return {static_cast<float>(*r), static_cast<float>(*g), static_cast<float>(*b),
            static_cast<float>(*a)};
}

std::string ColorExtension::GetHexRGB(engine::Color color) {
    return fmt::format("{:02X}{:02X}{:02X}", Channel255(color.r), Channel255(color.g),
                       Channel255(color.b));
}

std::string ColorExtension::GetHexRGBA(engine::Color color) {
    return GetHexRGB(color) + fmt::format("{:02X}", Channel255(color.a));
}

}  // namespace Rook
