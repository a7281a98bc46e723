#pragma once
// Skeleton data: the shared, unchanging description of a skeleton (bones, slots, skins,
// animations), read from our JSON skeleton format (docs/skeleton.md). Skeletons and animation
// states made from it keep it alive through a shared_ptr. It is an asset: a catalogue entry of
// type "skeleton" loads its file as skeleton data, by address like any other asset.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Math.h"
#include "engine/content/Asset.h"
#include "engine/core/Object.h"
#include "engine/reflect/Describe.h"
#include "engine/skeleton/Skin.h"

namespace engine {

class Skeleton;

// Malformed skeleton data. The message names the source, the JSON path and what was expected.
class SkeletonDataError : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0.f, y = 0.f;
    float rotation = 0.f;  // degrees, counter-clockwise
    float scaleX = 1.f, scaleY = 1.f;
    Color color = Color::white();
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty: none
    Color color = Color::white();
};

struct TranslateKey {
    float time = 0.f;
    float x = 0.f, y = 0.f;  // offset from the bone's setup position
};
struct RotateKey {
    float time = 0.f;
    float angle = 0.f;  // degrees added to the bone's setup rotation
};
struct ScaleKey {
    float time = 0.f;
    float x = 1.f, y = 1.f;  // factors of the bone's setup scale
};
struct ColorKey {
    float time = 0.f;
    Color color;
};

// The keys of one bone in one animation, each list in time order. Between keys values are
// interpolated linearly; before the first key the first holds, after the last the last.
struct BoneTimeline {
    int bone = 0;
    std::vector<TranslateKey> translate;
    std::vector<RotateKey> rotate;
    std::vector<ScaleKey> scale;
    std::vector<ColorKey> color;
};

class Animation {
  public:
    // A duration below 0 (or not finite) is taken as 0; keys are put in time order.
    Animation(std::string name, float duration, std::vector<BoneTimeline> timelines);

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<BoneTimeline>& timelines() const { return timelines_; }

    // Poses the keyed bones of `skeleton` at `time` seconds (clamped to 0..duration), blending
    // from their current values by `alpha` (1: the animation's values exactly). Bones it has no
    // keys for are left alone.
    void Apply(Skeleton& skeleton, float time, float alpha = 1.f) const;

  private:
    std::string name_;
    float duration_;
    std::vector<BoneTimeline> timelines_;
};

class SkeletonData : public Asset {
  public:
    // Parses our JSON skeleton format; `sourceName` (a file or address) only labels errors.
    // Throws SkeletonDataError for anything malformed; never crashes on bad input.
    static std::shared_ptr<SkeletonData> FromJson(std::string_view text,
                                                  std::string_view sourceName);

    explicit SkeletonData(std::string name) { SetName(std::move(name)); }

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    // Skins in data order; the one named "default", when there is one, is the default skin.
    const std::vector<std::shared_ptr<const Skin>>& skins() const { return skins_; }
    const std::shared_ptr<const Skin>& defaultSkin() const { return defaultSkin_; }
    // Animations in data order.
    const std::vector<Animation>& animations() const { return animations_; }

    const BoneData* FindBone(std::string_view name) const;
    int FindBoneIndex(std::string_view name) const;  // -1 when none
    const SlotData* FindSlot(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;  // -1 when none
    std::shared_ptr<const Skin> FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;

    // Building (the reader and tests). Bones must be added parents first.
    void AddBone(BoneData bone);
    void AddSlot(SlotData slot);
    void AddSkin(std::shared_ptr<const Skin> skin);
    void AddAnimation(Animation animation);

  private:
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::shared_ptr<const Skin>> skins_;
    std::shared_ptr<const Skin> defaultSkin_;
    std::vector<Animation> animations_;

    TB_REFLECT(SkeletonData, "engine", Asset) {}
};

}  // namespace engine
