/*
 * Narrows one interval of ray distances, tNear to tFar, against the box's three slabs in turn; the
 * ray hits when the interval is never empty.
 */
#include "engine/render/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool IntersectRay(const Bounds& box, const Ray& ray, float* distance) {
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vec3 mnv = box.min();
    const Vec3 mxv = box.max();
    const float mn[3] = {mnv.x, mnv.y, mnv.z};
    const float mx[3] = {mxv.x, mxv.y, mxv.z};
    float tNear = 0.f;  // the part of the ray behind the origin never counts
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            // Parallel to this slab: inside it or never.
            if (o[i] < mn[i] || o[i] > mx[i])
                return false;
            continue;
        }
        float t1 = (mn[i] - o[i]) / d[i];
        float t2 = (mx[i] - o[i]) / d[i];
        // A negative direction reaches the max face first. With o = 5, d = -1 and a slab from 0 to
        // 2, t1 is 5 and t2 is 3, so the swap makes 3 the entry.
        if (t1 > t2)
            std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return false;
    }
    if (distance != nullptr)
        *distance = tNear;
    return true;
}

}  // namespace engine
