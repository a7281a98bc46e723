#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>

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

struct RectLayoutBatch::Entry {
    bool rootKnown = false;
    const Canvas* root = nullptr;
    bool sizeKnown = false;
    Vec2 size;
    bool mapKnown = false;
    std::optional<Affine> map;
};

// Entries by value; a deque, so an entry stays put while its ancestors' entries are added.
struct RectLayoutBatch::Entries {
    std::uint64_t id = 0;
    std::deque<Entry> items;
};

namespace {

using Memo = RectLayoutBatch::Entries;

std::uint64_t g_nextBatch = 1;

RectLayoutBatch::Entry* EntryOf(Memo* memo, const Transform& t) {
    if (memo == nullptr)
        return nullptr;
    Transform::UiCache& cache = t.uiCache();
    if (cache.batch != memo->id) {
        cache.batch = memo->id;
        cache.batchSlot = static_cast<std::uint32_t>(memo->items.size());
        memo->items.emplace_back();
    }
    return &memo->items[cache.batchSlot];
}

const Canvas* RootCanvasOn(const Transform& t, Memo* memo = nullptr) {
    RectLayoutBatch::Entry* e = EntryOf(memo, t);
    if (e != nullptr && e->rootKnown)
        return e->root;
    const Canvas* found = nullptr;
    if (const Canvas* canvas = Canvas::On(t); canvas != nullptr && canvas->isRootCanvas())
        found = canvas;
    if (e != nullptr) {
        e->rootKnown = true;
        e->root = found;
    }
    return found;
}

Vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vec2 PivotOf(const Transform& t, Memo* memo = nullptr) {
    if (RootCanvasOn(t, memo) != nullptr)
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

Vec2 SizeOf(const Transform& t, Memo* memo) {
    RectLayoutBatch::Entry* e = EntryOf(memo, t);
    if (e != nullptr && e->sizeKnown)
        return e->size;
    Vec2 size;
    if (const Canvas* canvas = RootCanvasOn(t, memo)) {
        size = ScreenSize() / canvas->scaleFactor();
    } else if (const RectTransform* rt = AsRect(t); rt != nullptr) {
        const Vec2 parentSize = t.parent() != nullptr ? SizeOf(*t.parent(), memo) : Vec2{};
        size = Mul2(parentSize, rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
    }
    if (e != nullptr) {
        e->sizeKnown = true;
        e->size = size;
    }
    return size;
}

Affine LocalToParent(const Transform& t, Memo* memo = nullptr) {
    Vec2 offset = t.localPosition().xy();
    const Transform* parent = t.parent();
    if (const RectTransform* rt = AsRect(t); rt != nullptr) {
        Vec2 parentSize = parent != nullptr ? SizeOf(*parent, memo) : Vec2{};
        Vec2 parentMin = -Mul2(parent != nullptr ? PivotOf(*parent, memo) : Vec2{}, parentSize);
        Vec2 anchorRef =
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

// The map from the rectangle's space to screen pixels, when it is under a root canvas.
std::optional<Affine> ToScreen(const Transform& t, Memo* memo = nullptr) {
    RectLayoutBatch::Entry* e = EntryOf(memo, t);
    if (e != nullptr && e->mapKnown)
        return e->map;
    std::optional<Affine> map;
    if (const Canvas* canvas = RootCanvasOn(t, memo)) {
        const float f = canvas->scaleFactor();
        const Vec2 centre = ScreenSize() * 0.5f;
        map = Affine{f, 0.f, 0.f, f, centre.x, centre.y};
    } else if (const Transform* parent = t.parent(); parent != nullptr) {
        if (auto up = ToScreen(*parent, memo))
            map = up->Then(LocalToParent(t, memo));
    }
    if (e != nullptr) {
        e->mapKnown = true;
        e->map = map;
    }
    return map;
}

Rect LocalRectOf(const Transform& t, Memo* memo) {
    const Vec2 size = SizeOf(t, memo);
    const Vec2 min = -Mul2(PivotOf(t, memo), size);
    return {min.x, min.y, size.x, size.y};
}

bool Contains(const Transform& t, Vec2 screen, Memo* memo) {
    auto m = ToScreen(t, memo);
    if (!m)
        return false;
    auto inverse = m->Inverse();
    if (!inverse)
        return false;
    const Vec2 local = inverse->Apply(screen);
    const Rect r = LocalRectOf(t, memo);
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() &&
           local.y <= r.yMax() && r.width > 0.f && r.height > 0.f;
}

}  // namespace

Vec2 RectLayout::Size(const Transform& t) {
    return SizeOf(t, nullptr);
}

Rect RectLayout::LocalRect(const Transform& t) {
    return LocalRectOf(t, nullptr);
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
    return Contains(t, screen, entries_.get());
}

bool RectLayout::ContainsScreenPoint(const Transform& t, Vec2 screen) {
    return Contains(t, screen, nullptr);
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
