#pragma once
// Canvas widgets (state only, no drawing): the canvas a UI tree is drawn on, its scaler, and
// the raycaster that lets pointers reach its graphics.
//
// A root canvas (no canvas above it) covers the screen; its rectangle is the screen size
// divided by its scale factor, centred on the screen. A nested canvas is laid out like any
// rectangle and draws with its root canvas unless it overrides the sorting. Disabling a canvas
// hides everything under it, nested canvases included.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"

namespace engine {

class CanvasScaler;

class Canvas : public Behaviour {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    // The nearest canvas above this one, or none.
    Canvas* parentCanvas() const;
    Canvas& rootCanvas();
    // The canvas whose sorting order places this one: itself when root or overriding.
    const Canvas& sortingCanvas() const;
    // The root canvas's scale factor: its CanvasScaler's, 1 without one.
    float scaleFactor() const;
    // Enabled and active, with every canvas above it enabled.
    bool IsShown() const;

    // The canvas on t's object, and the nearest canvas on t's object or above it; none when
    // there is none. Kept on the transform until an object changes parent or components.
    static Canvas* On(const Transform& t);
    static Canvas* NearestTo(const Transform& t);

  private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    // The CanvasScaler on this canvas's object, looked up again after a component change.
    mutable std::uint64_t scalerVersion_ = 0;
    mutable const CanvasScaler* scaler_ = nullptr;

    TB_REFLECT(Canvas, "engine", Behaviour) {
        type.Field("sortingOrder", &Canvas::sortingOrder_)
            .Field("overrideSorting", &Canvas::overrideSorting_);
    }
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
TB_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize);

// Sets the scale factor of the root canvas on its object.
class CanvasScaler : public Behaviour {
  public:
    CanvasScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(CanvasScaleMode mode) {
        mode_ = mode;
        Transform::NoteLayoutChanged();
    }
    // ConstantPixelSize: the factor itself.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) {
        scaleFactor_ = f;
        Transform::NoteLayoutChanged();
    }
    // ScaleWithScreenSize: the resolution the layout was made for, and how far the width (0)
    // or the height (1) decides the factor; the two are blended logarithmically.
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) {
        referenceResolution_ = r;
        Transform::NoteLayoutChanged();
    }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) {
        match_ = m;
        Transform::NoteLayoutChanged();
    }

    // The factor for a screen of this size (pixels); never below a tiny positive value, and 1
    // for settings that make no sense (zero or negative sizes, NaN).
    float ComputeScaleFactor(Vec2 screenSize) const;

  private:
    CanvasScaleMode mode_ = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.f;
    Vec2 referenceResolution_{800.f, 600.f};
    float match_ = 0.f;

    TB_REFLECT(CanvasScaler, "engine", Behaviour) {
        type.Field("uiScaleMode", &CanvasScaler::mode_)
            .Field("scaleFactor", &CanvasScaler::scaleFactor_)
            .Field("referenceResolution", &CanvasScaler::referenceResolution_)
            .Field("matchWidthOrHeight", &CanvasScaler::match_);
    }
};

// Lets pointers hit the graphics of the canvas on its object (nested canvases need their own).
class GraphicRaycaster : public Behaviour {
    TB_REFLECT(GraphicRaycaster, "engine", Behaviour) {}
};

}  // namespace engine
