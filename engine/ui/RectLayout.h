#pragma once
// Where UI rectangles are on the screen.
//
// Screen points are in pixels with the origin at the bottom left, y up. A root canvas covers
// the screen: its rectangle is the screen size divided by the canvas's scale factor, centred on
// the screen, whatever its own RectTransform says. Under it, a rectangle's size is its anchors'
// share of the parent's size plus sizeDelta, and its pivot sits at the anchor reference point
// (the anchors' box at the pivot's fraction) plus anchoredPosition, plus the transform's
// localPosition; localRotation (turns about z) and localScale then apply about the pivot. So a
// rectangle moved by a position tween and one placed by anchoredPosition both land where
// expected.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RectLayout {
  public:
    // The rectangle's size in its own units.
    static Vec2 Size(const Transform& rect);
    // The rectangle in its own space, relative to its pivot: (-pivot * size, size).
    static Rect LocalRect(const Transform& rect);
    // A screen point in the rectangle's own space; none when the rectangle is under no canvas
    // or squashed to nothing.
    static std::optional<Vec2> ScreenToLocal(const Transform& rect, Vec2 screen);
    static std::optional<Vec2> LocalToScreen(const Transform& rect, Vec2 local);
    // The box around the rectangle's corners in its parent's own space (no canvas needed); its
    // own local rectangle when it has no parent.
    static Rect RectInParent(const Transform& rect);
    static bool ContainsScreenPoint(const Transform& rect, Vec2 screen);
    // The screen box around the rectangle's corners; none when under no canvas.
    static std::optional<Rect> ScreenBounds(const Transform& rect);
};

}  // namespace engine
