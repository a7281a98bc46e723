#pragma once
// SkeletonAnimation: the component that shows an animated skeleton on its object.
//
// Each Update (frame step 6) it advances its animation state by the frame's scaled delta time
// times its own time scale, applies the state to the skeleton (bones from the setup pose, then the
// tracks), raises updateLocal (bones hold their local values; listeners may change them), and
// then computes the bones' world placement. Drawing comes with the renderer.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonAnimation : public Behaviour {
  public:
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
    // Sets the data and builds the skeleton and state from it (Initialize); none clears them.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Applied by Initialize: the skin set first (empty: none), the animation started on track 0
    // (empty: none) with its loop flag.
    const std::string& initialSkinName() const { return initialSkinName_; }
    void SetInitialSkinName(std::string name) { initialSkinName_ = std::move(name); }
    const std::string& animationName() const { return animationName_; }
    void SetAnimationName(std::string name) { animationName_ = std::move(name); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // (Re)builds a fresh skeleton and animation state from the data, in the setup pose with the
    // initial skin and animation applied. An unknown initial skin or animation is logged and
    // left out. Without data it only clears.
    void Initialize();
    // Drops the skeleton and state (the data stays).
    void Clear();
    // Whether there is a skeleton and state.
    bool valid() const { return skeleton_ != nullptr; }

    // Throw NullReferenceException when not valid.
    Skeleton& skeleton() const;
    AnimationState& animationState() const;

    // Multiplies the animation speed (default 1).
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }

    // After the animations are applied to the bones' local values, before world placement.
    Event<SkeletonAnimation&> updateLocal;

  protected:
    // Loads the data named by skeletonDataAsset (a "skeleton" entry of the catalogue, or a text
    // entry holding the same format) when none was handed over yet; a name that does not load
    // is logged and leaves the component empty.
    void Awake() override;

  public:

    void Update() override;
    // One step of `delta` scaled seconds, as Update does with the frame's time.
    void Advance(float delta);

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::string skeletonDataAsset_;
    std::string initialSkinName_;
    std::string animationName_;
    bool loop_ = false;
    float timeScale_ = 1.f;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;

    // In content: the skeleton data's catalogue address, the initial skin and animation, the
    // loop flag and the time scale. Code may hand the data over instead (SetSkeletonData).
    TB_REFLECT(SkeletonAnimation, "engine", Behaviour) {
        type.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset_)
            .Field("initialSkinName", &SkeletonAnimation::initialSkinName_)
            .Field("animationName", &SkeletonAnimation::animationName_)
            .Field("loop", &SkeletonAnimation::loop_)
            .Field("timeScale", &SkeletonAnimation::timeScale_);
    }
};

}  // namespace engine
