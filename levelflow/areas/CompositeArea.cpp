/*
 * Answers area queries by asking the child areas in turn and combining their replies. Empty
 * references are mostly skipped, but one makes the screen test fail, and Collider looks at the
 * first entry alone. Nothing is cached, so changes to the children show in the next query.
 */
#include "levelflow/areas/CompositeArea.h"

namespace VisualFlow {

engine::Vec3 CompositeArea::Center() const {
    engine::Vec3 sum{};
    std::size_t count = 0;
    for (const auto& area : areas) {
        if (!area)
            continue;
        sum = sum + area->Center();
        ++count;
    }
    // Dividing by the children counted, not the list length, keeps empty references out of the
    // mean: x values 0, empty and 4 give 4 / 2 = 2.
    return count == 0 ? engine::Vec3{} : sum * (1.f / static_cast<float>(count));
}

engine::Ref<engine::Collider2D> CompositeArea::Collider() const {
    if (areas.empty() || !areas.front())
        return {};
    return areas.front()->Collider();
}

bool CompositeArea::Intersect(const BaseArea& otherArea) const {
    for (const auto& area : areas) {
        if (area && area->Intersect(otherArea))
            return true;
    }
    return false;
}

bool CompositeArea::ContainsWorldSpace(engine::Vec2 position) const {
    for (const auto& area : areas) {
        // Occupied children are inactive, so a point over them no longer counts.
        if (area && area->Active() && area->ContainsWorldSpace(position))
            return true;
    }
    return false;
}

bool CompositeArea::ContainsScreenPosition(engine::Vec2 screenPos,
                                           const engine::Ref<engine::Camera>& renderCamera) const {
    for (const auto& area : areas) {
        if (!area || !area->ContainsScreenPosition(screenPos, renderCamera))
            return false;
    }
    return true;
}

void CompositeArea::Occupy(engine::Vec2 position) {
    for (const auto& area : areas) {
        if (area && area->ContainsWorldSpace(position))
            area->Occupy(position);
    }
}

}  // namespace VisualFlow
