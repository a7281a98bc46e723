#pragma once
// Animation state: numbered tracks, each playing one animation at a time, applied in track order
// (a higher track over a lower one) onto a skeleton.
//
// Time of a track entry: its track time starts at 0 and grows by the state's update delta times
// the entry's time scale (never below 0). The animation is shown at
//   animationStart + trackTime, wrapped into animationStart..animationEnd when looping,
//   held at animationEnd when not,
// and the entry is complete once its track time has covered animationEnd - animationStart (for
// a looping entry: once the first pass is done). Setting an animation on a track replaces what the
// track plays; with a mix duration above 0 the new entry fades in over the old one for that long.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

class TrackEntry {
  public:
    // `data` holds `animation` and is kept alive with the entry.
    TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation, int trackIndex,
               bool loop);

    const Animation& animation() const { return *animation_; }
    int trackIndex() const { return trackIndex_; }

    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    // Seconds over which this entry fades in over the one it replaced (0: at once).
    float mixDuration() const { return mixDuration_; }
    void SetMixDuration(float d) { mixDuration_ = d; }
    float mixTime() const { return mixTime_; }

    // The part of the animation played, in animation seconds (default 0 .. duration).
    float animationStart() const { return animationStart_; }
    void SetAnimationStart(float t) { animationStart_ = t; }
    float animationEnd() const { return animationEnd_; }
    void SetAnimationEnd(float t) { animationEnd_ = t; }
    // The animation time at which the entry was last applied (-1 before the first apply).
    float animationLast() const { return animationLast_; }
    void SetAnimationLast(float t) { animationLast_ = t; }
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float t) { trackTime_ = t; }

    // The animation time shown now.
    float animationTime() const;
    bool isComplete() const;
    // The entry this one is fading in over, while the mix lasts.
    const std::shared_ptr<TrackEntry>& mixingFrom() const { return mixingFrom_; }

  private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> data_;
    const Animation* animation_;
    int trackIndex_;
    bool loop_;
    float timeScale_ = 1.f;
    float mixDuration_ = 0.f;
    float mixTime_ = 0.f;
    float animationStart_ = 0.f;
    float animationEnd_;
    float animationLast_ = -1.f;
    float trackTime_ = 0.f;
    std::shared_ptr<TrackEntry> mixingFrom_;
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }

    // Plays the animation of that name on the track (0 or more), replacing what it plays. The new
    // entry's mix duration is the state's default mix when the track was playing something.
    // Throws SkeletonError for an unknown name or a negative track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // The entry the track plays; nullptr when none.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    // The numbers of the tracks playing, in order.
    std::vector<int> tracks() const;

    // Multiplies every update's delta time (default 1).
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    float defaultMix() const { return defaultMix_; }
    void SetDefaultMix(float d) { defaultMix_ = d; }

    // Advances every entry by `delta` seconds (times the state's time scale); non-finite deltas
    // are ignored.
    void Update(float delta);
    // Puts the skeleton's bones in the setup pose, then applies the tracks in order. Returns
    // whether any track was applied.
    bool Apply(Skeleton& skeleton);

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::map<int, std::shared_ptr<TrackEntry>> tracks_;
    float timeScale_ = 1.f;
    float defaultMix_ = 0.f;
};

}  // namespace engine
