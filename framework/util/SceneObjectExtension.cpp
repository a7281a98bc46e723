/*
 * Puts object trees on a layer, casts 2-D rays against one layer and edits 32-bit layer masks.
 * Both recursive setters validate the layer before handing over to one shared tree walk, which
 * does no checking itself. The ray and the mask operations turn a layer number into its mask bit
 * through the same helper.
 */
#include "framework/util/SceneObjectExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Physics2D.h"

namespace Rook {

namespace {

void SetLayerTree(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (const auto& child : go.transform().childObjects())
        if (child)
            SetLayerTree(*child, layer);
}

// The & 31 keeps the shift below 32, where it would be undefined: layer 33 gives bit 1, and -1
// gives bit 31.
std::uint32_t Bit(int layer) {
    return std::uint32_t{1} << (static_cast<std::uint32_t>(layer) & 31u);
}

}  // namespace

bool SceneObjectExtension::CompareLayer(const engine::GameObject& go, std::string_view layerName) {
    return go.layer() == engine::LayerMask::NameToLayer(layerName);
}

void SceneObjectExtension::SetLayerRecursively(engine::GameObject& go, int layer) {
    if (layer < 0 || layer > 31) {
        engine::Log::ErrorFormat("SetLayerRecursively: layer {} is outside 0 to 31", layer);
        return;
    }
    SetLayerTree(go, layer);
}

void SceneObjectExtension::SetLayerRecursively(engine::GameObject& go, std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::ErrorFormat("SetLayerRecursively: no layer is named \"{}\"", layerName);
        return;
    }
    SetLayerTree(go, layer);
}

engine::Ref<engine::GameObject> SceneObjectExtension::RaycastCollider2DTarget(
    const engine::GameObject& go, engine::Vec2 direction, std::string_view layerName,
    float maxDistance) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // Must come before Bit, which would turn a layer of -1 into bit 31 and cast the ray against
    // layer 31.
    if (layer < 0)
        return nullptr;
    auto hit = engine::Physics2D::Raycast(go.transform().position().xy(), direction, maxDistance,
                                          static_cast<std::int32_t>(Bit(layer)));
    if (!hit)
        return nullptr;
    return hit.collider->gameObjectRef();
}

std::int32_t LayerMaskExtension::RemoveLayer(std::int32_t layerMask, int layer) {
    // Mask 11 (binary 1011) without layer 1 gives 9 (1001); a bit already clear stays clear.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(layerMask) & ~Bit(layer));
}

std::int32_t LayerMaskExtension::AddLayer(std::int32_t layerMask, int layer) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(layerMask) | Bit(layer));
}

bool LayerMaskExtension::Contains(std::int32_t mask, const engine::GameObject& go) {
    return (static_cast<std::uint32_t>(mask) & Bit(go.layer())) != 0;
}

}  // namespace Rook
