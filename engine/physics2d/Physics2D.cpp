/*
 * Answers ray and point queries with one linear pass over the woken colliders and translates
 * between layer names, numbers and mask bits. Each query hands ForEachQueried a callback that
 * tests one collider and collects matches, then sorts them, because the pass itself has no useful
 * order. The single-result forms do the full work of the list forms and take the front element.
 * LayerMask and Physics2D share one settings object, but masks carry only bit numbers, so renaming
 * a layer never changes what an existing mask selects.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Geometry2D.h"

namespace engine {

namespace {

// An unnamed layer is stored as an empty string, so the table needs no separate flag for it.
struct PhysicsSettings {
    std::array<std::string, 32> layerNames;
    bool queriesHitTriggers = true;
    PhysicsSettings() {
        layerNames[0] = "Default";
        layerNames[Physics2D::IgnoreRaycastLayer] = "Ignore Raycast";
        layerNames[5] = "UI";
    }
};

// The settings of the running engine, so a new engine starts from the defaults.
PhysicsSettings& Settings() {
    return EngineLocal<PhysicsSettings>();
}

// Calls f(collider) for every collider a query considers, in no particular order.
template <typename F>
void ForEachQueried(std::int32_t layerMask, F&& f) {
    // Read once before the loop, so one query applies the same trigger rule to every collider.
    const bool triggers = Settings().queriesHitTriggers;
    for (Collider2D* c : Collider2D::Woken()) {
        if (!c->isActiveAndEnabled() || (!triggers && c->isTrigger()))
            continue;
        if (!LayerMask::Contains(layerMask, c->gameObject().layer()))
            continue;
        f(*c);
    }
}

// Nearest first; equally near hits in scene order (depth-first), as a walk of the scenes meets
// them. Hits on objects outside the loaded scenes (a scene being torn down) are dropped.
void SortByDistance(std::vector<RaycastHit2D>& hits) {
    // Runs before the early return below, so a lone hit outside the scenes is dropped too.
    std::erase_if(hits, [](const RaycastHit2D& h) {
        return !HierarchyKey::InScenes(h.collider->gameObject());
    });
    if (hits.size() < 2)
        return;
    struct Keyed {
        float distance;
        HierarchyKey key;
        RaycastHit2D hit;
    };
    // Each key is built once per hit here; building it inside the comparator would repeat that
    // work for every comparison.
    std::vector<Keyed> keyed;
    keyed.reserve(hits.size());
    // The braces evaluate left to right, so the distance and the key are read from h before h is
    // moved away.
    for (RaycastHit2D& h : hits)
        keyed.push_back({h.distance, HierarchyKey::Of(*h.collider), std::move(h)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Exact comparison keeps the ordering consistent, which std::sort requires; a tolerance
        // would not be transitive. A ray starting inside two overlapping colliders gives 0 for
        // both, so the key decides.
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.key < b.key;
    });
    for (std::size_t i = 0; i < hits.size(); ++i)
        hits[i] = std::move(keyed[i].hit);
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed layer, which is 1 with the
    // default table.
    if (name.empty())
        return -1;
    const auto& names = Settings().layerNames;
    // Scans upwards, so if two layers carry the same name the lower number is returned.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31)
        return {};
    return Settings().layerNames[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::ErrorFormat("LayerMask.SetLayerName: layer {} is not between 0 and 31", layer);
        return;
    }
    Settings().layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

// Example: "Default" and "UI" are layers 0 and 5, giving 1 | 32 = 33. The bits are gathered
// unsigned so that layer 31 can be set without touching a sign bit. An empty list gives 0, which
// selects no layer.
std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0)
            mask |= std::uint32_t{1} << layer;
    }
    return static_cast<std::int32_t>(mask);
}

bool LayerMask::Contains(std::int32_t mask, int layer) {
    if (layer < 0 || layer > 31)
        return false;
    // Example: DefaultRaycastLayers is ~4 = -5, so bit 2 reads 0 and bit 5 reads 1.
    return ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                std::int32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    const Vec2 dir = direction.normalized();
    // The negated comparison refuses a NaN distance as well as a negative one, while infinity
    // passes. As dir is a unit vector, distance is in world units whatever the length of
    // direction.
    if (dir.sqrMagnitude() == 0.f || !(distance >= 0.f))
        return hits;
    ForEachQueried(layerMask, [&](Collider2D& c) {
        if (auto h = geometry2d::Raycast(c.WorldOutline(), origin, dir, distance))
            hits.push_back({Ref<Collider2D>(&c), h->point, h->normal, h->distance});
    });
    SortByDistance(hits);
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::int32_t layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance,
                                                           std::int32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    const Vec3 d = ray.direction.normalized();
    // Guards the division by d.z below against a ray that runs almost within the planes.
    if (std::abs(d.z) < 1e-12f || !(distance >= 0.f))
        return hits;
    ForEachQueried(layerMask, [&](Collider2D& c) {
        // Solves origin.z + t * d.z = plane z. From z = -10 looking along +z, a collider at z = 0
        // gives t = 10; a negative t means the plane is behind the origin. Since d is a unit
        // vector, t is also the distance.
        const float t = (c.transform().position().z - ray.origin.z) / d.z;
        if (!(t >= 0.f && t <= distance))
            return;
        const Vec2 p = (ray.origin + d * t).xy();
        if (c.OverlapPoint(p))
            hits.push_back({Ref<Collider2D>(&c), p, Vec2{}, t});
    });
    SortByDistance(hits);
    return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, std::int32_t layerMask) {
    auto hits = GetRayIntersectionAll(ray, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Ref<Collider2D> Physics2D::OverlapPoint(Vec2 point, std::int32_t layerMask) {
    std::vector<Collider2D*> found;
    ForEachQueried(layerMask, [&](Collider2D& c) {
        // There is no distance to sort by here, so SortByDistance and its scene filter are not
        // used and the filter is applied while collecting.
        if (c.OverlapPoint(point) && HierarchyKey::InScenes(c.gameObject()))
            found.push_back(&c);
    });
    SortInHierarchyOrder(found);
    return found.empty() ? Ref<Collider2D>() : Ref<Collider2D>(found.front());
}

bool Physics2D::queriesHitTriggers() {
    return Settings().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    Settings().queriesHitTriggers = hit;
}

}  // namespace engine
