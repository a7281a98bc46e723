/*
 * Forwards each call to the engine's static audio manager, using the SFX bus for the sound volume
 * and the Music bus for the music volume.
 */
#include "framework/audio/AudioManagerService.h"

#include "engine/audio/AudioManager.h"

namespace AudioService {

using engine::AudioManager;

float AudioManagerService::SoundVol() const {
    return AudioManager::GetBusVolume(kSoundBus);
}

float AudioManagerService::MusicVol() const {
    return AudioManager::GetBusVolume(kMusicBus);
}

void AudioManagerService::PlaySound(std::string_view soundName) {
    // Only the name is passed, so nothing here ties the sound to kSoundBus.
    AudioManager::Play(soundName);
}

void AudioManagerService::StopSound(std::string_view soundName) {
    AudioManager::Stop(soundName);
}

void AudioManagerService::SetSoundVol(float vol) {
    AudioManager::SetBusVolume(kSoundBus, vol);
}

void AudioManagerService::SetMusicVol(float vol) {
    AudioManager::SetBusVolume(kMusicBus, vol);
}

}  // namespace AudioService
