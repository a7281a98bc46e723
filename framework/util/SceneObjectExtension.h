#pragma once
// Layer helpers for scene objects and layer masks.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Rook {

struct SceneObjectExtension {
    // Whether the object's layer is the layer of that name.
    static bool CompareLayer(const engine::GameObject& go, std::string_view layerName);
    // The layer of the object and of every descendant, active or not. An unknown layer name, or
    // a number outside 0..31, logs an error and changes nothing.
    static void SetLayerRecursively(engine::GameObject& go, int layer);
    static void SetLayerRecursively(engine::GameObject& go, std::string_view layerName);
    // The object of the first 2-D collider on the named layer met by a ray from the object's
    // world position along `direction` within `maxDistance`; none when nothing is met.
    static engine::Ref<engine::GameObject> RaycastCollider2DTarget(const engine::GameObject& go,
                                                                   engine::Vec2 direction,
                                                                   std::string_view layerName,
                                                                   float maxDistance);
};

// Layer numbers are taken modulo 32 (a negative number counts from the top, as its low five
// bits say).
struct LayerMaskExtension {
    static std::int32_t RemoveLayer(std::int32_t layerMask, int layer);
    static std::int32_t AddLayer(std::int32_t layerMask, int layer);
    static bool Contains(std::int32_t mask, const engine::GameObject& go);
};

}  // namespace Rook
