/*
 * Finds the canvases around a transform and works out the root canvas's scale factor. Lookups go
 * through a cache on each transform, stamped with the global hierarchy version, so a version
 * change makes every entry stale at once. The parent, root, sorting and visibility walks all climb
 * by repeating that lookup.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Refills a stale entry. With no canvas on the object itself it asks the parent through NearestTo,
// which comes back here, so the ancestors up to the nearest canvas are refreshed too.
const Transform::UiCache& Fresh(const Transform& t) {
    Transform::UiCache& cache = t.uiCache();
    const std::uint64_t version = Transform::hierarchyVersion();
    if (cache.version == version)
        return cache;
    Canvas* own = nullptr;
    if (GameObject* go = t.gameObjectOrNull())
        own = go->GetComponent<Canvas>().get();
    Canvas* nearest = own;
    if (nearest == nullptr && t.parent() != nullptr)
        nearest = Canvas::NearestTo(*t.parent());
    cache.ownCanvas = own;
    cache.nearestCanvas = nearest;
    cache.version = version;
    return cache;
}
}  // namespace

Canvas* Canvas::On(const Transform& t) {
    return static_cast<Canvas*>(Fresh(t).ownCanvas);
}

Canvas* Canvas::NearestTo(const Transform& t) {
    return static_cast<Canvas*>(Fresh(t).nearestCanvas);
}

Canvas* Canvas::parentCanvas() const {
    GameObject* self = gameObjectOrNull();
    if (self == nullptr || self->transform().parent() == nullptr)
        return nullptr;
    return NearestTo(*self->transform().parent());
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* up = c->parentCanvas())
        c = up;
    return *c;
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting; the root ends the walk even when it does not.
    while (!c->overrideSorting_) {
        const Canvas* up = c->parentCanvas();
        if (up == nullptr)
            break;
        c = up;
    }
    return *c;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* up = root->parentCanvas())
        root = up;
    GameObject* go = root->gameObjectOrNull();
    if (go == nullptr)
        return 1.f;
    // The scaler pointer is looked up again only when the version has moved, a missing scaler
    // being remembered as null.
    if (root->scalerVersion_ != Transform::hierarchyVersion()) {
        root->scaler_ = go->GetComponent<CanvasScaler>().get();
        root->scalerVersion_ = Transform::hierarchyVersion();
    }
    const CanvasScaler* scaler = root->scaler_;
    if (scaler == nullptr || !scaler->enabled())
        return 1.f;
    return scaler->ComputeScaleFactor(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

bool Canvas::IsShown() const {
    if (!isActiveAndEnabled())
        return false;
    for (const Canvas* up = parentCanvas(); up != nullptr; up = up->parentCanvas()) {
        if (!up->enabled())
            return false;
    }
    return true;
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    constexpr float kMin = 1e-4f;
    float f = 1.f;
    if (mode_ == CanvasScaleMode::ConstantPixelSize) {
        f = scaleFactor_;
    } else {
        const Vec2 ref = referenceResolution_;
        // Written as a negation so that NaN sizes, which fail every comparison, also end up here.
        if (!(ref.x > 0.f && ref.y > 0.f && screen.x > 0.f && screen.y > 0.f))
            return 1.f;
        const float m = std::clamp(std::isnan(match_) ? 0.f : match_, 0.f, 1.f);
        const float logW = std::log2(screen.x / ref.x);
        const float logH = std::log2(screen.y / ref.y);
        // Blending logarithms makes opposite ratios cancel: for reference 800x600 and screen
        // 1600x300, logW is 1 and logH is -1, so a match of 0.5 gives 2^0 = 1.
        f = std::exp2(logW + (logH - logW) * m);
    }
    // Must come before the max, which would let infinity or NaN through.
    if (!std::isfinite(f))
        return 1.f;
    return std::max(f, kMin);
}

}  // namespace engine
