/*
 * Builds ready-made tweens over the properties of engine components. The value shortcuts hand a
 * getter and a setter to Make, and the path shortcuts go through MakePath; both fill a core, aim
 * it at the component and register it, after which the engine's tween step plays it. The
 * component's value is not read while the tween is built: the getter is left for the core to call
 * once the tween runs.
 */
#include "engine/tween/Shortcuts.h"

#include <cmath>

#include "engine/tween/TweenCore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Colored.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// A negative, infinite or NaN length becomes 0, and a tween without length renders its end value.
double Seconds(float s) {
    return std::isfinite(s) && s > 0.f ? static_cast<double>(s) : 0.0;
}

// The id is stored next to the weak reference so that MatchesTarget can compare numbers without
// touching the object. A null object still sets hasTarget, so TweenCore::Alive() is false and the
// next advance ends the tween.
void Aim(detail::TweenCore& core, Object* object) {
    core.target = Ref<Object>(object);
    core.hasTarget = true;
    core.targetId = object != nullptr ? object->GetInstanceID() : 0;
}

// A tween of a value of `object` read by `get` and written by `set`. The object is held weakly:
// once it is destroyed the tween dies at its next step.
template <typename T, typename O, typename Get, typename Set>
Tween Make(O& object, Get get, Set set, T to, float duration,
           std::function<void(const T&, T&)> adjust = {}) {
    // The lambdas capture this reference and not `object` itself, which may be destroyed before
    // they run.
    Ref<O> ref(&object);
    auto core = std::make_shared<detail::ValueTween<T>>();
    core->getter = [ref, get]() -> T { return get(*ref); };
    core->setter = [ref, set](T v) { set(*ref, v); };
    core->adjustEnd = std::move(adjust);
    core->endSetting = to;
    core->duration = Seconds(duration);
    // Copied now, so a later SetDefaultEase leaves this tween as it is.
    core->ease = Tweens::defaultEase();
    Object* asObject = detail::AsObject(&object);
    // Kept apart from the target: DoSetTarget may aim the tween at another object while the setter
    // goes on writing to this one.
    core->driven = Ref<Object>(asObject);
    core->hasDriven = true;
    Aim(*core, asObject);
    // Registered last, once the core is filled in. Advance skips it for the rest of this frame,
    // which leaves the caller time to chain settings on the handle.
    detail::RegisterTween(core);
    return Tween(core);
}

float ShortTurn(float from, float to) {
    // fmod leaves a difference between -360 and 360, and the corrections bring it into (-180,
    // 180]. From 350 to 10 it is -340, then 20, so the end becomes 370. An exact half turn goes
    // the positive way.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f)
        d -= 360.f;
    if (d <= -180.f)
        d += 360.f;
    return from + d;
}

std::function<void(const Vec3&, Vec3&)> TurnRule(RotateMode mode) {
    // An empty rule leaves the end angles as the caller gave them, full turns included.
    if (mode == RotateMode::Beyond360)
        return {};
    return [](const Vec3& start, Vec3& end) {
        end = {ShortTurn(start.x, end.x), ShortTurn(start.y, end.y), ShortTurn(start.z, end.z)};
    };
}

// A tween of one axis of the world or local position; the other axes are read back at each step,
// so a tween of x and one of y on the same transform do not undo each other.
Tween MoveAxis(Transform& transform, float Vec3::*axis, bool local, float to, float duration) {
    return Make<float>(
        transform,
        [axis, local](Transform& t) { return (local ? t.localPosition() : t.position()).*axis; },
        [axis, local](Transform& t, float v) {
            Vec3 p = local ? t.localPosition() : t.position();
            p.*axis = v;
            if (local)
                t.SetLocalPosition(p);
            else
                t.SetPosition(p);
        },
        to, duration);
}

Tween MakePath(Transform& transform, std::vector<Vec3> points, float duration, bool local) {
    // Held weakly, as in Make. The start is not added to `points` here: PathTween::Startup puts
    // the position of that moment in front, so a delayed path sets out from where the transform is
    // by then.
    Ref<Transform> ref(&transform);
    auto core = std::make_shared<detail::PathTween>();
    if (local) {
        core->getter = [ref] { return ref->localPosition(); };
        core->setter = [ref](Vec3 p) { ref->SetLocalPosition(p); };
    } else {
        core->getter = [ref] { return ref->position(); };
        core->setter = [ref](Vec3 p) { ref->SetPosition(p); };
    }
    core->points = std::move(points);
    core->duration = Seconds(duration);
    core->ease = Tweens::defaultEase();
    core->driven = Ref<Object>(&transform);
    Aim(*core, &transform);
    detail::RegisterTween(core);
    return Tween(core);
}

}  // namespace

Tween DOMove(Transform& transform, Vec3 to, float duration) {
    return Make<Vec3>(
        transform, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); }, to, duration);
}

Tween DOMoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, &Vec3::x, false, to, duration);
}

Tween DOMoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, &Vec3::y, false, to, duration);
}

Tween DOLocalMove(Transform& transform, Vec3 to, float duration) {
    return Make<Vec3>(
        transform, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, to, duration);
}

Tween DOLocalMoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, &Vec3::x, true, to, duration);
}

Tween DOLocalMoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, &Vec3::y, true, to, duration);
}

Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return Make<Vec2>(
        rect, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween DOScale(Transform& transform, Vec3 to, float duration) {
    return Make<Vec3>(
        transform, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, to, duration);
}

Tween DOScale(Transform& transform, float uniform, float duration) {
    return DOScale(transform, Vec3{uniform, uniform, uniform}, duration);
}

Tween DORotate(Transform& transform, Vec3 eulerDegrees, float duration, RotateMode mode) {
    // In Fast mode the setter can receive angles outside 0 to 360, such as 370 at the end of a
    // turn from 350 to 10.
    return Make<Vec3>(
        transform, [](Transform& t) { return t.eulerAngles(); },
        [](Transform& t, Vec3 v) { t.SetEulerAngles(v); }, eulerDegrees, duration, TurnRule(mode));
}

Tween DOLocalRotate(Transform& transform, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return Make<Vec3>(
        transform, [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); }, eulerDegrees, duration,
        TurnRule(mode));
}

Tween DOPath(Transform& transform, std::vector<Vec3> points, float duration) {
    return MakePath(transform, std::move(points), duration, false);
}

Tween DOLocalPath(Transform& transform, std::vector<Vec3> points, float duration) {
    return MakePath(transform, std::move(points), duration, true);
}

Tween DOFade(IColored& target, float alpha, float duration) {
    // Tweens a lone float, whereas DOColor writes a whole Color at each step, alpha included. With
    // both running on one target, the one stepped later in the frame decides the alpha.
    return Make<float>(
        target, [](IColored& c) { return c.color().a; },
        [](IColored& c, float a) { SetAlpha(c, a); }, alpha, duration);
}

Tween DOColor(IColored& target, Color to, float duration) {
    return Make<Color>(
        target, [](IColored& c) { return c.color(); }, [](IColored& c, Color v) { c.SetColor(v); },
        to, duration);
}

Tween DOFade(CanvasGroup& group, float alpha, float duration) {
    return Make<float>(
        group, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); }, alpha, duration);
}

Tween DOFillAmount(Image& image, float to, float duration) {
    return Make<float>(
        image, [](Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); }, to, duration);
}

// A sequence dies whole if a tween in it has this target, and it counts as one in the result.
int DOKill(const Object& target, bool complete) {
    return Tweens::KillByTarget(&target, complete);
}

}  // namespace engine
