#pragma once
// World queries over the 2-D colliders, and the table of layer names.
//
// Queries consider every enabled collider on an active object whose object's layer is in the
// mask (and, unless SetQueriesHitTriggers(false), triggers too). They look through the colliders
// that have woken (Collider2D::Woken), not a walk of the scenes; of equally near hits the one
// first in scene order (depth-first) wins. The settings here (layer
// names, whether queries hit triggers) start afresh with each engine.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Ray.h"

namespace engine {

struct RaycastHit2D {
    Ref<Collider2D> collider;  // none: nothing was hit
    Vec2 point;                // where the ray met the collider
    Vec2 normal;               // of the outline there, facing back along the ray (2-D casts)
    float distance = 0.f;      // along the ray from its origin
    explicit operator bool() const { return static_cast<bool>(collider); }
};

// Layers are numbered 0 to 31; a layer mask has bit n set for layer n.
class LayerMask {
  public:
    // Built in: 0 "Default", 2 "Ignore Raycast", 5 "UI". Other numbers are named by the game.
    static int NameToLayer(std::string_view name);  // -1 when no layer has that name
    static std::string LayerToName(int layer);      // empty for an unnamed or bad number
    // Names a layer (an empty name frees it); numbers outside 0..31 are refused with an error.
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    static std::int32_t GetMask(std::initializer_list<std::string_view> names);
    // Whether `layer` (0..31) is in `mask`; false for any other number.
    static bool Contains(std::int32_t mask, int layer);
};

class Physics2D {
  public:
    static constexpr std::int32_t AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::int32_t DefaultRaycastLayers = ~(std::int32_t{1} << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The first collider met by the ray from `origin` along `direction` (normalised; a zero
    // direction meets nothing) within `distance`. A ray starting inside a collider hits it at
    // distance 0.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                                std::int32_t layerMask = DefaultRaycastLayers);
    // Every collider met, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = Infinity,
                                                std::int32_t layerMask = DefaultRaycastLayers);

    // A 3-D ray against the colliders, each lying in the plane z = its transform's depth: the
    // nearest collider whose outline holds the point where the ray crosses its plane, within
    // `distance` along the ray. A ray parallel to the planes meets nothing. The hits' normal is
    // zero: a plane crossing has no outline normal.
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                           std::int32_t layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(
        const Ray& ray, float distance = Infinity, std::int32_t layerMask = DefaultRaycastLayers);

    // The first collider holding the world point.
    static Ref<Collider2D> OverlapPoint(Vec2 point, std::int32_t layerMask = DefaultRaycastLayers);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
