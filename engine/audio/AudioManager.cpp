/*
 * Keeps sounds, buses and live voices in one shared state and turns calls by name into calls by
 * voice id on the current back end. Play copies the sound's name, bus and volume into a voice
 * entry, and later stops and volume changes find their voices through that entry. The back end
 * does not announce the end of a voice, so operations that use the voice list first ask it which
 * ones still play. The recording back end answers the same calls from plain lists.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
const ResetWithEngine kResetAudio(&AudioManager::Reset);
}  // namespace

// --- RecordingAudioBackend -----------------------------------------------------------------

void RecordingAudioBackend::Start(VoiceId voice, const SoundDef& sound, const SoundClip&,
                                  float volume) {
    records_.push_back({Kind::Start, voice, sound.name, sound.bus, volume});
    playing_.push_back({voice, sound.name, volume});
}

// The record is written only on a match, so a change to a voice that has ended leaves no trace;
// Stop works the same way.
void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (auto& p : playing_) {
        if (p.voice == voice) {
            p.volume = volume;
            records_.push_back({Kind::SetVolume, voice, p.sound, {}, volume});
        }
    }
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    for (auto it = playing_.begin(); it != playing_.end(); ++it) {
        if (it->voice == voice) {
            records_.push_back({Kind::Stop, voice, it->sound, {}, 0.f});
            playing_.erase(it);
            return;
        }
    }
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    return VolumeOf(voice) != nullptr;
}

void RecordingAudioBackend::Rejected(AudioRejection what, std::string_view name) {
    records_.push_back(
        {what == AudioRejection::UnknownSound ? Kind::UnknownSound : Kind::UnknownBus,
         0,
         std::string(name),
         {},
         0.f});
}

std::vector<RecordingAudioBackend::Record> RecordingAudioBackend::Of(Kind kind) const {
    std::vector<Record> out;
    for (const auto& r : records_) {
        if (r.kind == kind)
            out.push_back(r);
    }
    return out;
}

// Writes no record, unlike Stop: the voice ends without a call from the manager, which notices at
// its next Prune.
void RecordingAudioBackend::Finish(VoiceId voice) {
    std::erase_if(playing_, [voice](const Playing& p) { return p.voice == voice; });
}

// The pointer leads into playing_, so it must not be kept across a Start, Stop or Finish, which
// can move or erase the entries.
const float* RecordingAudioBackend::VolumeOf(VoiceId voice) const {
    for (const auto& p : playing_) {
        if (p.voice == voice)
            return &p.volume;
    }
    return nullptr;
}

// --- AudioManager --------------------------------------------------------------------------

namespace {

struct Bus {
    std::string name;
    float volume = 1.f;
};

// The entry holds copies, not a pointer to the SoundDef: replacing a sound with AddSound leaves
// its playing instances on their old bus and volume.
struct Voice {
    VoiceId id;
    std::string sound;
    std::string bus;
    float soundVolume;
};

struct AudioState {
    std::vector<SoundDef> sounds;
    std::vector<Bus> buses{{"SFX", 1.f}, {"Music", 1.f}};
    std::vector<Voice> voices;
    std::shared_ptr<AudioBackend> backend = std::make_shared<RecordingAudioBackend>();
    // Starts at 1 because 0 is Play's answer when the sound or bus is unknown.
    VoiceId nextVoice = 1;
};

// Built on first use, so it is ready even for code that runs during static initialization.
AudioState& State() {
    static AudioState state;
    return state;
}

// The pointer is good only until the sounds vector changes; an AddSound of a new name can move all
// elements. FindBus has the same limit.
SoundDef* FindSound(std::string_view name) {
    for (auto& s : State().sounds) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

Bus* FindBus(std::string_view name) {
    for (auto& b : State().buses) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

// Sound volume times bus factor, limited to [0, 1]; NaN counts as silence.
float Effective(float soundVolume, float busVolume) {
    // For example 0.8 * 1.5 gives 1.2 and is cut to 1. The test below is written as a negation
    // because NaN fails every comparison: "v <= 0" would let it through.
    float v = soundVolume * busVolume;
    if (!(v > 0.f))
        return 0.f;
    return std::min(v, 1.f);
}

// Forgets voices that have ended.
void Prune() {
    auto& s = State();
    std::erase_if(s.voices, [&](const Voice& v) { return !s.backend->IsPlaying(v.id); });
}

void Reject(AudioRejection what, std::string_view name) {
    if (what == AudioRejection::UnknownSound)
        Log::WarningFormat("Audio: unknown sound \"{}\"", name);
    else
        Log::WarningFormat("Audio: unknown bus \"{}\"", name);
    State().backend->Rejected(what, name);
}

}  // namespace

void AudioManager::AddSound(SoundDef sound) {
    if (SoundDef* existing = FindSound(sound.name)) {
        *existing = std::move(sound);
        return;
    }
    State().sounds.push_back(std::move(sound));
}

bool AudioManager::HasSound(std::string_view name) {
    return FindSound(name) != nullptr;
}

void AudioManager::AddBus(std::string name, float volume) {
    if (FindBus(name) != nullptr) {
        // Goes through SetBusVolume rather than writing the factor, so voices already playing on
        // the bus change too.
        SetBusVolume(name, volume);
        return;
    }
    State().buses.push_back({std::move(name), volume});
}

bool AudioManager::HasBus(std::string_view name) {
    return FindBus(name) != nullptr;
}

VoiceId AudioManager::Play(std::string_view name) {
    // Both lookups come before any change, so a refused play uses up no id and leaves no voice
    // entry.
    const SoundDef* sound = FindSound(name);
    if (sound == nullptr) {
        Reject(AudioRejection::UnknownSound, name);
        return 0;
    }
    const Bus* bus = FindBus(sound->bus);
    if (bus == nullptr) {
        Reject(AudioRejection::UnknownBus, sound->bus);
        return 0;
    }
    Prune();
    auto& s = State();
    SoundClip clip;
    if (!sound->clips.empty()) {
        // The upper bound has to be exclusive: with 3 clips the index must be 0, 1 or 2. A sound
        // without clips keeps the default clip, 440 Hz for 0.2 seconds.
        int index = Random::Range(0, static_cast<int>(sound->clips.size()));
        clip = sound->clips[static_cast<std::size_t>(index)];
    }
    VoiceId id = s.nextVoice++;
    // Entered before Start and whether or not the back end finds room for it; a voice that it
    // drops is reported as not playing and goes at the next Prune.
    s.voices.push_back({id, sound->name, sound->bus, sound->volume});
    auto backend = s.backend;  // a back end may not be swapped away while it runs
    backend->Start(id, *sound, clip, Effective(sound->volume, bus->volume));
    return id;
}

void AudioManager::Stop(std::string_view name) {
    if (FindSound(name) == nullptr) {
        Reject(AudioRejection::UnknownSound, name);
        return;
    }
    Prune();
    auto& s = State();
    // The ids are gathered and the entries erased before the back end is called, so the loop below
    // does not depend on s.voices staying unchanged.
    std::vector<VoiceId> stopping;
    for (const auto& v : s.voices) {
        if (v.sound == name)
            stopping.push_back(v.id);
    }
    std::erase_if(s.voices, [&](const Voice& v) { return v.sound == name; });
    auto backend = s.backend;
    for (VoiceId id : stopping)
        backend->Stop(id);
}

int AudioManager::PlayingCount(std::string_view name) {
    Prune();
    return static_cast<int>(std::count_if(State().voices.begin(), State().voices.end(),
                                          [&](const Voice& v) { return v.sound == name; }));
}

float AudioManager::GetBusVolume(std::string_view name) {
    const Bus* bus = FindBus(name);
    if (bus == nullptr) {
        Reject(AudioRejection::UnknownBus, name);
        return 0.f;
    }
    return bus->volume;
}

void AudioManager::SetBusVolume(std::string_view name, float volume) {
    Bus* bus = FindBus(name);
    if (bus == nullptr) {
        Reject(AudioRejection::UnknownBus, name);
        return;
    }
    bus->volume = volume;
    Prune();
    auto& s = State();
    // Loops over a copy, so a change to the voice list during a back end call cannot break the
    // iteration. A voice of volume 0.5 on a bus set to 1.5 gets 0.75.
    auto voices = s.voices;
    auto backend = s.backend;
    for (const auto& v : voices) {
        if (v.bus == name)
            backend->SetVolume(v.id, Effective(v.soundVolume, volume));
    }
}

// Null selects a fresh recording back end, so State().backend is not left empty. The id counter
// runs on across the swap, which keeps old ids from naming voices of the new back end.
void AudioManager::SetBackend(std::shared_ptr<AudioBackend> backend) {
    auto& s = State();
    s.voices.clear();  // voices of the old back end are its own
    s.backend = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
}

AudioBackend& AudioManager::backend() {
    return *State().backend;
}

void AudioManager::Reset() {
    State() = AudioState{};
}

}  // namespace engine
