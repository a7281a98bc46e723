/*
 * Moves a content rectangle behind a view rectangle by drag, inertia, spring or tween. Position
 * changes go through Move, which respects the locked axes and raises onValueChanged only for a
 * real change. CalculateOffset is the shared measure of how far the content has left its limits:
 * OnDrag uses it to stop or stretch, LateUpdate to spring back or clamp. While a drag runs,
 * LateUpdate only measures velocity; after OnEndDrag it spends that velocity as inertia.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectLayout.h"

namespace engine {

namespace {

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring towards `target`, reaching it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.f) == (output > target)) {  // overshot
        output = target;
        speed = 0.f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (viewport)
        return viewport.get();
    return AsRect(const_cast<ScrollRect*>(this)->transform());
}

// Measured in the parent's space while ViewBounds is in the view's own, so the two compare
// properly only when the content is a direct child of the view rectangle.
Rect ScrollRect::ContentBounds() const {
    return content ? RectLayout::RectInParent(*content) : Rect{};
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* view = viewRect();
    return view != nullptr ? RectLayout::LocalRect(*view) : Rect{};
}

Vec2 ScrollRect::contentPosition() const {
    return content ? content->anchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 position) {
    Move(position);
}

void ScrollRect::Move(Vec2 position) {
    if (!content)
        return;
    const Vec2 before = content->anchoredPosition();
    if (!horizontal)
        position.x = before.x;
    if (!vertical)
        position.y = before.y;
    // Stopping here spares listeners an event for nothing; RecyclingScrollList refreshes its cells
    // on each one.
    if (position == before)
        return;
    content->SetAnchoredPosition(position);
    onValueChanged(normalizedPosition());
}

// Returns what must be added, after a move by delta, to bring the content back within its limits;
// zero means it is inside. With a view from -200 to 0 and a taller content whose top would be at
// -30, the y offset is +30.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == ScrollMovementType::Unrestricted || !content)
        return offset;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    if (horizontal) {
        const float min = c.xMin() + delta.x, max = c.xMax() + delta.x;
        if (c.width <= v.width)
            offset.x = v.xMin() - min;  // too small to scroll: rests at the left edge
        else if (min > v.xMin())
            offset.x = v.xMin() - min;
        else if (max < v.xMax())
            offset.x = v.xMax() - max;
    }
    if (vertical) {
        const float min = c.yMin() + delta.y, max = c.yMax() + delta.y;
        if (c.height <= v.height)
            offset.y = v.yMax() - max;  // too small to scroll: rests at the top edge
        else if (max < v.yMax())
            offset.y = v.yMax() - max;
        else if (min > v.yMin())
            offset.y = v.yMin() - min;
    }
    return offset;
}

// 0 is the left or bottom end and 1 the right or top; an axis on which the content fits reads 0.
// For a view from -200 to 0 and a content of height 340 aligned at the top, y is (-200 + 340) /
// 140 = 1.
Vec2 ScrollRect::normalizedPosition() const {
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    Vec2 n;
    if (c.width > v.width)
        n.x = (v.xMin() - c.xMin()) / (c.width - v.width);
    if (c.height > v.height)
        n.y = (v.yMin() - c.yMin()) / (c.height - v.height);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    if (!content)
        return;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    Vec2 pos = contentPosition();
    // Works out where the content's lower edge should be and shifts by the difference, so its
    // anchors and pivot do not matter. In the example above, 0.5 wants the bottom at -270, a shift
    // of 70 up from -340. Values outside 0..1 are not clamped, and a non-finite one leaves its
    // axis where it is.
    if (c.width > v.width && std::isfinite(position.x))
        pos.x += (v.xMin() - position.x * (c.width - v.width)) - c.xMin();
    if (c.height > v.height && std::isfinite(position.y))
        pos.y += (v.yMin() - position.y * (c.height - v.height)) - c.yMin();
    Move(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, normalizedPosition().y});
}

Tween ScrollRect::ScrollTo(Vec2 normalized, float duration) {
    scrollTween_.Kill();
    StopMovement();
    // A duration that is not above zero, NaN included, jumps at once and returns an empty tween.
    if (!(duration > 0.f)) {
        SetNormalizedPosition(normalized);
        scrollTween_ = Tween();
        return scrollTween_;
    }
    Ref<ScrollRect> self(this);
    scrollTween_ = Tweens::To([self] { return self->normalizedPosition(); },
                              [self](Vec2 n) {
                                  self->SetNormalizedPosition(n);
                                  self->StopMovement();
                              },
                              normalized, duration)
                       .SetEase(Ease::Linear)
                       .SetTarget(this);
    return scrollTween_;
}

// On failure the output is left untouched, and the drag handlers ignore the event.
bool ScrollRect::LocalPoint(Vec2 screen, Vec2& out) const {
    RectTransform* view = viewRect();
    if (view == nullptr)
        return false;
    auto local = RectLayout::ScreenToLocal(*view, screen);
    if (!local)
        return false;
    out = *local;
    return true;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0.f))
        return 0.f;
    const float magnitude = std::abs(overStretching);
    // Grows ever more slowly and stays below viewSize: in a view of 200, a pull of 100 gives about
    // 43.
    const float stretched = (1.f - 1.f / (magnitude * 0.55f / viewSize + 1.f)) * viewSize;
    return overStretching < 0.f ? -stretched : stretched;
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    if (!content || !isActiveAndEnabled())
        return;
    // From where the finger went down, so the content keeps under the finger exactly.
    Vec2 local;
    if (!LocalPoint(eventData.pressPosition, local))
        return;
    // A tween still running would pull the content away from the finger.
    scrollTween_.Kill();
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = local;
    dragStartContent_ = contentPosition();
    prevPosition_ = dragStartContent_;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    if (!dragging_ || !content || !isActiveAndEnabled())
        return;
    Vec2 local;
    if (!LocalPoint(eventData.position, local))
        return;
    // Computed from the drag's start rather than added up per event, so errors do not build up and
    // a skipped event loses nothing.
    Vec2 position = dragStartContent_ + (local - dragStartPointer_);
    const Vec2 offset = CalculateOffset(position - contentPosition());
    // Puts the content exactly on its limit; the elastic case then lets part of the overshoot back
    // in. Pulled 100 past the top of a 200 view, it shows about 43 of it.
    position += offset;
    if (movementType == ScrollMovementType::Elastic) {
        const Rect v = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            const float o = Axis(offset, axis);
            if (o != 0.f)
                Axis(position, axis) -= RubberDelta(o, Axis(v.size(), axis));
        }
    }
    Move(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // Velocity is kept on purpose, for LateUpdate to carry on with.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

// Gathers what the resting state depends on, so one comparison can tell whether the bounds need
// measuring again.
ScrollRect::Rest ScrollRect::RestNow() const {
    return {Transform::layoutVersion(), content.get(), viewport.get(), movementType, horizontal,
            vertical};
}

void ScrollRect::LateUpdate() {
    if (!content)
        return;
    const bool still = !dragging_ && velocity_ == Vec2{};
    // A layout value of 0 marks that no resting snapshot is held.
    if (still && rest_.layout != 0 && rest_ == RestNow())
        return;  // nothing moved it and nothing it is measured against changed
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float dt = Time::unscaledDeltaTime();
    const Vec2 position = contentPosition();
    const Vec2 offset = CalculateOffset();
    if (still && offset == Vec2{}) {
        prevPosition_ = position;
        rest_ = RestNow();
        return;
    }
    rest_ = Rest{};
    if (!dragging_ && dt > 0.f) {
        Vec2 next = position;
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                Axis(velocity_, axis) = 0.f;
                continue;
            }
            float& speed = Axis(velocity_, axis);
            const float o = Axis(offset, axis);
            if (movementType == ScrollMovementType::Elastic && o != 0.f) {
                const float target = Axis(position, axis) + o;
                float now = SmoothDamp(Axis(position, axis), target, speed, elasticity, dt);
                if (std::abs(target - now) < 0.01f && std::abs(speed) < 1.f) {
                    now = target;  // close enough: settle, so a resting rect does no work
                    speed = 0.f;
                }
                Axis(next, axis) = now;
            } else if (inertia) {
                // The rate is the share of speed kept per second, which makes slowing down
                // independent of frame rate: at 0.25, half a second turns 1000 into 500. Below 1
                // unit per second it stops, so the rest check can take over.
                speed *= std::pow(decelerationRate, dt);
                if (std::abs(speed) < 1.f)
                    speed = 0.f;
                Axis(next, axis) += speed * dt;
            } else {
                speed = 0.f;
            }
        }
        if (movementType == ScrollMovementType::Clamped) {
            // The bounds still describe the old position, so the planned step is passed as the
            // delta. This also pulls content back in one step when a resize left it outside.
            const Vec2 clamp = CalculateOffset(next - position);
            next += clamp;
            if (clamp.x != 0.f)
                velocity_.x = 0.f;  // stopped by the edge
            if (clamp.y != 0.f)
                velocity_.y = 0.f;
        }
        Move(next);
    }
    if (dragging_ && inertia && dt > 0.f) {
        const Vec2 now = contentPosition();
        const Vec2 measured = (now - prevPosition_) / dt;
        // Blends over several frames so that one jerky frame does not set the fling: at dt 0.02
        // the weight is 0.2, taking 0 to 100 for a measured 500. A finger held still lets the
        // speed fade before release.
        velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.f, dt * 10.f));
    }
    prevPosition_ = contentPosition();
}

}  // namespace engine
