#pragma once
// The device back end of the audio manager over SDL2_mixer: sounds of the "Music" bus play on
// the mixer's music stream (one at a time, looping), every other bus's on mixer channels. Clip
// files are WAV or OGG, named relative to the content folder (or its sounds/ folder); a clip
// without a file is a short synthesized tone. With no audio device the back end is silent: one
// warning, and every call still answers as a recording back end would.
#include <memory>

#include "engine/audio/AudioManager.h"

namespace engine::audio {

std::shared_ptr<AudioBackend> MakeDeviceBackend();

}  // namespace engine::audio
