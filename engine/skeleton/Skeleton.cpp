/*
 * Holds a posable instance of shared skeleton data: bones with local and world transforms, and
 * slots that name their attachments. Posing changes only local values; the world values follow
 * when UpdateWorldTransform runs, so call it after a pose change and before reading world
 * positions.
 */
#include "engine/skeleton/Skeleton.h"

#include <fmt/format.h>
#include <cmath>

namespace engine {

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) {
    SetToSetupPose();
}

void Bone::SetToSetupPose() {
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
    color_ = data_->color;
}

void Bone::UpdateWorldTransform() {
    const float r = rotation_ * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Rotation times scale, with (la, lc) as the x axis and (lb, ld) as the y axis. Rotation 90
    // with scaleX 2 gives an x axis of about (0, 2).
    const float la = cs * scaleX_, lb = -sn * scaleY_, lc = sn * scaleX_, ld = cs * scaleY_;
    if (parent_ == nullptr) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld;
        worldX_ = x_, worldY_ = y_;
        return;
    }
    const Bone& p = *parent_;
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
    // The parent's matrix carries the local offset: under a parent at (10, 0) turned by 90
    // degrees, a child at (5, 0) lands at (10, 5).
    worldX_ = p.a_ * x_ + p.b_ * y_ + p.worldX_;
    worldY_ = p.c_ * x_ + p.d_ * y_ + p.worldY_;
}

// The direction of the world x axis, from -180 to 180, so a root bone rotated by 270 reports -90.
float Bone::worldRotation() const {
    return std::atan2(c_, a_) * kRad2Deg;
}

Vec2 Bone::LocalToWorld(Vec2 p) const {
    return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_};
}

Vec2 Bone::WorldToLocal(Vec2 w) const {
    const float det = a_ * d_ - b_ * c_;
    // A bone scaled to nearly nothing has no inverse; a default point is returned instead of
    // dividing by almost 0.
    if (std::abs(det) < 1e-12f)
        return {};
    const float x = w.x - worldX_, y = w.y - worldY_;
    return {(d_ * x - b_ * y) / det, (a_ * y - c_ * x) / det};
}

Slot::Slot(const SlotData& data, Bone& bone, const Skeleton& skeleton)
    : data_(&data), bone_(&bone), skeleton_(&skeleton) {
    SetToSetupPose();
}

const SkinEntry* Slot::attachment() const {
    if (attachmentName_.empty())
        return nullptr;
    // Looked up by name on each call, so a skin change takes effect without touching the slot.
    return skeleton_->GetAttachment(data_->index, attachmentName_);
}

void Slot::SetToSetupPose() {
    color_ = data_->color;
    attachmentName_ = data_->attachment;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_)
        throw SkeletonError("Skeleton: no skeleton data");
    // Bones and slots point at each other: reserve so that nothing moves.
    bones_.reserve(data_->bones().size());
    for (const BoneData& b : data_->bones()) {
        // A negative index marks a root. A parent must already be in the list, so its index has to
        // be lower than the child's.
        Bone* parent = b.parent >= 0 ? &bones_[static_cast<std::size_t>(b.parent)] : nullptr;
        bones_.emplace_back(b, parent);
    }
    slots_.reserve(data_->slots().size());
    for (const SlotData& s : data_->slots())
        slots_.emplace_back(s, bones_[static_cast<std::size_t>(s.bone)], *this);
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : bones_) {
        if (b.name() == name)
            return &b;
    }
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& s : slots_) {
        if (s.name() == name)
            return &s;
    }
    return nullptr;
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> skin) {
    skin_ = std::move(skin);
}

void Skeleton::SetSkin(std::string_view name) {
    auto skin = data_->FindSkin(name);
    // Throws before the assignment, so an unknown name keeps the current skin.
    if (!skin)
        throw SkeletonError(fmt::format("Skin not found: {}", name));
    skin_ = std::move(skin);
}

// The chosen skin wins; a name it lacks for this slot falls back to the default skin, so a skin
// need only hold what differs. Gives nullptr when neither has it.
const SkinEntry* Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (skin_) {
        if (const SkinEntry* e = skin_->GetAttachment(slotIndex, name))
            return e;
    }
    if (const auto& d = data_->defaultSkin())
        return d->GetAttachment(slotIndex, name);
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_)
        b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_)
        s.SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before their children in the data.
    for (Bone& b : bones_)
        b.UpdateWorldTransform();
}

}  // namespace engine
