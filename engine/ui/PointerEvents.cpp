/*
 * Turns screen points and pointer ids into calls on UI handler components. Collect finds and
 * orders the graphics under a point, HandlerObject climbs from the top one to the object that
 * answers a given event, and Deliver calls that object's handlers. Down, Move and Up share a map
 * of states by pointer id but work on a local copy, since a handler may call back in and change
 * the map. Down and Move store the copy after the hover events and before the press or drag
 * events; Up erases the entry before its first event.
 */
#include "engine/ui/PointerEvents.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <type_traits>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectLayoutBatch.h"
#include "engine/ui/UiKinds.h"

namespace engine {

namespace {

// An entry with `down` false belongs to a pointer that has only moved: it exists to remember the
// hovered object and the last position.
struct PointerState {
    PointerEventData data;
    bool down = false;
};

// Pointer state of the running engine, dropped with it.
struct Pointers {
    std::map<int, PointerState> states;
};

Pointers& Attached() {
    return EngineLocal<Pointers>();
}

// The argument must have been converted to Object* before it became a void pointer, because the
// cast back adjusts nothing. Behaviours are asked first so that their enabled state counts; other
// components need only an active object.
bool Receives(const void* handlerObject) {
    const auto* object = static_cast<const Object*>(handlerObject);
    if (object == nullptr || object->destroyed())
        return false;
    if (const auto* b = dynamic_cast<const Behaviour*>(object))
        return b->isActiveAndEnabled();
    if (const auto* c = dynamic_cast<const Component*>(object)) {
        const GameObject* go = c->gameObjectOrNull();
        return go != nullptr && go->activeInHierarchy();
    }
    return false;
}

template <typename H>
constexpr std::uint32_t KindOf() {
    if constexpr (std::is_same_v<H, IPointerDownHandler>)
        return uikinds::kPointerDown;
    else if constexpr (std::is_same_v<H, IPointerUpHandler>)
        return uikinds::kPointerUp;
    else if constexpr (std::is_same_v<H, IPointerClickHandler>)
        return uikinds::kPointerClick;
    else if constexpr (std::is_same_v<H, IPointerEnterHandler>)
        return uikinds::kPointerEnter;
    else if constexpr (std::is_same_v<H, IPointerExitHandler>)
        return uikinds::kPointerExit;
    else if constexpr (std::is_same_v<H, IBeginDragHandler>)
        return uikinds::kBeginDrag;
    else if constexpr (std::is_same_v<H, IDragHandler>)
        return uikinds::kDrag;
    else {
        // A handler type missing from the chain above stops the build here instead of being taken
        // for an end-drag handler.
        static_assert(std::is_same_v<H, IEndDragHandler>);
        return uikinds::kEndDrag;
    }
}

template <typename H>
bool HasHandler(const GameObject& go) {
    // The object's kind bits rule out most of the climb without a dynamic_cast per component. They
    // are also binding: without the bit, a component that implements H is not found.
    if ((uikinds::On(go) & KindOf<H>()) == 0)
        return false;
    for (const auto& c : go.components()) {
        if (c->destroyed())
            continue;
        if (dynamic_cast<H*>(c.get()) != nullptr && Receives(static_cast<const Object*>(c.get())))
            return true;
    }
    return false;
}

// Nearest object, from `from` upwards, with a handler that can receive H now. An object whose only
// H handlers are disabled is passed over, so the event can go to an ancestor instead.
template <typename H>
Ref<GameObject> HandlerObject(GameObject* from) {
    if (from == nullptr)
        return {};
    for (Transform* t = &from->transform(); t != nullptr; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (HasHandler<H>(go))
            return Ref<GameObject>(&go);
    }
    return {};
}

template <typename H, typename F>
void Deliver(const Ref<GameObject>& target, F&& call) {
    // The target was chosen earlier and other handlers may have run since, so the object and its
    // bits are looked at again.
    GameObject* go = target.get();
    if (go == nullptr || (uikinds::On(*go) & KindOf<H>()) == 0)
        return;
    for (const auto& ref : go->GetComponents<H>()) {
        H* handler = ref.get();
        // Checked just before each call, because a handler called earlier in this loop may have
        // disabled or destroyed this one.
        if (handler == nullptr || !Receives(detail::AsObject(handler)))
            continue;
        // An exception is logged and goes no further, so the remaining handlers still get the
        // event and the caller finishes its own steps.
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::CurrentException("Pointer event handler");
        }
    }
}

struct Hit {
    Graphic* graphic;
    int sortingOrder;
    // Where the graphic stands in the scenes' depth-first order, worked out only when there is
    // more than one hit.
    HierarchyKey place;
};

// True also guarantees that g.canvas() is not null, which Collect relies on when it reads the
// sorting order.
bool CanvasesLetThrough(const Graphic& g) {
    Canvas* canvas = g.canvas();
    if (canvas == nullptr || !canvas->IsShown())
        return false;
    GameObject* canvasObject = canvas->gameObjectOrNull();
    if (canvasObject == nullptr || (uikinds::On(*canvasObject) & uikinds::kGraphicRaycaster) == 0)
        return false;
    auto raycaster = canvasObject->GetComponent<GraphicRaycaster>();
    return raycaster && raycaster->isActiveAndEnabled();
}

// The hits hold bare pointers, good only until a handler runs; callers that keep a result across
// event delivery put it in a Ref first.
std::vector<Hit> Collect(Vec2 screen) {
    std::vector<Hit> hits;
    // The layout cannot change during the raycast: each ancestor's rectangle is worked out once,
    // and the walks up to canvases and groups are only made for graphics under the point.
    RectLayoutBatch layout(screen);
    for (Graphic* g : Graphic::Woken()) {
        if (!g->isActiveAndEnabled() || !g->raycastTarget())
            continue;
        RectTransform* rect = g->rectTransform();
        if (rect == nullptr || !layout.ContainsScreenPoint(*rect))
            continue;
        if (!CanvasesLetThrough(*g) || !CanvasGroup::BlocksRaycastsAt(g->gameObject()))
            continue;
        hits.push_back({g, g->canvas()->sortingCanvas().sortingOrder(), {}});
    }
    // Higher sorting order first, then later in the hierarchy first (drawn on top).
    if (hits.size() > 1) {
        for (Hit& h : hits)
            h.place = HierarchyKey::Of(*h.graphic);
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
            if (a.sortingOrder != b.sortingOrder)
                return a.sortingOrder > b.sortingOrder;
            return a.place > b.place;
        });
    }
    return hits;
}

GameObject* TopObject(Vec2 screen) {
    auto hits = Collect(screen);
    return hits.empty() ? nullptr : &hits.front().graphic->gameObject();
}

// Exit for the objects the pointer leaves, enter for the ones it reaches. `s` is the caller's
// own copy: handlers may press or release pointers meanwhile.
void ChangeHover(PointerState& s, GameObject* now) {
    GameObject* before = s.data.pointerEnter.get();
    if (before == now)
        return;
    // The chains are as long as the objects are deep: a scan beats a set.
    std::vector<const GameObject*> nowChain;
    for (Transform* t = now != nullptr ? &now->transform() : nullptr; t != nullptr; t = t->parent())
        nowChain.push_back(&t->gameObject());
    // The deepest object on both chains, which gets neither event, nor do its ancestors. Going
    // from A/B/C to A/D, `common` is A: C then B get the exit, then D the enter. With no common
    // object, as when `now` is null, the whole old chain leaves.
    const GameObject* common = nullptr;
    for (Transform* t = before != nullptr ? &before->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        if (std::find(nowChain.begin(), nowChain.end(), &t->gameObject()) != nowChain.end()) {
            common = &t->gameObject();
            break;
        }
    }
    // Both lists are complete before the first delivery, since a handler may move or destroy
    // objects and so change the parents being walked.
    std::vector<Ref<GameObject>> leaving;
    for (Transform* t = before != nullptr ? &before->transform() : nullptr;
         t != nullptr && &t->gameObject() != common; t = t->parent())
        leaving.emplace_back(&t->gameObject());
    std::vector<Ref<GameObject>> entering;
    for (Transform* t = now != nullptr ? &now->transform() : nullptr;
         t != nullptr && &t->gameObject() != common; t = t->parent())
        entering.emplace_back(&t->gameObject());
    // Set before the copy is taken, so exit handlers already see the new object in pointerEnter.
    s.data.pointerEnter = now;
    const PointerEventData data = s.data;
    for (const auto& go : leaving)
        Deliver<IPointerExitHandler>(go, [&](auto& h) { h.OnPointerExit(data); });
    for (const auto& go : entering)
        Deliver<IPointerEnterHandler>(go, [&](auto& h) { h.OnPointerEnter(data); });
}

}  // namespace

std::vector<Ref<Graphic>> PointerEvents::RaycastAll(Vec2 screen) {
    std::vector<Ref<Graphic>> out;
    for (const Hit& h : Collect(screen))
        out.emplace_back(h.graphic);
    return out;
}

Ref<Graphic> PointerEvents::Raycast(Vec2 screen) {
    auto hits = Collect(screen);
    return hits.empty() ? Ref<Graphic>() : Ref<Graphic>(hits.front().graphic);
}

void PointerEvents::Down(Vec2 screen, int pointerId) {
    Pointers& p = Attached();
    // Up erases the entry, so the lookup below then normally finds nothing and the new press sends
    // enter events afresh.
    if (auto it = p.states.find(pointerId); it != p.states.end() && it->second.down)
        Up(it->second.data.position, pointerId);
    PointerState s;
    if (auto it = p.states.find(pointerId); it != p.states.end())
        s.data.pointerEnter = it->second.data.pointerEnter;  // hovering before the press
    s.down = true;
    s.data.pointerId = pointerId;
    s.data.position = screen;
    s.data.pressPosition = screen;
    GameObject* hit = TopObject(screen);
    // ChangeHover runs handlers that may destroy the hit object, so it is read through this Ref
    // from here on.
    const Ref<GameObject> hitRef(hit);
    s.data.pointerCurrentRaycast = hitRef;
    ChangeHover(s, hitRef.get());
    const Ref<GameObject> downObject = HandlerObject<IPointerDownHandler>(hitRef.get());
    const Ref<GameObject> clickObject = HandlerObject<IPointerClickHandler>(hitRef.get());
    s.data.rawPointerPress = hitRef;
    // A down handler takes the press even when a click handler sits elsewhere. If a child handles
    // only down and its parent only click, the child is pressed, and Up sends no click because the
    // two objects differ.
    s.data.pointerPress = downObject ? downObject : clickObject;
    s.data.eligibleForClick = static_cast<bool>(hitRef);
    s.data.pointerDrag = HandlerObject<IDragHandler>(hitRef.get());
    s.data.delta = {};
    s.data.dragging = false;
    // Stored before delivery, so IsDown is true inside OnPointerDown and a handler that releases
    // the pointer is not overwritten.
    p.states[pointerId] = s;
    const PointerEventData data = s.data;
    Deliver<IPointerDownHandler>(downObject, [&](auto& h) { h.OnPointerDown(data); });
}

void PointerEvents::Move(Vec2 screen, int pointerId) {
    Pointers& p = Attached();
    PointerState s;
    // A pointer without an entry gets one below with `down` false, so it can hover but not drag.
    if (auto it = p.states.find(pointerId); it != p.states.end())
        s = it->second;
    s.data.pointerId = pointerId;
    s.data.delta = screen - s.data.position;
    s.data.position = screen;
    GameObject* hit = TopObject(screen);
    s.data.pointerCurrentRaycast = hit;
    ChangeHover(s, hit);
    bool beginDrag = false;
    // The distance is taken from the press point, so slow movement adds up, and it must exceed the
    // threshold. Pressed at (100, 100), a move to (106, 108) is exactly 10 pixels and starts
    // nothing; (107, 108) is about 10.6 and does. Once begun, the drag goes on even if the pointer
    // returns.
    if (s.down && s.data.pointerDrag && !s.data.dragging &&
        Vec2::Distance(screen, s.data.pressPosition) > dragThreshold) {
        s.data.dragging = true;
        s.data.eligibleForClick = false;
        beginDrag = true;
    }
    // Stored before the drag events, so IsDragging is already true inside OnBeginDrag.
    p.states[pointerId] = s;
    if (!s.data.dragging)
        return;
    const Ref<GameObject> dragged = s.data.pointerDrag;
    const PointerEventData data = s.data;
    // The move that begins a drag sends both events, with the same data.
    if (beginDrag)
        Deliver<IBeginDragHandler>(dragged, [&](auto& h) { h.OnBeginDrag(data); });
    Deliver<IDragHandler>(dragged, [&](auto& h) { h.OnDrag(data); });
}

void PointerEvents::Up(Vec2 screen, int pointerId) {
    Pointers& p = Attached();
    auto it = p.states.find(pointerId);
    // Releasing a pointer that is not down does nothing and leaves its hover entry in place.
    if (it == p.states.end() || !it->second.down)
        return;
    PointerState s = it->second;
    // Erased before any handler runs and not written again here: handlers see the pointer as
    // released, and one that presses it anew keeps its new state.
    p.states.erase(it);
    s.down = false;
    s.data.delta = screen - s.data.position;
    s.data.position = screen;
    const Ref<GameObject> hit(TopObject(screen));
    s.data.pointerCurrentRaycast = hit;
    const Ref<GameObject> pressed = s.data.pointerPress;
    const PointerEventData data = s.data;
    Deliver<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(data); });
    // Looked up after the up event, so changes made by its handlers count. Pressing a button and
    // releasing over its label still climbs to the button and clicks; releasing over a neighbour
    // does not.
    const Ref<GameObject> clickObject = HandlerObject<IPointerClickHandler>(hit.get());
    if (pressed && pressed == clickObject && s.data.eligibleForClick)
        Deliver<IPointerClickHandler>(pressed, [&](auto& h) { h.OnPointerClick(data); });
    if (s.data.dragging)
        Deliver<IEndDragHandler>(s.data.pointerDrag, [&](auto& h) { h.OnEndDrag(data); });
    // Cleared only now: the up, click and end-drag handlers still see the press and drag in their
    // data, the exit handlers below do not.
    s.data.eligibleForClick = false;
    s.data.dragging = false;
    s.data.pointerPress = nullptr;
    s.data.pointerDrag = nullptr;
    ChangeHover(s, nullptr);  // a lifted finger leaves what it was over
}

// Cannot start a drag, since only Move does that.
void PointerEvents::Tap(Vec2 screen, int pointerId) {
    Down(screen, pointerId);
    Up(screen, pointerId);
}

// This and the two queries below use find, so asking about an unknown pointer adds no entry.
bool PointerEvents::IsDown(int pointerId) {
    const auto& states = Attached().states;
    auto it = states.find(pointerId);
    return it != states.end() && it->second.down;
}

bool PointerEvents::IsDragging(int pointerId) {
    const auto& states = Attached().states;
    auto it = states.find(pointerId);
    return it != states.end() && it->second.data.dragging;
}

Ref<GameObject> PointerEvents::Hovered(int pointerId) {
    const auto& states = Attached().states;
    auto it = states.find(pointerId);
    return it != states.end() ? it->second.data.pointerEnter : Ref<GameObject>();
}

}  // namespace engine
