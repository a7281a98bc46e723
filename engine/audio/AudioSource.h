#pragma once
// AudioSource: a component that plays one sound of the audio manager, by its name, when told.
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    // The name of the sound in the audio manager.
    const std::string& clip() const { return clip_; }
    void SetClip(std::string clip) { clip_ = std::move(clip); }

    // Plays the clip once (an unknown clip is the audio manager's warning) and keeps the voice.
    void Play() { voice_ = clip_.empty() ? 0 : AudioManager::Play(clip_); }
    bool isPlaying() const { return voice_ != 0 && AudioManager::backend().IsPlaying(voice_); }

  private:
    std::string clip_;
    VoiceId voice_ = 0;

    TB_REFLECT(AudioSource, "engine", Behaviour) { type.Field("clip", &AudioSource::clip_); }
};

}  // namespace engine
