#pragma once
// Pointer events on UI components. A component receives them by implementing the handler
// interfaces; PointerEvents (engine/ui/PointerEvents.h) raycasts a screen point to the topmost
// graphic and delivers them. Only components that are active (and enabled, for behaviours)
// receive events.
//
// - Down: to the first object, from the hit graphic's object upwards, with a down handler.
// - Up: to the object that took the press (the down handler's, else the click handler's),
//   wherever the pointer is released.
// - Click: on release, when the first click handler above the graphic under the pointer is the
//   object that took the press.
// - Enter/Exit: to every object between the graphic under the pointer and the deepest object
//   the old and new graphics share, as the pointer moves; a pointer that is lifted leaves
//   (exit) everything it was over, after the up and click.
// - BeginDrag/Drag/EndDrag: to the first object, from the pressed graphic's object upwards,
//   with a drag handler, once the pointer has moved more than PointerEvents::dragThreshold
//   pixels from where it went down; a drag that begins takes the click away (no click on
//   release), so a button inside a scroll view is not clicked by a finger that scrolls it.
// Widgets that react to input also ask CanvasGroup::InteractableAt: the raycast itself does
// not consider interactability (a non-interactable group still takes the pointer).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;                          // screen pixels, origin bottom left
    Vec2 pressPosition;                     // where the pointer went down
    Ref<GameObject> pointerCurrentRaycast;  // the hit graphic's object, or none
    Ref<GameObject> pointerEnter;           // the object the pointer is over
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the graphic's object pressed
    Ref<GameObject> pointerDrag;            // the object that takes the drag, or none
    Vec2 delta;                             // movement since the last event of this pointer
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
