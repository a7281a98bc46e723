/*
 * Plays animations on numbered tracks and poses a skeleton from them. SetAnimation puts a new
 * entry on a track and links the replaced one to it for fading; Update moves the clocks and drops
 * finished fades; Apply turns the clocks into a pose without advancing them. Entries are shared
 * with the caller, so changes made through a returned entry show at the next Update or Apply.
 */
#include "engine/skeleton/AnimationState.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation,
                       int trackIndex, bool loop)
    : data_(std::move(data)),
      animation_(&animation),
      trackIndex_(trackIndex),
      loop_(loop),
      animationEnd_(animation.duration()) {}

// With start 1, end 3 and track time 5, a looping entry shows 1 + fmod(5, 2) = 2 and a non-looping
// one is held at 3. An empty range skips fmod, which would give NaN for a length of 0.
float TrackEntry::animationTime() const {
    const float start = Finite(animationStart_, 0.f);
    const float end = Finite(animationEnd_, start);
    const float played = std::max(0.f, Finite(trackTime_, 0.f));
    const float length = end - start;
    if (loop_ && length > 0.f)
        return start + std::fmod(played, length);
    return std::min(start + played, end);
}

bool TrackEntry::isComplete() const {
    return trackTime_ >= animationEnd_ - animationStart_;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_)
        throw SkeletonError("AnimationState: no skeleton data");
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
    if (track < 0)
        throw SkeletonError(fmt::format("Track index must be 0 or more, not {}", track));
    // Both checks come before the track is touched, so a throw leaves it playing as before.
    const Animation* animation = data_->FindAnimation(name);
    if (animation == nullptr)
        throw SkeletonError(fmt::format("Animation not found: {}", name));
    auto entry = std::make_shared<TrackEntry>(data_, *animation, track, loop);
    auto& slot = tracks_[track];
    if (slot) {
        entry->mixDuration_ = defaultMix_;
        // Only one level of fading: the old entry stops fading from anything itself.
        slot->mixingFrom_ = nullptr;
        entry->mixingFrom_ = slot;
    }
    slot = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second;
}

void AnimationState::ClearTrack(int track) {
    tracks_.erase(track);
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

std::vector<int> AnimationState::tracks() const {
    std::vector<int> out;
    for (const auto& [index, entry] : tracks_)
        out.push_back(index);
    return out;
}

void AnimationState::Update(float delta) {
    // Checked after scaling, so a non-finite time scale also leaves every clock alone.
    delta *= timeScale_;
    if (!std::isfinite(delta))
        return;
    auto advance = [delta](TrackEntry& e) {
        e.trackTime_ = std::max(0.f, e.trackTime_ + delta * Finite(e.timeScale_, 0.f));
    };
    for (auto& [index, entry] : tracks_) {
        advance(*entry);
        if (!entry->mixingFrom_)
            continue;
        advance(*entry->mixingFrom_);
        // The fade runs on the state's time, not the entry's own time scale, so a slowed or paused
        // entry still fades in at the normal rate.
        entry->mixTime_ += delta;
        // With a duration of 0.5 and steps of 0.25, the second update ends the fade. The negated
        // test also ends it when the duration is NaN.
        if (!(entry->mixTime_ < entry->mixDuration_))
            entry->mixingFrom_ = nullptr;
    }
}

bool AnimationState::Apply(Skeleton& skeleton) {
    skeleton.SetBonesToSetupPose();
    for (auto& [index, entry] : tracks_) {
        float alpha = 1.f;
        if (const auto& from = entry->mixingFrom_) {
            // The old entry is applied first and the new one over it: 0.25 into a 0.5 fade gives
            // alpha 0.5. With no duration the old one is skipped and alpha stays 1.
            if (entry->mixDuration_ > 0.f) {
                const float t = from->animationTime();
                from->animation().Apply(skeleton, t);
                from->animationLast_ = t;
                alpha = std::clamp(entry->mixTime_ / entry->mixDuration_, 0.f, 1.f);
            }
        }
        const float t = entry->animationTime();
        entry->animation().Apply(skeleton, t, alpha);
        entry->animationLast_ = t;
    }
    return !tracks_.empty();
}

}  // namespace engine
