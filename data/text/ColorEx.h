/*
 * Maps a fixed set of colour names to engine colour values through a constexpr switch, so an
 * attribute can take a name where it needs a colour.
 */
#pragma once
// Named colours for the editor's attributes.
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace Rook::Inspector {

// Gray and Grey are separate members (3 and 5) that give the same colour, so two names can differ
// while their colours are equal.
enum class ColorEnum {
    Black = 0,
    Blue = 1,
    Cyan = 2,
    Gray = 3,
    Green = 4,
    Grey = 5,
    Magenta = 6,
    Red = 7,
    White = 8,
    Yellow = 9
};
TB_ENUM(ColorEnum, Black, Blue, Cyan, Gray, Green, Grey, Magenta, Red, White, Yellow);

struct ColorEx {
    // The member's colour, fully opaque; transparent black for a value that names no member.
    static constexpr engine::Color GetColorByEnum(ColorEnum color) {
        switch (color) {
            case ColorEnum::Black:
                return {0.f, 0.f, 0.f, 1.f};
            case ColorEnum::Blue:
                return {0.f, 0.f, 1.f, 1.f};
            case ColorEnum::Cyan:
                return {0.f, 1.f, 1.f, 1.f};
            case ColorEnum::Gray:
            case ColorEnum::Grey:
                return {0.5f, 0.5f, 0.5f, 1.f};
            case ColorEnum::Green:
                return {0.f, 1.f, 0.f, 1.f};
            case ColorEnum::Magenta:
                return {1.f, 0.f, 1.f, 1.f};
            case ColorEnum::Red:
                return {1.f, 0.f, 0.f, 1.f};
            case ColorEnum::White:
                return {1.f, 1.f, 1.f, 1.f};
            case ColorEnum::Yellow:
                return {1.f, 0.92156863f, 0.015686275f, 1.f};
        }
        // Reached when an integer outside 0 to 9 was cast to the enum. Alpha 0 keeps this result
        // apart from Black, whose alpha is 1.
        return {0.f, 0.f, 0.f, 0.f};
    }
};

}  // namespace Rook::Inspector
