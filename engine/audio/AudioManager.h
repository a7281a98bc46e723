#pragma once
// The audio manager: named sounds routed to named buses.
//
// A sound is played once and forgotten; every playing instance of a sound can be stopped. A bus
// volume is a factor (1: the designed volume, 0: silence) that the manager keeps as given, without
// clamping; the effective volume of each playing sound, its own volume times its bus's factor, is
// limited to [0, 1]. The buses "SFX" and "Music" exist from the start. An unknown sound or bus is
// logged as a warning and reported to the back end (Rejected), and nothing else happens.
//
// The manager drives an AudioBackend that makes the sound: a recording back end for tests and the
// headless host, a device back end for the window host. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One way a sound can sound: a short synthesized tone, or a WAV file when `file` is set.
struct SoundClip {
    std::string file;
    float frequency = 440.f;
    float seconds = 0.2f;
};

struct SoundDef {
    std::string name;
    std::string bus = "SFX";
    float volume = 1.f;  // the designed volume of the sound
    // Variations; one is picked at random for each play. None: a default tone.
    std::vector<SoundClip> clips;
};

using VoiceId = std::uint64_t;

enum class AudioRejection { UnknownSound, UnknownBus };

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Start(VoiceId voice, const SoundDef& sound, const SoundClip& clip,
                       float volume) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // False once the voice has played to its end or was stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void Rejected(AudioRejection /*what*/, std::string_view /*name*/) {}
};

// Records every call; voices play until stopped or finished by hand.
class RecordingAudioBackend : public AudioBackend {
  public:
    enum class Kind { Start, SetVolume, Stop, UnknownSound, UnknownBus };
    struct Record {
        Kind kind;
        VoiceId voice = 0;
        std::string sound;  // the sound, or the rejected name
        std::string bus;
        float volume = 0.f;
    };

    void Start(VoiceId voice, const SoundDef& sound, const SoundClip& clip, float volume) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Rejected(AudioRejection what, std::string_view name) override;

    const std::vector<Record>& records() const { return records_; }
    // Records of one kind, in order.
    std::vector<Record> Of(Kind kind) const;
    void Clear() { records_.clear(); }
    // Ends a voice as if it had played to its end.
    void Finish(VoiceId voice);
    // The effective volume of a playing voice, or none.
    const float* VolumeOf(VoiceId voice) const;
    std::size_t PlayingCount() const { return playing_.size(); }

  private:
    struct Playing {
        VoiceId voice;
        std::string sound;
        float volume;
    };
    std::vector<Record> records_;
    std::vector<Playing> playing_;
};

class AudioManager {
  public:
    // Adds a sound, or replaces the one of the same name.
    static void AddSound(SoundDef sound);
    static bool HasSound(std::string_view name);
    // Adds a bus with a volume factor, or sets the factor of an existing one.
    static void AddBus(std::string name, float volume = 1.f);
    static bool HasBus(std::string_view name);

    // Plays the sound once at its designed volume; the voice, or 0 when nothing plays.
    static VoiceId Play(std::string_view sound);
    // Stops every playing instance of the sound.
    static void Stop(std::string_view sound);
    // How many instances of the sound are playing.
    static int PlayingCount(std::string_view sound);

    // The bus's factor; 0 for an unknown bus.
    static float GetBusVolume(std::string_view bus);
    // Sets the factor as given and applies it to the bus's playing sounds.
    static void SetBusVolume(std::string_view bus, float volume);

    // The back end in use; a RecordingAudioBackend until another is set.
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& backend();

    // No sounds, the buses "SFX" and "Music" at 1, a fresh recording back end.
    static void Reset();
};

}  // namespace engine
