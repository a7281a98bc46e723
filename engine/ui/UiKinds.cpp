/*
 * Finds an object's UI roles as a bit mask by casting each live component, then answers from the
 * transform's cache until the hierarchy version moves.
 */
#include "engine/ui/UiKinds.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::uikinds {

namespace {
template <typename T>
std::uint32_t Bit(Component& c, std::uint32_t bit) {
    // The handler interfaces are separate bases beside Component, so only a dynamic_cast can cross
    // to them.
    return dynamic_cast<T*>(&c) != nullptr ? bit : 0u;
}
}  // namespace

std::uint32_t On(const GameObject& object) {
    Transform::UiCache& cache = object.transform().uiCache();
    const std::uint64_t version = Transform::hierarchyVersion();
    if (cache.kindsVersion == version)
        return cache.kinds;
    std::uint32_t kinds = 0;
    for (const auto& c : object.components()) {
        if (c->destroyed())
            continue;
        // Roles of several components merge: a ScrollRect adds 32 + 64 + 128 = 224 and a Toggle 4,
        // so an object with both gives 228.
        kinds |=
            Bit<IPointerDownHandler>(*c, kPointerDown) | Bit<IPointerUpHandler>(*c, kPointerUp) |
            Bit<IPointerClickHandler>(*c, kPointerClick) |
            Bit<IPointerEnterHandler>(*c, kPointerEnter) |
            Bit<IPointerExitHandler>(*c, kPointerExit) | Bit<IBeginDragHandler>(*c, kBeginDrag) |
            Bit<IDragHandler>(*c, kDrag) | Bit<IEndDragHandler>(*c, kEndDrag) |
            Bit<CanvasGroup>(*c, kCanvasGroup) | Bit<GraphicRaycaster>(*c, kGraphicRaycaster);
    }
    cache.kinds = kinds;
    cache.kindsVersion = version;
    return kinds;
}

}  // namespace engine::uikinds
