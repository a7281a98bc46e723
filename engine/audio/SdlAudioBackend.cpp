/*
 * Plays voices through SDL2_mixer, with one path for the "Music" bus and another for the mixer's
 * channels. Start turns a clip into a loaded file or a generated tone, both cached until the back
 * end is destroyed, and notes which channel the voice got. The mixer reuses channels once they
 * fall silent, so later calls check that the channel still belongs to the voice before touching
 * it. Open must succeed before any of this is used; the factory hands out the mixer only then.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 16;

class MixerBackend : public AudioBackend {
  public:
    MixerBackend() = default;
    ~MixerBackend() override {
        if (!open_)
            return;
        // Playback is halted first because the mixer may still be reading the chunks and music
        // freed below, and they are freed before the device closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [k, c] : chunks_)
            Mix_FreeChunk(c);
        for (auto& [k, c] : tones_)
            Mix_FreeChunk(c.chunk);
        if (music_ != nullptr)
            Mix_FreeMusic(music_);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        // Marks that there is something to tear down. A failed Open has already undone its own
        // steps, so the destructor then returns at once.
        open_ = true;
        return true;
    }

    void Start(VoiceId voice, const SoundDef& sound, const SoundClip& clip, float volume) override {
        // Maps [0, 1] to the mixer's integer scale, whose maximum is 128: 0.5 becomes 64. The
        // manager has already limited the volume.
        const int v = static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
        if (sound.bus == "Music") {
            if (clip.file.empty())
                return;
            const auto path = Resolve(clip.file);
            // There is a single music stream, so the old piece is halted and freed before the new
            // one loads. If loading fails, the old piece does not come back.
            if (music_ != nullptr) {
                Mix_HaltMusic();
                Mix_FreeMusic(music_);
                music_ = nullptr;
            }
            if (path)
                music_ = Mix_LoadMUS(path->c_str());
            if (music_ == nullptr) {
                Log::Warning("Audio: cannot play the music file \"" + clip.file + "\"");
                return;
            }
            Mix_VolumeMusic(v);
            // The -1 loops the piece until it is halted.
            Mix_PlayMusic(music_, -1);
            // From here the previous music voice no longer matches and IsPlaying answers false for
            // it, which lets the manager forget it.
            musicVoice_ = voice;
            return;
        }
        Mix_Chunk* chunk = clip.file.empty() ? Tone(clip) : Chunk(clip.file);
        if (chunk == nullptr)
            return;
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0)
            return;  // every channel busy: the sound is dropped, as on a phone
        // The volume can only be set now, since the mixer picks the free channel inside
        // Mix_PlayChannel.
        Mix_Volume(channel, v);
        channels_[voice] = channel;
        owner_[channel] = voice;
    }

    void SetVolume(VoiceId voice, float volume) override {
        const int v = static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
        if (voice == musicVoice_) {
            Mix_VolumeMusic(v);
            return;
        }
        if (auto c = ChannelOf(voice))
            Mix_Volume(*c, v);
    }

    void Stop(VoiceId voice) override {
        if (voice == musicVoice_) {
            Mix_HaltMusic();
            musicVoice_ = 0;
            return;
        }
        if (auto c = ChannelOf(voice))
            Mix_HaltChannel(*c);
        channels_.erase(voice);
    }

    bool IsPlaying(VoiceId voice) const override {
        if (voice != 0 && voice == musicVoice_)
            return Mix_PlayingMusic() != 0;
        auto c = ChannelOf(voice);
        return c && Mix_Playing(*c) != 0;
    }

  private:
    // Both maps must agree. If voice 3 played on channel 0 and voice 9 got that channel later,
    // channels_ still maps 3 to 0 but owner_[0] is 9, so voice 3 gets nothing and cannot stop or
    // change voice 9.
    std::optional<int> ChannelOf(VoiceId voice) const {
        auto it = channels_.find(voice);
        if (it == channels_.end())
            return std::nullopt;
        auto o = owner_.find(it->second);
        if (o == owner_.end() || o->second != voice)
            return std::nullopt;  // the channel plays another voice now
        return it->second;
    }

    std::optional<std::string> Resolve(const std::string& file) const {
        // The name is checked before it is joined to the root. The root itself is tried before
        // sounds/, so a file there wins over one of the same name in the folder.
        if (!content::Catalog::IsSafeRelativePath(file) || !content::AssetDatabase::IsMounted())
            return std::nullopt;
        const std::filesystem::path root(content::AssetDatabase::root());
        std::error_code ec;
        for (const auto& p : {root / file, root / "sounds" / file}) {
            if (std::filesystem::is_regular_file(p, ec))
                return p.string();
        }
        return std::nullopt;
    }

    Mix_Chunk* Chunk(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end())
            return it->second;
        Mix_Chunk* c = nullptr;
        if (auto path = Resolve(file))
            c = Mix_LoadWAV(path->c_str());
        if (c == nullptr)
            Log::Warning("Audio: cannot play the sound file \"" + file + "\"");
        // A failed load is cached as null too, so a missing file is looked up and warned about
        // once, not at each play.
        chunks_[file] = c;
        return c;
    }

    Mix_Chunk* Tone(const SoundClip& clip) {
        const auto key = std::make_pair(clip.frequency, clip.seconds);
        auto it = tones_.find(key);
        if (it != tones_.end())
            return it->second.chunk;
        ToneBuffer t;
        // Length in frames, after limiting it to between 0.01 and 5 seconds: 0.2 seconds gives
        // 8820 frames, and 17640 samples because left and right alternate.
        const int n = static_cast<int>(std::clamp(clip.seconds, 0.01f, 5.f) * kRate);
        t.samples.resize(static_cast<std::size_t>(n) * 2);
        for (int i = 0; i < n; ++i) {
            // Stays at 1 until the last 0.02 seconds (882 frames), then falls towards 0, so the
            // tone does not end in a click.
            const float env = std::min(1.f, static_cast<float>(n - i) / (0.02f * kRate));
            const float s = std::sin(2.f * 3.14159265f * clip.frequency * static_cast<float>(i) / kRate) *
                            0.3f * env;
            const auto v = static_cast<Sint16>(s * 32767.f);
            t.samples[static_cast<std::size_t>(i) * 2] = v;
            t.samples[static_cast<std::size_t>(i) * 2 + 1] = v;
        }
        // The mixer does not copy these samples; the chunk points into the vector, which must live
        // as long as the chunk.
        t.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(t.samples.data()),
                                    static_cast<Uint32>(t.samples.size() * sizeof(Sint16)));
        // Moving a vector hands over its buffer, so the chunk's pointer stays good. Copying the
        // ToneBuffer instead would leave it pointing at freed memory.
        auto& slot = tones_[key] = std::move(t);
        return slot.chunk;
    }

    struct ToneBuffer {
        std::vector<Sint16> samples;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<float, float>, ToneBuffer> tones_;
    bool open_ = false;
    Mix_Music* music_ = nullptr;
    VoiceId musicVoice_ = 0;
    std::map<VoiceId, int> channels_;
    std::map<int, VoiceId> owner_;
};

}  // namespace

std::shared_ptr<AudioBackend> MakeDeviceBackend() {
    auto mixer = std::make_shared<MixerBackend>();
    if (mixer->Open())
        return mixer;
    Log::Warning(std::string("No audio device: the game is silent (") + Mix_GetError() + ")");
    mixer.reset();
    return std::make_shared<RecordingAudioBackend>();
}

}  // namespace engine::audio
