#pragma once
// IAudioService: named sounds and the volumes of the buses "SFX" (effects) and "Music".
//
// A volume is a bus factor passed through unchanged: 1 plays sounds at their designed volume,
// 0 silences them, and a factor above 1 raises each sound at most to full volume.
#include <string_view>

#include "framework/services/IService.h"

namespace AudioService {

class IAudioService : public Rook::Services::IService {
  public:
    virtual float SoundVol() const = 0;
    virtual float MusicVol() const = 0;
    // Plays the sound once and forgets it.
    virtual void PlaySound(std::string_view soundName) = 0;
    // Stops every playing instance of the sound.
    virtual void StopSound(std::string_view soundName) = 0;
    virtual void SetSoundVol(float vol) = 0;
    virtual void SetMusicVol(float vol) = 0;
};

}  // namespace AudioService
