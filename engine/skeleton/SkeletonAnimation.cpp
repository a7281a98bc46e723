/*
 * Turns skeleton data into a moving skeleton: the data, loaded by Awake or handed over through
 * SetSkeletonData, goes to Initialize, which builds a skeleton and an animation state that share
 * it. Update then runs Advance, which steps the state, poses the bones, lets listeners adjust them
 * and computes world placement. The skeleton and the state are built and dropped as a pair, so
 * valid() tests just one of them.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void SkeletonAnimation::Awake() {
    // Data handed over before Awake wins; loading here would replace it and restart the animation.
    if (data_ || skeletonDataAsset_.empty())
        return;
    try {
        auto asset = content::AssetDatabase::LoadAddress(skeletonDataAsset_);
        if (auto data = std::dynamic_pointer_cast<SkeletonData>(asset)) {
            SetSkeletonData(std::move(data));
        } else if (auto text = std::dynamic_pointer_cast<TextAsset>(asset)) {
            // The address doubles as the label in parse errors and as the data's name when the
            // JSON gives none.
            SetSkeletonData(SkeletonData::FromJson(text->text(), skeletonDataAsset_));
        } else {
            Log::Error("SkeletonAnimation: '" + skeletonDataAsset_ + "' is not skeleton data");
        }
    } catch (const std::exception& e) {
        Log::Error("SkeletonAnimation: skeleton data '" + skeletonDataAsset_ + "': " + e.what());
    }
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    Initialize();
}

void SkeletonAnimation::Initialize() {
    Clear();
    if (!data_)
        return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    if (!initialSkinName_.empty()) {
        if (auto skin = data_->FindSkin(initialSkinName_))
            skeleton_->SetSkin(std::move(skin));
        else
            Log::ErrorFormat("SkeletonAnimation: skin '{}' not found in '{}'", initialSkinName_,
                             data_->name());
    }
    skeleton_->SetToSetupPose();
    if (!animationName_.empty()) {
        if (data_->FindAnimation(animationName_) != nullptr)
            state_->SetAnimation(0, animationName_, loop_);
        else
            Log::ErrorFormat("SkeletonAnimation: animation '{}' not found in '{}'", animationName_,
                             data_->name());
    }
    // A zero step poses the bones and places them before the first Update. It also raises
    // updateLocal, so listeners run inside Initialize.
    Advance(0.f);
}

void SkeletonAnimation::Clear() {
    state_.reset();
    skeleton_.reset();
}

Skeleton& SkeletonAnimation::skeleton() const {
    if (!skeleton_)
        throw NullReferenceException("SkeletonAnimation has no skeleton (no skeleton data)");
    return *skeleton_;
}

AnimationState& SkeletonAnimation::animationState() const {
    if (!state_)
        throw NullReferenceException("SkeletonAnimation has no animation state (no skeleton data)");
    return *state_;
}

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime());
}

void SkeletonAnimation::Advance(float delta) {
    if (!valid())
        return;
    // With a time scale of 0.5, a delta of 0.02 steps the state by 0.01.
    state_->Update(delta * timeScale_);
    state_->Apply(*skeleton_);
    SafeCall([&] { updateLocal.Raise(*this); });
    // A listener may have cleared or rebuilt the skeleton.
    if (skeleton_)
        skeleton_->UpdateWorldTransform();
}

}  // namespace engine
