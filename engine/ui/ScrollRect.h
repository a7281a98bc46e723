#pragma once
// ScrollRect: a viewport through which a larger content rectangle is scrolled by finger drag.
//
// - `content` must be a direct child of `viewport` (the scroll rect's own rectangle when no
//   viewport is set); all geometry is in the viewport's own space.
// - A drag (engine/ui/PointerHandlers.h) moves the content with the finger on the enabled axes.
//   Past an edge an Elastic rect follows the finger less and less (rubber band) and springs back
//   after release over about `elasticity` seconds; a Clamped rect stops at the edge; an
//   Unrestricted one goes anywhere.
// - With `inertia` the content keeps the release speed and slows by `decelerationRate` per
//   second (the share of speed left after one second); below 1 unit a second it stops.
// - Normalized position per axis: 0 shows the content's bottom (left) edge, 1 its top (right)
//   edge; content no larger than the viewport has nothing to scroll and reads 0.
// - onValueChanged gets the normalized position whenever the content moves.
// Movement runs in LateUpdate on unscaled time, only while there is something to do (a drag,
// speed left, or content out of bounds). A scroll rect found at rest looks again only once the
// UI layout (Transform::layoutVersion()), its content, viewport or movement settings change;
// until then its LateUpdate is a few comparisons.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };
TB_ENUM(ScrollMovementType, Unrestricted, Elastic, Clamped);

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Event<Vec2> onValueChanged;

    // The viewport's rectangle: `viewport`, else this object's own.
    RectTransform* viewRect() const;
    // The content's box and the viewport's box, in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);

    // The content's anchored position, and setting it (raises onValueChanged when it moves).
    Vec2 contentPosition() const;
    void SetContentPosition(Vec2 position);
    // How far the content must move (on enabled axes) to come back inside the bounds; zero
    // when it is inside.
    Vec2 CalculateOffset(Vec2 delta = {}) const;

    // Scrolls to a normalized position over `duration` seconds with a linear tween (at once for
    // a duration of 0 or less, with a tween that completes at its first step). A drag that
    // begins kills it.
    Tween ScrollTo(Vec2 normalized, float duration);

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    bool LocalPoint(Vec2 screen, Vec2& out) const;
    void Move(Vec2 position);
    static float RubberDelta(float overStretching, float viewSize);

    // What a LateUpdate that found the content at rest saw; `layout` 0 when it is not at rest.
    struct Rest {
        std::uint64_t layout = 0;
        const RectTransform* content = nullptr;
        const RectTransform* viewport = nullptr;
        ScrollMovementType movementType = ScrollMovementType::Elastic;
        bool horizontal = false;
        bool vertical = false;
        bool operator==(const Rest&) const = default;
    };
    Rest RestNow() const;

    Rest rest_;
    Vec2 velocity_;
    Vec2 prevPosition_;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    bool dragging_ = false;
    Tween scrollTween_;

    TB_REFLECT(ScrollRect, "engine", Behaviour) {
        type.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate);
    }
};

}  // namespace engine
