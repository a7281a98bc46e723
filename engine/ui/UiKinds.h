#pragma once
// Which UI roles the components on an object play (pointer handler kinds, canvas group, graphic
// raycaster), kept on its transform until any object changes parent or components
// (Transform::hierarchyVersion()). The walks up from a graphic under the pointer ask this before
// looking at an object's components, so objects with no part in the UI cost no casts.
#include <cstdint>

namespace engine {

class GameObject;

namespace uikinds {

enum : std::uint32_t {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kCanvasGroup = 1u << 8,
    kGraphicRaycaster = 1u << 9,
};

// The roles of the object's components that are not destroyed (whatever their enabled state).
std::uint32_t On(const GameObject& object);

}  // namespace uikinds
}  // namespace engine
