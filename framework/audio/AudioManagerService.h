#pragma once
// AudioManagerService: IAudioService over the engine's audio manager. No state of its own: the
// sounds and buses are the audio manager's configuration.
#include "framework/audio/IAudioService.h"

namespace AudioService {

class AudioManagerService : public IAudioService {
  public:
    static constexpr std::string_view kSoundBus = "SFX";
    static constexpr std::string_view kMusicBus = "Music";

    float SoundVol() const override;
    float MusicVol() const override;
    void PlaySound(std::string_view soundName) override;
    void StopSound(std::string_view soundName) override;
    void SetSoundVol(float vol) override;
    void SetMusicVol(float vol) override;
};

}  // namespace AudioService
