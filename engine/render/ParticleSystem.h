#pragma once
// ParticleSystem: a simple emitter. While playing it emits `emissionRate` particles a second
// (and `burstCount` at once when it starts), each living `startLifetime` seconds, flying from
// the object's position in a random direction within `spreadAngle` degrees around its `direction`
// at `startSpeed` world units a second, with `gravity` pulling, its size and colour going from the
// start to the end values over its life. After `duration` seconds it stops emitting (or starts
// over when `loop`); it is still alive while particles live. The simulation runs in Update
// (frame step 6) on scaled time; its random draws are its own (seeded by `randomSeed`), so the
// game's random numbers are not disturbed and pictures repeat.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem : public Renderer {
  public:
    // --- settings ---
    float duration = 1.f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.f;
    float startSpeed = 2.f;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float emissionRate = 10.f;
    int burstCount = 0;
    int maxParticles = 500;
    Vec3 direction{0.f, 1.f, 0.f};
    float spreadAngle = 360.f;
    Vec3 gravity{0.f, 0.f, 0.f};
    std::uint32_t randomSeed = 1;
    // A sprite drawn for each particle (none: a filled square).
    AssetRef<Sprite> sprite;

    // --- control ---
    void Play();
    // Stops emitting; live particles fly on.
    void Stop();
    // Removes every particle.
    void Clear();
    // Spawns `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Playing or with particles alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // One simulation step of `dt` seconds (Update does this with the frame's scaled time).
    void Simulate(float dt);
    // The colour and size of a particle at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Bounds bounds() const override;

    void Awake() override;
    void Update() override;

  private:
    float Next01();
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.f;
    float emitDebt_ = 0.f;
    std::uint32_t rng_ = 0;
    bool seeded_ = false;

    TB_REFLECT(ParticleSystem, "engine", Renderer) {
        type.Field("duration", &ParticleSystem::duration)
            .Field("loop", &ParticleSystem::loop)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("endSize", &ParticleSystem::endSize)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("emissionRate", &ParticleSystem::emissionRate)
            .Field("burstCount", &ParticleSystem::burstCount)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("direction", &ParticleSystem::direction)
            .Field("spreadAngle", &ParticleSystem::spreadAngle)
            .Field("gravity", &ParticleSystem::gravity)
            .Field("randomSeed", &ParticleSystem::randomSeed)
            .Field("sprite", &ParticleSystem::sprite)
            .Method("Play", &ParticleSystem::Play)
            .Method("Stop", &ParticleSystem::Stop)
            .Method("Clear", &ParticleSystem::Clear);
    }
};

}  // namespace engine
