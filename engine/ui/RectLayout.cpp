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

const Canvas* RootCanvasOn(const Transform& t) {
    const Canvas* canvas = Canvas::On(t);
    return canvas != nullptr && canvas->isRootCanvas() ? canvas : nullptr;
}

// The same, reading the canvas kept on the transform directly while it holds for `version` (the
// hierarchy version a batch was made in).
const Canvas* RootCanvasOn(const Transform& t, std::uint64_t version) {
    const Transform::UiCache& cache = t.uiCache();
    const Canvas* canvas =
        cache.version == version ? static_cast<const Canvas*>(cache.ownCanvas) : Canvas::On(t);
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

// Where t's pivot sits in its parent's space, given the parent's size and pivot (zero without one).
Vec2 OffsetIn(const Transform& t, Vec2 parentSize, Vec2 parentPivot) {
    Vec2 offset = t.localPosition().xy();
    if (const RectTransform* rt = AsRect(t); rt != nullptr) {
        const Vec2 parentMin = -Mul2(parentPivot, parentSize);
        const Vec2 anchorRef =
            parentMin + Mul2(parentSize, Lerp2(rt->anchorMin(), rt->anchorMax(), rt->pivot()));
        offset += anchorRef + rt->anchoredPosition();
    }
    return offset;
}

// The map from t's space to its parent's, given the parent's size and pivot (zero without one).
Affine LocalToParentIn(const Transform& t, Vec2 parentSize, Vec2 parentPivot) {
    const Vec2 offset = OffsetIn(t, parentSize, parentPivot);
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

// A point of the parent's space in t's own space (the parent's size and pivot given); none when t
// squashes its space to nothing. The containment tests carry the screen point down the chain of
// rectangles this way, one step a level, instead of inverting the whole chain's map.
std::optional<Vec2> ParentToLocalIn(const Transform& t, Vec2 parentSize, Vec2 parentPivot,
                                    Vec2 point) {
    const Vec2 d = point - OffsetIn(t, parentSize, parentPivot);
    const Quaternion q = t.localRotation();
    const Vec3 s = t.localScale();
    if (q.x == 0.f && q.y == 0.f && q.z == 0.f) {  // not turned: the common case
        if (s.x == 1.f && s.y == 1.f)              // nor scaled
            return d;
        const float det = s.x * s.y;
        if (!(std::abs(det) > 1e-12f) || !std::isfinite(det))
            return std::nullopt;
        return Vec2{d.x / s.x, d.y / s.y};
    }
    const Vec3 ex = q * Vec3{1.f, 0.f, 0.f};
    const Vec3 ey = q * Vec3{0.f, 1.f, 0.f};
    const float a = ex.x * s.x, b = ex.y * s.x, c = ey.x * s.y, e = ey.y * s.y;
    const float det = a * e - b * c;
    if (!(std::abs(det) > 1e-12f) || !std::isfinite(det))
        return std::nullopt;
    return Vec2{(e * d.x - c * d.y) / det, (a * d.y - b * d.x) / det};
}

}  // namespace

// What a containment test knows of one transform for one screen point: its size and pivot in its
// own space and, when it is under a root canvas, the point in that space.
struct RectLayoutBatch::Entry {
    Vec2 size;
    Vec2 pivot;
    Vec2 point;
    bool mapped = false;
};

// Entries by value, found through the slot each transform notes for the batch it was last asked
// about; an entry is looked up by its index again after its ancestors' entries are added. Spare
// storage is kept for the next batch, so a raycast allocates nothing once the screen was seen.
struct RectLayoutBatch::Entries {
    std::uint64_t id = 0;
    std::uint64_t version = 0;  // the hierarchy's, when the batch was made
    Vec2 screen;
    std::vector<Entry> items;
};

namespace {

std::uint64_t g_nextBatch = 1;

std::vector<std::unique_ptr<RectLayoutBatch::Entries>>& SpareEntries() {
    static std::vector<std::unique_ptr<RectLayoutBatch::Entries>> spare;
    return spare;
}

using Entry = RectLayoutBatch::Entry;

// t's entry from its parent's (none for a root canvas or a transform without a parent).
Entry EntryOf(const Transform& t, const Entry* up, Vec2 screen, const Canvas* rootCanvas) {
    Entry e;
    if (rootCanvas != nullptr) {
        const float f = rootCanvas->scaleFactor();
        e.size = ScreenSize() / f;
        e.pivot = {0.5f, 0.5f};
        e.point = (screen - ScreenSize() * 0.5f) / f;
        e.mapped = true;
        return e;
    }
    e.size = SizeIn(t, up != nullptr ? up->size : Vec2{});
    const RectTransform* rt = AsRect(t);
    e.pivot = rt != nullptr ? rt->pivot() : Vec2{};
    if (up != nullptr && up->mapped) {
        if (auto p = ParentToLocalIn(t, up->size, up->pivot, up->point)) {
            e.mapped = true;
            e.point = *p;
        }
    }
    return e;
}

Entry EntryAlone(const Transform& t, Vec2 screen) {
    const Canvas* root = RootCanvasOn(t);
    if (root != nullptr || t.parent() == nullptr)
        return EntryOf(t, nullptr, screen, root);
    const Entry up = EntryAlone(*t.parent(), screen);
    return EntryOf(t, &up, screen, nullptr);
}

bool Holds(const Entry& e) {
    const Vec2 min = -Mul2(e.pivot, e.size);
    return e.mapped && e.point.x >= min.x && e.point.x <= min.x + e.size.x && e.point.y >= min.y &&
           e.point.y <= min.y + e.size.y && e.size.x > 0.f && e.size.y > 0.f;
}

// t's entry in the batch, worked out (with its ancestors') the first time it is asked for.
std::uint32_t Fill(RectLayoutBatch::Entries& batch, const Transform& t) {
    Transform::UiCache& cache = t.uiCache();
    if (cache.batch == batch.id)
        return cache.batchSlot;
    Entry e;
    const Transform* parent = t.parent();
    const Canvas* root = RootCanvasOn(t, batch.version);
    if (parent == nullptr || root != nullptr) {
        e = EntryOf(t, nullptr, batch.screen, root);
    } else {
        const Entry up = batch.items[Fill(batch, *parent)];
        e = EntryOf(t, &up, batch.screen, nullptr);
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

RectLayoutBatch::RectLayoutBatch(Vec2 screen) {
    auto& spare = SpareEntries();
    if (spare.empty()) {
        entries_ = std::make_unique<Entries>();
    } else {
        entries_ = std::move(spare.back());
        spare.pop_back();
    }
    entries_->id = g_nextBatch++;
    entries_->version = Transform::hierarchyVersion();
    entries_->screen = screen;
    entries_->items.clear();
}

RectLayoutBatch::~RectLayoutBatch() {
    SpareEntries().push_back(std::move(entries_));
}

bool RectLayoutBatch::ContainsScreenPoint(const Transform& t) {
    Entries& batch = *entries_;
    if (t.uiCache().batch == batch.id)
        return Holds(batch.items[t.uiCache().batchSlot]);
    // Asked of the graphics, mostly leaves: their own entry is worked out but not kept (a parent
    // asked later gets one then), only their ancestors' are.
    const Transform* parent = t.parent();
    const Canvas* root = RootCanvasOn(t, batch.version);
    if (parent == nullptr || root != nullptr)
        return Holds(EntryOf(t, nullptr, batch.screen, root));
    const std::uint32_t up = Fill(batch, *parent);
    return Holds(EntryOf(t, &batch.items[up], batch.screen, nullptr));
}

bool RectLayout::ContainsScreenPoint(const Transform& t, Vec2 screen) {
    return Holds(EntryAlone(t, screen));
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
