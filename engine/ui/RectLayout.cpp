#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayoutBatch.h"

namespace engine {

namespace {

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Then(const Affine& inner) const {  // this * inner
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    std::optional<Affine> Inverse() const {
        const float det = a * d - b * c;
        if (!(std::abs(det) > 1e-12f) || !std::isfinite(det))
            return std::nullopt;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace

// What a batch knows of one transform: its size and pivot in its own space, and the map from that
// space to screen pixels when it is under a root canvas.
struct RectLayoutBatch::Entry {
    Vec2 size;
    Vec2 pivot;
    bool mapped = false;
    Affine map;
};

// Entries by value, found through the slot each transform notes for the batch it was last asked
// about; an entry is looked up by its index again after its ancestors' entries are added.
struct RectLayoutBatch::Entries {
    std::uint64_t id = 0;
    std::vector<Entry> items;
};

namespace {

std::uint64_t g_nextBatch = 1;

const Canvas* RootCanvasOn(const Transform& t) {
    const Canvas* canvas = Canvas::On(t);
    return canvas != nullptr && canvas->isRootCanvas() ? canvas : nullptr;
}

Vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vec2 PivotOf(const Transform& t) {
    if (RootCanvasOn(t) != nullptr)
        return {0.5f, 0.5f};
    const RectTransform* rt = AsRect(t);
    return rt != nullptr ? rt->pivot() : Vec2{};
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vec2 Mul2(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The size of a rectangle that is no root canvas, given its parent's size.
Vec2 SizeIn(const Transform& t, Vec2 parentSize) {
    const RectTransform* rt = AsRect(t);
    if (rt == nullptr)
        return {};
    return Mul2(parentSize, rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
}

Vec2 SizeOf(const Transform& t) {
    if (const Canvas* canvas = RootCanvasOn(t))
        return ScreenSize() / canvas->scaleFactor();
    return SizeIn(t, t.parent() != nullptr ? SizeOf(*t.parent()) : Vec2{});
}

// The map from t's space to its parent's, given the parent's size and pivot (zero without one).
Affine LocalToParentIn(const Transform& t, Vec2 parentSize, Vec2 parentPivot) {
    Vec2 offset = t.localPosition().xy();
    if (const RectTransform* rt = AsRect(t); rt != nullptr) {
        const Vec2 parentMin = -Mul2(parentPivot, parentSize);
        const Vec2 anchorRef =
            parentMin + Mul2(parentSize, Lerp2(rt->anchorMin(), rt->anchorMax(), rt->pivot()));
        offset += anchorRef + rt->anchoredPosition();
    }
    const Quaternion q = t.localRotation();
    const Vec3 s = t.localScale();
    if (q.x == 0.f && q.y == 0.f && q.z == 0.f)  // not turned: the common case
        return {s.x, 0.f, 0.f, s.y, offset.x, offset.y};
    const Vec3 ex = q * Vec3{1.f, 0.f, 0.f};
    const Vec3 ey = q * Vec3{0.f, 1.f, 0.f};
    return {ex.x * s.x, ex.y * s.x, ey.x * s.y, ey.y * s.y, offset.x, offset.y};
}

Affine LocalToParent(const Transform& t) {
    const Transform* parent = t.parent();
    if (parent == nullptr)
        return LocalToParentIn(t, {}, {});
    return LocalToParentIn(t, SizeOf(*parent), PivotOf(*parent));
}

Affine RootCanvasMap(const Canvas& canvas) {
    const float f = canvas.scaleFactor();
    const Vec2 centre = ScreenSize() * 0.5f;
    return Affine{f, 0.f, 0.f, f, centre.x, centre.y};
}

// The map from the rectangle's space to screen pixels, when it is under a root canvas.
std::optional<Affine> ToScreen(const Transform& t) {
    if (const Canvas* canvas = RootCanvasOn(t))
        return RootCanvasMap(*canvas);
    const Transform* parent = t.parent();
    if (parent == nullptr)
        return std::nullopt;
    auto up = ToScreen(*parent);
    if (!up)
        return std::nullopt;
    return up->Then(LocalToParent(t));
}

Rect LocalRectOf(const Transform& t) {
    const Vec2 size = SizeOf(t);
    const Vec2 min = -Mul2(PivotOf(t), size);
    return {min.x, min.y, size.x, size.y};
}

bool Inside(const Affine& map, Vec2 size, Vec2 pivot, Vec2 screen) {
    auto inverse = map.Inverse();
    if (!inverse)
        return false;
    const Vec2 local = inverse->Apply(screen);
    const Vec2 min = -Mul2(pivot, size);
    return local.x >= min.x && local.x <= min.x + size.x && local.y >= min.y &&
           local.y <= min.y + size.y && size.x > 0.f && size.y > 0.f;
}

bool Contains(const Transform& t, Vec2 screen) {
    auto m = ToScreen(t);
    if (!m)
        return false;
    const Rect r = LocalRectOf(t);
    return Inside(*m, {r.width, r.height}, PivotOf(t), screen);
}

// t's entry in the batch, worked out (with its ancestors') the first time it is asked for.
std::uint32_t Fill(RectLayoutBatch::Entries& batch, const Transform& t) {
    Transform::UiCache& cache = t.uiCache();
    if (cache.batch == batch.id)
        return cache.batchSlot;
    RectLayoutBatch::Entry e;
    if (const Canvas* canvas = RootCanvasOn(t)) {
        e.size = ScreenSize() / canvas->scaleFactor();
        e.pivot = {0.5f, 0.5f};
        e.mapped = true;
        e.map = RootCanvasMap(*canvas);
    } else {
        const Transform* parent = t.parent();
        const RectLayoutBatch::Entry up =
            parent != nullptr ? batch.items[Fill(batch, *parent)] : RectLayoutBatch::Entry{};
        e.size = SizeIn(t, up.size);
        const RectTransform* rt = AsRect(t);
        e.pivot = rt != nullptr ? rt->pivot() : Vec2{};
        if (up.mapped) {
            e.mapped = true;
            e.map = up.map.Then(LocalToParentIn(t, up.size, up.pivot));
        }
    }
    cache.batch = batch.id;
    cache.batchSlot = static_cast<std::uint32_t>(batch.items.size());
    batch.items.push_back(e);
    return cache.batchSlot;
}

}  // namespace

Vec2 RectLayout::Size(const Transform& t) {
    return SizeOf(t);
}

Rect RectLayout::LocalRect(const Transform& t) {
    return LocalRectOf(t);
}

Rect RectLayout::RectInParent(const Transform& t) {
    const Rect local = LocalRect(t);
    if (t.parent() == nullptr)
        return local;
    const Affine m = LocalToParent(t);
    const Vec2 corners[4] = {m.Apply({local.xMin(), local.yMin()}),
                             m.Apply({local.xMax(), local.yMin()}),
                             m.Apply({local.xMin(), local.yMax()}),
                             m.Apply({local.xMax(), local.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> RectLayout::ScreenToLocal(const Transform& t, Vec2 screen) {
    auto m = ToScreen(t);
    if (!m)
        return std::nullopt;
    auto inverse = m->Inverse();
    if (!inverse)
        return std::nullopt;
    return inverse->Apply(screen);
}

std::optional<Vec2> RectLayout::LocalToScreen(const Transform& t, Vec2 local) {
    auto m = ToScreen(t);
    if (!m)
        return std::nullopt;
    return m->Apply(local);
}

RectLayoutBatch::RectLayoutBatch() : entries_(std::make_unique<Entries>()) {
    entries_->id = g_nextBatch++;
}
RectLayoutBatch::~RectLayoutBatch() = default;

bool RectLayoutBatch::ContainsScreenPoint(const Transform& t, Vec2 screen) {
    const Entry& e = entries_->items[Fill(*entries_, t)];
    return e.mapped && Inside(e.map, e.size, e.pivot, screen);
}

bool RectLayout::ContainsScreenPoint(const Transform& t, Vec2 screen) {
    return Contains(t, screen);
}

std::optional<Rect> RectLayout::ScreenBounds(const Transform& t) {
    auto m = ToScreen(t);
    if (!m)
        return std::nullopt;
    const Rect r = LocalRect(t);
    const Vec2 corners[4] = {m->Apply({r.xMin(), r.yMin()}), m->Apply({r.xMax(), r.yMin()}),
                             m->Apply({r.xMin(), r.yMax()}), m->Apply({r.xMax(), r.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
