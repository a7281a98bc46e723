#pragma once
// Skeleton: one posable instance of skeleton data: bones with local values, slots with their
// attachments, the current skin and the tint.
//
// Space: bone positions are in the skeleton's own space (the space of the object that shows
// it), x right, y up, rotations in degrees counter-clockwise. UpdateWorldTransform computes each
// bone's placement in skeleton space from its parents.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Bone {
  public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone* parent() const { return parent_; }

    // Local values, relative to the parent bone.
    float x() const { return x_; }
    float y() const { return y_; }
    Vec2 localPosition() const { return {x_, y_}; }
    void SetX(float x) { x_ = x; }
    void SetY(float y) { y_ = y; }
    void SetLocalPosition(Vec2 p) { x_ = p.x, y_ = p.y; }
    float rotation() const { return rotation_; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void SetScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    void SetToSetupPose();

    // Skeleton space, as of the last UpdateWorldTransform.
    Vec2 worldPosition() const { return {worldX_, worldY_}; }
    float worldRotation() const;  // degrees of the bone's x axis
    Vec2 LocalToWorld(Vec2 local) const;
    // The inverse; a bone scaled to nothing maps every point to its own origin.
    Vec2 WorldToLocal(Vec2 world) const;

  private:
    friend class Skeleton;
    void UpdateWorldTransform();

    const BoneData* data_;
    Bone* parent_;
    float x_ = 0.f, y_ = 0.f, rotation_ = 0.f, scaleX_ = 1.f, scaleY_ = 1.f;
    Color color_;
    // Skeleton-space matrix [a b; c d] and origin.
    float a_ = 1.f, b_ = 0.f, c_ = 0.f, d_ = 1.f, worldX_ = 0.f, worldY_ = 0.f;
};

class Skeleton;

class Slot {
  public:
    Slot(const SlotData& data, Bone& bone, const Skeleton& skeleton);

    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone& bone() const { return *bone_; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The attachment shown, by name (empty: none).
    const std::string& attachmentName() const { return attachmentName_; }
    void SetAttachmentName(std::string name) { attachmentName_ = std::move(name); }
    // That attachment as the skeleton's skin (or the default skin) defines it; nullptr when no
    // attachment is shown or no skin defines it. Valid until the skin changes.
    const SkinEntry* attachment() const;

    void SetToSetupPose();

  private:
    const SlotData* data_;
    Bone* bone_;
    const Skeleton* skeleton_;
    Color color_;
    std::string attachmentName_;
};

class Skeleton {
  public:
    // Starts in the setup pose with no skin set (attachments resolve through the default skin).
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // The skin attachments resolve through first (then the default skin); none by default.
    const std::shared_ptr<const Skin>& skin() const { return skin_; }
    // Sets the skin; slots keep their attachment names (SetSlotsToSetupPose resets them).
    // A skin changed after it was set is seen at once.
    void SetSkin(std::shared_ptr<const Skin> skin);
    // Sets the data's skin of that name; throws SkeletonError when the data has none such.
    void SetSkin(std::string_view name);
    // The attachment of a slot and name through the skin, then the default skin.
    const SkinEntry* GetAttachment(int slotIndex, std::string_view name) const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // Tint of the whole skeleton (multiplies the slots' colours when drawn).
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::shared_ptr<const Skin> skin_;
    Color color_ = Color::white();
};

}  // namespace engine
