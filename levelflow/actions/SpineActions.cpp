/*
 * Runs level-flow actions against skeleton components: each action's OnExecuting calls the
 * skeleton or the skin mixer, and only WaitSpineAnim can suspend across frames. Skin changes from
 * actions and from the increment component go through SpineSkinMixer, which edits its one mix and
 * then shows it again. Both increment components step their index through Advance. IKSpine hangs a
 * handler on the skeleton's updateLocal event, and that handler moves nothing until Start has
 * found the bone. The Framework helpers look up animations by name and read or set track 0.
 */
#include "levelflow/actions/SpineActions.h"

#include <functional>

#include <fmt/format.h>
#include <algorithm>

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VisualFlow {

using engine::CancellationToken;
using engine::Task;

Task<> PlaySpineAnim::OnExecuting(CancellationToken) {
    skeletonAnimation->animationState().SetAnimation(track, animation, loop);
    co_return;
}

Task<> WaitSpineAnim::OnExecuting(CancellationToken token) {
    // The lambda below captures this local copy by value, so the wait does not reach back into the
    // action's own fields.
    auto skeleton = skeletonAnimation;
    skeleton->animationState().SetAnimation(track, animation, loop);
    if (loop)
        co_return;
    const int trackIndex = track;
    // The wait is made a named task before it is awaited: g++ 12 mishandles captured
    // temporaries inside an await expression.
    std::function<bool()> ended = [skeleton, trackIndex] {
        // A skeleton that is gone or no longer valid counts as finished, so the wait ends instead
        // of touching its animation state.
        if (!skeleton || !skeleton->valid())
            return true;
        auto entry = skeleton->animationState().GetCurrent(trackIndex);
        return entry == nullptr || entry->isComplete();
    };
    Task<> waiting = engine::WaitUntil(std::move(ended), token);
    try {
        // Cancellation arrives here as an exception and is swallowed, so the task completes
        // normally; other exceptions still pass to the caller.
        co_await waiting;
    } catch (const engine::OperationCanceledException&) {
    }
}

Task<> SetTimeScale::OnExecuting(CancellationToken) {
    // The clamp works on integers, so only 0 or 1 can come out: -3 gives 0 and 5 gives 1.
    skeletonAnimation->SetTimeScale(static_cast<float>(std::clamp(timeScale, 0, 1)));
    co_return;
}

// SpineSkinMixer -------------------------------------------------------------------------------

const engine::Skin& SpineSkinMixer::FindSkin(const std::string& skinName) const {
    // The lookup goes to the skeleton's data, not to the mix, and throws instead of giving null.
    // Callers run it before editing the mix, so an unknown name leaves the mix as it was.
    auto skin = skeletonAnimation->skeleton().data().FindSkin(skinName);
    if (!skin)
        throw engine::SkeletonError(fmt::format("Skin not found: {}", skinName));
    return *skin;
}

// The order matters: the slots return to their setup pose so that they take attachments from the
// newly set skin, the animation state is then applied over that pose, and world transforms are
// computed last from the result.
void SpineSkinMixer::ShowMix() {
    auto& skeleton = skeletonAnimation->skeleton();
    skeleton.SetSkin(mixedSkin_);
    skeleton.SetSlotsToSetupPose();
    skeletonAnimation->animationState().Apply(skeleton);
    skeleton.UpdateWorldTransform();
}

void SpineSkinMixer::SetSlot(const std::string& skinName) {
    mixedSkin_->AddSkin(FindSkin(skinName));
    ShowMix();
}

// Entries are matched by slot and name, not by the skin that supplied them. If skins A and B both
// fill slot 2 under one name, removing A also takes out the entry that B put there.
void SpineSkinMixer::RemoveSkin(const std::string& skinName) {
    for (const engine::SkinEntry& entry : FindSkin(skinName).entries())
        mixedSkin_->RemoveAttachment(entry.slotIndex, entry.name);
    ShowMix();
}

Task<> MixSkinAdditive::OnExecuting(CancellationToken) {
    skinMixer->SetSlot(skinName);
    co_return;
}

Task<> RemoveSkin::OnExecuting(CancellationToken) {
    skinMixer->RemoveSkin(skin);
    co_return;
}

// Increments -----------------------------------------------------------------------------------

namespace {

// Moves `currentIndex` on to the next of `names` and gives it; past the last one logs "Out of
// range: There are {count} {what} but index is {next}" and gives none, the index unchanged.
const std::string* Advance(std::int32_t& currentIndex, const std::vector<std::string>& names,
                           const char* what) {
    const auto count = static_cast<std::int64_t>(names.size());
    // Widening to 64 bits keeps the +1 from overflowing and the comparison signed. With 3 names,
    // index -1 moves to 0, and index 2 gives next = 3, which is refused; an empty list is refused
    // at 0.
    const std::int64_t next = static_cast<std::int64_t>(currentIndex) + 1;
    if (next >= count) {
        engine::Log::ErrorFormat("Out of range: There are {0} {1} but index is {2}", count, what,
                                 next);
        return nullptr;
    }
    currentIndex = static_cast<std::int32_t>(next);
    // The pointer refers into the caller's vector, so it must be used before that vector changes.
    return &names[static_cast<std::size_t>(next)];
}

}  // namespace

// The index has already moved when SetAnimation runs, so a name the runtime refuses is not
// retried; the next call takes the one after it.
void PlaySpineAnimIncrement::NextAnimation() {
    if (const std::string* name = Advance(currentIndex, animations, "animations"))
        skeletonAnimation->animationState().SetAnimation(track, *name, loop);
}

// As with animations, a skin name that makes SetSlot throw has already been stepped past.
void SpineMixSkinIncrement::NextSkin() {
    if (const std::string* name = Advance(currentIndex, skins, "skins"))
        skinMixer->SetSlot(*name);
}

// IKSpine --------------------------------------------------------------------------------------

void IKSpine::Start() {
    // Cleared first, so that any early return below leaves the name empty and UpdateLocal idle.
    targetBone_.clear();
    // Comparing with subscribedTo_ skips this when OnEnable has already hooked the same skeleton.
    if (enabled() && subscribedTo_ != skeletonAnimation)
        OnEnable();  // the skeleton was wired in after the component woke
    if (!skeletonAnimation || !skeletonAnimation->valid()) {
        engine::Log::ErrorFormat("IKSpine {}: no skeleton to aim", gameObject().name());
        return;
    }
    skeletonTrans_ = engine::Ref<engine::Transform>(&skeletonAnimation->transform());
    if (skeletonAnimation->skeleton().FindBone(ikBoneName) == nullptr) {
        engine::Log::ErrorFormat("IKSpine {}: the skeleton has no bone named \"{}\"",
                                 gameObject().name(), ikBoneName);
        return;
    }
    targetBone_ = ikBoneName;
}

// Dropping the old handler first means a repeated call, from Start for instance, leaves at most
// one subscription. Without a skeleton it stays unsubscribed, and Start tries again.
void IKSpine::OnEnable() {
    Unsubscribe();
    if (!skeletonAnimation)
        return;
    subscribedTo_ = skeletonAnimation;
    // The handler holds a Ref and tests it on every call, so it does nothing once the component is
    // gone; a raw this could dangle.
    updateLocalHandler_ = skeletonAnimation->updateLocal.Add(
        [self = engine::Ref<IKSpine>(this)](engine::SkeletonAnimation& s) {
            if (self)
                self->UpdateLocal(s);
        });
}

void IKSpine::OnDisable() {
    Unsubscribe();
}

void IKSpine::OnDestroy() {
    Unsubscribe();
}

// Both members are cleared together, so subscribedTo_ names a skeleton only while a handler is
// held for it.
void IKSpine::Unsubscribe() {
    updateLocalHandler_.Reset();
    subscribedTo_ = {};
}

void IKSpine::UpdateLocal(engine::SkeletonAnimation& skeleton) {
    if (!active || targetBone_.empty() || !target || !skeletonTrans_)
        return;
    // The bone is looked up by name on each update and no pointer is kept, so a skeleton rebuilt
    // by Reload is not reached through a stale bone.
    engine::Bone* bone = skeleton.skeleton().FindBone(targetBone_);
    if (bone == nullptr)
        return;
    const engine::Vec3 local = skeletonTrans_->InverseTransformPoint(target->position());
    bone->SetLocalPosition({local.x, local.y});
}

}  // namespace VisualFlow

namespace Framework {

void SkeletonAnimationExtension::Reload(engine::SkeletonAnimation& component) {
    component.Initialize();
}

// Only the current entry's name is compared, not its progress, so a finished animation that is
// still current on track 0 also counts as playing.
bool SkeletonAnimationExtension::IsPlaying(const engine::SkeletonAnimation* component,
                                           const std::string& animationName) {
    if (component == nullptr || !component->valid())
        return false;
    auto entry = component->animationState().GetCurrent(0);
    return entry != nullptr && entry->animation().name() == animationName;
}

// Gives true only when SetAnimation was called. Without restart, an animation already current is
// left alone, and a different loop value is then not applied to it.
bool SkeletonAnimationExtension::ChangeAnimation(engine::SkeletonAnimation& component,
                                                 const std::string& name, bool loop,
                                                 bool restart) {
    if (!component.valid())
        return false;
    if (!restart && IsPlaying(&component, name))
        return false;
    component.animationState().SetAnimation(0, name, loop);
    return true;
}

bool SkeletonAnimationExtension::EnsureSetAnimation(engine::SkeletonAnimation& component,
                                                    const std::string& name, bool loop,
                                                    bool restart) {
    if (!restart && IsPlaying(&component, name))
        return true;
    (void)ChangeAnimation(component, name, loop, false);
    return false;
}

std::vector<std::string> SkeletonAnimationExtension::GetAnimationNamesContainString(
    const engine::SkeletonAnimation& component, const std::string& subStr) {
    std::vector<std::string> names;
    // Only the data asset is needed here, so valid() is not asked; names come out in the data's
    // order.
    if (!component.skeletonData())
        return names;
    for (const auto& animation : component.skeletonData()->animations()) {
        if (animation.name().find(subStr) != std::string::npos)
            names.push_back(animation.name());
    }
    return names;
}

std::optional<std::string> SkeletonAnimationExtension::GetAnimationNameContainString(
    const engine::SkeletonAnimation& component, const std::string& subStr) {
    auto names = GetAnimationNamesContainString(component, subStr);
    if (names.empty())
        return std::nullopt;
    return names.front();
}

// Nothing to play counts as complete: an invalid skeleton or an empty track 0 gives true.
bool SkeletonAnimationExtension::IsCurrentAnimationComplete(
    const engine::SkeletonAnimation& component) {
    if (!component.valid())
        return true;
    auto entry = component.animationState().GetCurrent(0);
    return entry == nullptr || entry->isComplete();
}

// An empty result covers both an invalid skeleton and a track 0 with no current entry.
std::string SkeletonAnimationExtension::CurrentAnimationName(
    const engine::SkeletonAnimation& component) {
    if (!component.valid())
        return {};
    auto entry = component.animationState().GetCurrent(0);
    return entry ? entry->animation().name() : std::string();
}

}  // namespace Framework
