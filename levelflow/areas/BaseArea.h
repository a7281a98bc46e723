#pragma once
// Areas: two-dimensional regions of a level that mechanics test touches and dragged objects
// against. An occupied area is an inactive one: occupying switches the area's own object off and
// only SetActive(true) frees it again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Camera.h"

namespace VisualFlow {

class BaseArea : public engine::Behaviour {
  public:
    // A point in world space that stands for the area.
    virtual engine::Vec3 Center() const = 0;
    // The area's two-dimensional collider (may be empty for a badly built area).
    virtual engine::Ref<engine::Collider2D> Collider() const = 0;
    virtual bool Intersect(const BaseArea& otherArea) const = 0;
    // `position` in world units.
    virtual bool ContainsWorldSpace(engine::Vec2 position) const = 0;
    // `screenPos` in screen pixels, seen through `renderCamera`.
    virtual bool ContainsScreenPosition(engine::Vec2 screenPos,
                                        const engine::Ref<engine::Camera>& renderCamera) const = 0;
    // Marks the area as taken; `position` in world units.
    virtual void Occupy(engine::Vec2 position) = 0;

    // The area's own object's flag, regardless of its parents.
    bool Active() const;
    void SetActive(bool active);

    TB_REFLECT(BaseArea, "VisualFlow", engine::Behaviour) {
        type.Method("SetActive", &BaseArea::SetActive);
    }
};

}  // namespace VisualFlow
