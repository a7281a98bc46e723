#pragma once
// Transform: position, rotation and scale, local and world, and the hierarchy. A transform owns
// its children's game objects; a scene owns its roots.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
  public:
    Transform();
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Moved();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // World scale, approximate under rotated non-uniform parents.
    Vec3 lossyScale() const;

    // Local point/direction to world and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    Vec3 TransformVector(Vec3 local) const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves this object under `parent` (none: to the root of its scene). With keepWorld the world
    // position, rotation and scale stay; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& other) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for a bad index.
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name, or a path "a/b/c" of names; none when missing.
    Transform* Find(std::string_view nameOrPath) const;
    void DetachChildren();

    const std::vector<std::shared_ptr<GameObject>>& childObjects() const { return children_; }

    // Whether this is a RectTransform, known without a cast.
    bool isRect() const { return rect_; }

    // Changes whenever an object anywhere changes parent or gains or loses a component: a cache
    // of what sits on and above a transform holds while this stays the same.
    static std::uint64_t hierarchyVersion();
    static void NoteHierarchyChanged();

    // Changes whenever a UI rectangle may have moved or changed size: with every change of
    // hierarchyVersion(), and whenever a RectTransform's anchors, pivot, anchored position,
    // size, local position, rotation or scale is set, the screen changes size or a canvas
    // scaler's settings change. A rectangle worked out while it stays the same is still right.
    // (Plain transforms do not change it: moving a sprite leaves the UI layout alone.)
    static std::uint64_t layoutVersion();
    static void NoteLayoutChanged();

    // Scratch the UI layer keeps on each transform (engine/ui fills and reads it): the canvas on
    // this object and the nearest one on or above it, valid while `version` equals
    // hierarchyVersion(); the UI roles of the object's components, valid while `kindsVersion`
    // does; and this transform's place in the layout batch `batch`.
    struct UiCache {
        std::uint64_t version = 0;
        Component* ownCanvas = nullptr;
        Component* nearestCanvas = nullptr;
        std::uint64_t kindsVersion = 0;
        std::uint32_t kinds = 0;
        std::uint32_t batchSlot = 0;
        std::uint64_t batch = 0;
    };
    UiCache& uiCache() const { return uiCache_; }

  protected:
    explicit Transform(bool rect);
    void Moved() {
        if (rect_)
            NoteLayoutChanged();
    }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;
    bool rect_ = false;
    mutable UiCache uiCache_;
    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1.f, 1.f, 1.f};
    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
};

// Rectangle of UI layout: anchors, pivot and offsets relative to the parent rectangle.
class RectTransform : public Transform {
  public:
    RectTransform() : Transform(true) {}

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) {
        anchorMin_ = v;
        NoteLayoutChanged();
    }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) {
        anchorMax_ = v;
        NoteLayoutChanged();
    }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v) {
        pivot_ = v;
        NoteLayoutChanged();
    }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) {
        anchoredPosition_ = v;
        NoteLayoutChanged();
    }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) {
        sizeDelta_ = v;
        NoteLayoutChanged();
    }
    // Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.f, 100.f};
};

// The transform as a RectTransform, or none when it is a plain one.
inline const RectTransform* AsRect(const Transform& t) {
    return t.isRect() ? static_cast<const RectTransform*>(&t) : nullptr;
}
inline RectTransform* AsRect(Transform& t) {
    return t.isRect() ? static_cast<RectTransform*>(&t) : nullptr;
}

}  // namespace engine
