/*
 * Holds the shared skeleton description, samples its animations and registers the loader that
 * makes it an asset. The Add methods append to lists and set each bone's and slot's index to its
 * position, which the Find methods and Animation::Apply rely on. Apply finds the key pair around a
 * time, interpolates between the two, combines the result with the setup pose and blends it into
 * the bone's current local values. World placement is not touched, so the skeleton's
 * UpdateWorldTransform has to follow.
 */
#include "engine/skeleton/SkeletonData.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/content/AssetKinds.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// The key pair around `time` and the share of the way from the first to the second.
template <typename Key>
std::pair<const Key*, float> Around(const std::vector<Key>& keys, float time) {
    // The list must not be empty, as front() and back() are read unchecked; Apply tests for that
    // first.
    if (time <= keys.front().time)
        return {&keys.front(), 0.f};
    if (time >= keys.back().time)
        return {&keys.back(), 0.f};
    // The last key at or before `time`; the one after it is later than `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    // The early returns leave `time` strictly between the first and last key times, so `next` is
    // neither begin() nor end() and both neighbours exist.
    const Key* a = &*(next - 1);
    const Key* b = &*next;
    // The second key is strictly later, so the divisor is above zero even when keys share a time.
    // Keys at 1 and 3 with time 1.5 give 0.25.
    return {a, (time - a->time) / (b->time - a->time)};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// The signed difference to - from brought into -180..180, for blending by the shorter way.
float AngleDelta(float from, float to) {
    // fmod keeps the sign and drops whole turns, so one correction is enough: from 350 to 10 gives
    // -340, then 20.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f)
        d -= 360.f;
    else if (d < -180.f)
        d += 360.f;
    return d;
}

}  // namespace

Animation::Animation(std::string name, float duration, std::vector<BoneTimeline> timelines)
    : name_(std::move(name)),
      duration_(std::isfinite(duration) && duration > 0.f ? duration : 0.f),
      timelines_(std::move(timelines)) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // The sort is stable, so keys sharing a time keep their given order and the value jumps from
    // the first to the last of them.
    for (BoneTimeline& tl : timelines_) {
        std::stable_sort(tl.translate.begin(), tl.translate.end(), byTime);
        std::stable_sort(tl.rotate.begin(), tl.rotate.end(), byTime);
        std::stable_sort(tl.scale.begin(), tl.scale.end(), byTime);
        std::stable_sort(tl.color.begin(), tl.color.end(), byTime);
    }
}

void Animation::Apply(Skeleton& skeleton, float time, float alpha) const {
    // The constructor keeps duration_ at 0 or more, so the clamp's bounds are in order.
    time = std::clamp(time, 0.f, duration_);
    alpha = std::clamp(alpha, 0.f, 1.f);
    auto& bones = skeleton.bones();
    for (const BoneTimeline& tl : timelines_) {
        if (tl.bone < 0 || static_cast<std::size_t>(tl.bone) >= bones.size())
            continue;
        Bone& bone = bones[static_cast<std::size_t>(tl.bone)];
        const BoneData& setup = bone.data();
        if (!tl.translate.empty()) {
            auto [k, t] = Around(tl.translate, time);
            // A share of 0 may come with the last key, which has no successor, so k + 1 is formed
            // only for a share above 0.
            const TranslateKey& n = t > 0.f ? *(k + 1) : *k;
            const float x = setup.x + Lerp(k->x, n.x, t);
            const float y = setup.y + Lerp(k->y, n.y, t);
            // Setup x 10 and a sampled offset of 2 give a target of 12; a bone now at 8 with alpha
            // 0.25 moves to 9.
            bone.SetLocalPosition({Lerp(bone.x(), x, alpha), Lerp(bone.y(), y, alpha)});
        }
        if (!tl.rotate.empty()) {
            auto [k, t] = Around(tl.rotate, time);
            const RotateKey& n = t > 0.f ? *(k + 1) : *k;
            // Key angles are interpolated as plain numbers, so keys of 0 and 720 make two full
            // turns.
            const float r = setup.rotation + Lerp(k->angle, n.angle, t);
            // Blending takes the shorter way: from 10 towards 350 at alpha 0.5 goes to 0, not 180.
            // Full alpha assigns the angle itself, since adding the delta could end whole turns
            // away from it.
            bone.SetRotation(
                alpha >= 1.f ? r : bone.rotation() + AngleDelta(bone.rotation(), r) * alpha);
        }
        if (!tl.scale.empty()) {
            auto [k, t] = Around(tl.scale, time);
            const ScaleKey& n = t > 0.f ? *(k + 1) : *k;
            // Scale keys multiply the setup scale, where translate and rotate keys add to the
            // setup values.
            const float sx = setup.scaleX * Lerp(k->x, n.x, t);
            const float sy = setup.scaleY * Lerp(k->y, n.y, t);
            bone.SetScale(Lerp(bone.scaleX(), sx, alpha), Lerp(bone.scaleY(), sy, alpha));
        }
        if (!tl.color.empty()) {
            auto [k, t] = Around(tl.color, time);
            const ColorKey& n = t > 0.f ? *(k + 1) : *k;
            // Colour keys replace the setup colour instead of modifying it.
            bone.SetColor(Lerp(bone.color(), Lerp(k->color, n.color, t), alpha));
        }
    }
}

const BoneData* SkeletonData::FindBone(std::string_view name) const {
    const int i = FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
    for (const BoneData& b : bones_) {
        if (b.name == name)
            return b.index;
    }
    return -1;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    const int i = FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
    for (const SlotData& s : slots_) {
        if (s.name == name)
            return s.index;
    }
    return -1;
}

std::shared_ptr<const Skin> SkeletonData::FindSkin(std::string_view name) const {
    for (const auto& s : skins_) {
        if (s->name() == name)
            return s;
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations_) {
        if (a.name() == name)
            return &a;
    }
    return nullptr;
}

void SkeletonData::AddBone(BoneData bone) {
    // An index set by the caller is overwritten. Requiring a parent below it rules out cycles.
    bone.index = static_cast<int>(bones_.size());
    if (bone.parent < -1 || bone.parent >= bone.index)
        throw SkeletonError(fmt::format("Bone {}: the parent must be an earlier bone", bone.name));
    bones_.push_back(std::move(bone));
}

void SkeletonData::AddSlot(SlotData slot) {
    slot.index = static_cast<int>(slots_.size());
    if (slot.bone < 0 || static_cast<std::size_t>(slot.bone) >= bones_.size())
        throw SkeletonError(fmt::format("Slot {}: no such bone", slot.name));
    slots_.push_back(std::move(slot));
}

void SkeletonData::AddSkin(std::shared_ptr<const Skin> skin) {
    if (!skin)
        return;
    // The first skin named "default" stays the default even if another follows. Its name is read
    // before the pointer is moved into the list.
    if (!defaultSkin_ && skin->name() == "default")
        defaultSkin_ = skin;
    skins_.push_back(std::move(skin));
}

void SkeletonData::AddAnimation(Animation animation) {
    animations_.push_back(std::move(animation));
}

}  // namespace engine

// The "skeleton" catalogue kind: a file of our JSON skeleton format, loaded as skeleton data.
namespace engine::content {
namespace {
std::shared_ptr<Asset> LoadSkeletonDataAsset(const LoadContext& context) {
    const std::string text = context.ReadText();
    try {
        return SkeletonData::FromJson(text, context.filePath());
    } catch (const SkeletonDataError& e) {
        // Parse errors are rethrown as the content system's own error type with the message
        // unchanged.
        throw ContentError(e.what());
    }
}
// Initialising this constant runs the registration during static initialisation; the value itself
// is not used.
const bool kRegistered = [] {
    RegisterAssetKind("skeleton", &LoadSkeletonDataAsset);
    return true;
}();
}  // namespace
}  // namespace engine::content
