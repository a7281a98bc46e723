/*
 * Evaluates conditions afresh on each Check, by negating another condition, intersecting two areas
 * or reading objects' own active flags.
 */
#include "levelflow/core/Conditions.h"

#include <stdexcept>

#include "engine/core/Exception.h"

namespace VisualFlow {

bool Invert::Check() {
    if (!condition)
        throw engine::Exception("Invert.condition is not set");
    return !condition->Check();
}

bool IsAreaIntersect::Check() {
    if (!area1 || !area2)
        throw engine::Exception("IsAreaIntersect areas are not set");
    return area1->Intersect(*area2);
}

// One empty reference makes the result false, while an empty list gives true.
bool IsSceneObjectActive::Check() {
    for (const auto& object : sceneObjects) {
        if (!object || !object->activeSelf())
            return false;
    }
    return true;
}

}  // namespace VisualFlow
