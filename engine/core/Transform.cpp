/*
 * Computes world values on demand by walking parent links, and moves objects between the child and
 * root lists that own them. Nothing world-space is stored, so a changed parent shows in its
 * descendants at the next read. World setters convert into the parent's space, write the local
 * field and then call Moved(). Reparenting shifts the owning shared pointer from one list to
 * another, then raises the version counters that caches compare against. The rectangle offsets at
 * the end are derived from anchored position, size and pivot.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Both counters start at 1 while a fresh UiCache holds version 0, so a cache that was never filled
// does not pass for a current one.
std::uint64_t g_hierarchyVersion = 1;
std::uint64_t g_layoutVersion = 1;
}  // namespace

Transform::Transform() = default;
Transform::Transform(bool rect) : rect_(rect) {}
Transform::~Transform() = default;

std::uint64_t Transform::hierarchyVersion() {
    return g_hierarchyVersion;
}

// Raises both counters, because a rectangle depends on its parents: any hierarchy change also
// outdates the layout.
void Transform::NoteHierarchyChanged() {
    ++g_hierarchyVersion;
    ++g_layoutVersion;
}

std::uint64_t Transform::layoutVersion() {
    return g_layoutVersion;
}

void Transform::NoteLayoutChanged() {
    ++g_layoutVersion;
}

// Applies scale, then rotation, then translation at each level, from this transform up to the
// root. With no rotation, position 10 and scale 2, local x 3 becomes 3 * 2 + 10 = 16.
Vec3 Transform::TransformPoint(Vec3 p) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        p = t->localRotation_ * Vec3::Scale(t->localScale_, p) + t->localPosition_;
    }
    return p;
}

Vec3 Transform::TransformVector(Vec3 v) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        v = t->localRotation_ * Vec3::Scale(t->localScale_, v);
    }
    return v;
}

namespace {
// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by zero scale comes back
// as 0.
float SafeDiv(float a, float b) {
    return b == 0.f ? 0.f : a / b;
}
Vec3 SafeDiv(Vec3 a, Vec3 b) {
    return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)};
}
}  // namespace

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undo the chain from the root down to this transform.
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        chain.push_back(t);
    Vec3 p = world;
    // The forward walk ends at the root, so the undoing starts there. Each level reverses its
    // steps in opposite order: subtract the position, unrotate, divide by scale. Continuing the
    // example above, 16 gives (16 - 10) / 2 = 3.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        p = SafeDiv(Quaternion::Inverse(t->localRotation_) * (p - t->localPosition_),
                    t->localScale_);
    }
    return p;
}

Vec3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Ancestors multiply from the left, so the local rotation is applied first and the root's
    // last.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion world) {
    Quaternion q = world.normalized();
    if (parent_ != nullptr)
        q = Quaternion::Inverse(parent_->rotation()) * q;
    localRotation_ = q.normalized();
    Moved();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        s = Vec3::Scale(t->localScale_, s);
    return s;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other)
            return true;
    }
    return false;
}

// Refuses destroyed objects on either side and any move that would close a loop, which would make
// the parent walks endless. Otherwise it unlinks, relinks, restores world values if asked, and
// refreshes the lifecycle.
void Transform::SetParent(Transform* newParent, bool keepWorld) {
    GameObject& go = gameObject();
    if (go.destroyed())
        return;
    // An unchanged parent is a no-op. A null parent counts as unchanged only for an object that is
    // already a scene root; one in no scene goes on and is added to one.
    if (newParent == parent_ && (newParent != nullptr || go.scene_ != nullptr))
        return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: a transform cannot become a child of itself or of its descendants");
        return;
    }
    if (newParent != nullptr && newParent->gameObject().destroyed())
        return;

    // These walk the parent chain, so they must be read before the links change.
    Vec3 worldPos = position();
    Quaternion worldRot = rotation();
    Vec3 worldScale = lossyScale();
    Scene* oldScene = go.scene();

    // Take the strong reference out of the old owner.
    std::shared_ptr<GameObject> self;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == &go; });
        if (it != siblings.end()) {
            // The copy must come before the erase, which drops the list's reference and could
            // otherwise destroy the object in the middle of the move.
            self = *it;
            siblings.erase(it);
        }
        parent_ = nullptr;
    } else if (go.scene_ != nullptr) {
        self = go.scene_->RemoveRoot(&go);
    }
    // An object found in neither list still needs an owning pointer to hand to its new list.
    if (!self)
        self = std::static_pointer_cast<GameObject>(go.shared_from_this());

    if (newParent != nullptr) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        // A detached object stays in the scene it was in; the active scene serves only an object
        // that had none.
        Scene* target = oldScene != nullptr ? oldScene : &SceneManager::GetActiveScene();
        go.scene_ = nullptr;
        target->roots_.push_back(std::move(self));
        go.scene_ = target;
    }
    NoteHierarchyChanged();

    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The new local scale is the old world scale divided by the new parent's: world 6 under a
        // parent of 2 gives 3. Under a zero parent scale it becomes 0, so the world scale cannot
        // be kept there.
        Vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vec3::one();
        localScale_ = SafeDiv(worldScale, parentScale);
        Moved();
    }
    Lifecycle::Refresh(go);
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("Transform child out of bounds");
    }
    return children_[static_cast<std::size_t>(index)]->transform();
}

// Searches the parent's children, or the scene's roots for an object without a parent. An object
// in no list reports 0.
int Transform::GetSiblingIndex() const {
    const auto* list = parent_ != nullptr               ? &parent_->children_
                       : gameObject().scene_ != nullptr ? &gameObject().scene_->roots_
                                                        : nullptr;
    if (list == nullptr)
        return 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == &gameObject())
            return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = parent_ != nullptr               ? &parent_->children_
                 : gameObject().scene_ != nullptr ? &gameObject().scene_->roots_
                                                  : nullptr;
    if (list == nullptr)
        return;
    int current = GetSiblingIndex();
    // This copy keeps the object alive between the erase and the insert.
    auto self = (*list)[static_cast<std::size_t>(current)];
    list->erase(list->begin() + current);
    // Clamped after the erase, so the largest index means the end. Moving A to 2 in [A, B, C]
    // leaves [B, C], then gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
    // Any index beyond the list is clamped to its end.
    SetSiblingIndex(1 << 30);
}

// Consumes one name per turn and takes the first child that matches and is not destroyed, without
// backtracking to a later child of the same name. An empty path gives none.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : t->children_) {
            if (!c->destroyed() && c->name() == part) {
                next = &c->transform();
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // Works on a copy, since SetParent erases each child from children_ during the loop.
    auto kids = children_;
    for (auto& k : kids)
        k->transform().SetParent(nullptr, true);
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ +
           Vec2{sizeDelta_.x * (1.f - pivot_.x), sizeDelta_.y * (1.f - pivot_.y)};
}
// Keeps the opposite corner fixed by changing both size and anchored position. With position 10,
// size 100 and pivot 0.5 the corners are -40 and 60; setting the minimum to -20 gives size 80 and
// position 20, and the maximum stays 60.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    NoteLayoutChanged();
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    NoteLayoutChanged();
}

}  // namespace engine
