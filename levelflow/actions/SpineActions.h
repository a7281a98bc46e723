#pragma once
// Skeletal-animation actions and helpers: play an animation, play one and wait for its end,
// freeze or resume, dress or undress a skeleton by mixing named skins into one combined skin,
// step through lists of animations or skins, and make a bone follow a target.
//
// An animation or skin name that the skeleton data lacks makes the runtime refuse the call
// (engine::SkeletonError) and the action fails. WaitSpineAnim ends quietly when its token is
// cancelled (the animation keeps playing); the others finish at once and never notice it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Skin.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

// Sets `animation` on `track` with `loop`; ends at once.
class PlaySpineAnim : public VisualAction {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string animation;
    std::int32_t track = 0;
    bool loop = false;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(PlaySpineAnim, "VisualFlow", VisualAction) {
        type.Field("skeletonAnimation", &PlaySpineAnim::skeletonAnimation)
            .Field("animation", &PlaySpineAnim::animation)
            .Field("track", &PlaySpineAnim::track)
            .Field("loop", &PlaySpineAnim::loop);
    }
};

// Sets the animation and, unless it loops, waits (one test per frame, in the task phase) until
// the track has no current entry or its current entry is complete, so another action that
// replaces or clears the track also ends the wait.
class WaitSpineAnim : public VisualAction {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string animation;
    std::int32_t track = 0;
    bool loop = false;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(WaitSpineAnim, "VisualFlow", VisualAction) {
        type.Field("skeletonAnimation", &WaitSpineAnim::skeletonAnimation)
            .Field("animation", &WaitSpineAnim::animation)
            .Field("track", &WaitSpineAnim::track)
            .Field("loop", &WaitSpineAnim::loop);
    }
};

// The skeleton's time scale becomes 0 for timeScale <= 0 (frozen) and 1 for anything above.
class SetTimeScale : public VisualAction {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::int32_t timeScale = 0;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(SetTimeScale, "VisualFlow", VisualAction) {
        type.Field("skeletonAnimation", &SetTimeScale::skeletonAnimation)
            .Field("timeScale", &SetTimeScale::timeScale);
    }
};

// Keeps one combined skin "Mix" for the life of the component and dresses the skeleton with it.
class SpineSkinMixer : public engine::Behaviour {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    const std::shared_ptr<engine::Skin>& mixedSkin() const { return mixedSkin_; }

    // Adds every entry of the named skin to the mix (same slot and name: replaced).
    void SetSlot(const std::string& skinName);
    // Removes the named skin's entries from the mix.
    void RemoveSkin(const std::string& skinName);

  private:
    const engine::Skin& FindSkin(const std::string& skinName) const;
    // Skin set to the mix, slots back to the setup pose, the animation state applied.
    void ShowMix();

    std::shared_ptr<engine::Skin> mixedSkin_ = std::make_shared<engine::Skin>("Mix");

    TB_REFLECT(SpineSkinMixer, "VisualFlow", engine::Behaviour) {
        type.Field("skeletonAnimation", &SpineSkinMixer::skeletonAnimation)
            .Method("SetSlot", &SpineSkinMixer::SetSlot)
            .Method("RemoveSkin", &SpineSkinMixer::RemoveSkin);
    }
};

class MixSkinAdditive : public VisualAction {
  public:
    engine::Ref<SpineSkinMixer> skinMixer;
    std::string skinName;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(MixSkinAdditive, "VisualFlow", VisualAction) {
        type.Field("skinMixer", &MixSkinAdditive::skinMixer)
            .Field("skinName", &MixSkinAdditive::skinName);
    }
};

class RemoveSkin : public VisualAction {
  public:
    engine::Ref<SpineSkinMixer> skinMixer;
    std::string skin;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(RemoveSkin, "VisualFlow", VisualAction) {
        type.Field("skinMixer", &RemoveSkin::skinMixer).Field("skin", &RemoveSkin::skin);
    }
};

// Each NextAnimation() plays the next name of `animations`; past the last one it only logs
// "Out of range: There are {0} animations but index is {1}".
class PlaySpineAnimIncrement : public engine::Behaviour {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::int32_t track = 0;
    bool loop = false;
    std::vector<std::string> animations;
    std::int32_t currentIndex = -1;

    void NextAnimation();

    TB_REFLECT(PlaySpineAnimIncrement, "VisualFlow", engine::Behaviour) {
        type.Field("skeletonAnimation", &PlaySpineAnimIncrement::skeletonAnimation)
            .Field("track", &PlaySpineAnimIncrement::track)
            .Field("loop", &PlaySpineAnimIncrement::loop)
            .Field("animations", &PlaySpineAnimIncrement::animations)
            .Method("NextAnimation", &PlaySpineAnimIncrement::NextAnimation);
    }
};

// Each NextSkin() mixes in the next name of `skins`; past the last one it only logs
// "Out of range: There are {0} skins but index is {1}".
class SpineMixSkinIncrement : public engine::Behaviour {
  public:
    engine::Ref<SpineSkinMixer> skinMixer;
    std::vector<std::string> skins;
    std::int32_t currentIndex = -1;

    void NextSkin();

    TB_REFLECT(SpineMixSkinIncrement, "VisualFlow", engine::Behaviour) {
        type.Field("skinMixer", &SpineMixSkinIncrement::skinMixer)
            .Field("skins", &SpineMixSkinIncrement::skins)
            .Method("NextSkin", &SpineMixSkinIncrement::NextSkin);
    }
};

// While enabled and active, puts the bone `ikBoneName` at `target`'s position (in the skeleton
// object's local space, x and y) in the skeleton's local update phase, after the animations and
// before world placement. A bone name the skeleton lacks is logged once, when the component
// starts, and the component then does nothing.
class IKSpine : public engine::Behaviour {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string ikBoneName;
    engine::Ref<engine::Transform> target;
    bool active = false;

    void SetIKActive(bool on) { active = on; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void UpdateLocal(engine::SkeletonAnimation& skeleton);
    void Unsubscribe();

    engine::Ref<engine::Transform> skeletonTrans_;
    std::string targetBone_;  // the bone's name once found; empty while none
    engine::Ref<engine::SkeletonAnimation> subscribedTo_;
    engine::Subscription updateLocalHandler_;

    TB_REFLECT(IKSpine, "VisualFlow", engine::Behaviour) {
        type.Field("skeletonAnimation", &IKSpine::skeletonAnimation)
            .Field("ikBoneName", &IKSpine::ikBoneName)
            .Field("target", &IKSpine::target)
            .Method("SetIKActive", &IKSpine::SetIKActive);
    }
};

}  // namespace VisualFlow

namespace Framework {

// Name-based queries on track 0 of a skeleton component.
struct SkeletonAnimationExtension {
    // Rebuilds the component's skeleton and state from its data.
    static void Reload(engine::SkeletonAnimation& component);
    static bool IsPlaying(const engine::SkeletonAnimation* component,
                          const std::string& animationName);
    static bool ChangeAnimation(engine::SkeletonAnimation& component, const std::string& name,
                                bool loop, bool restart);
    static bool EnsureSetAnimation(engine::SkeletonAnimation& component, const std::string& name,
                                   bool loop, bool restart);
    static std::vector<std::string> GetAnimationNamesContainString(
        const engine::SkeletonAnimation& component, const std::string& subStr);
    static std::optional<std::string> GetAnimationNameContainString(
        const engine::SkeletonAnimation& component, const std::string& subStr);
    static bool IsCurrentAnimationComplete(const engine::SkeletonAnimation& component);
    static std::string CurrentAnimationName(const engine::SkeletonAnimation& component);
};

}  // namespace Framework
