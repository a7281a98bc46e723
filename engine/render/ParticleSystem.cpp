/*
 * Simulates particles on the CPU: each step ages and moves the live ones, drops the expired, then
 * emits new ones while the system is playing. Play resets the cycle clock and the emission debt,
 * and Simulate carries both from step to step. Colour, size and bounds are derived from particle
 * age on request rather than stored.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Replaces NaN and infinity before clamping, since std::max(NaN, 0.f) would return the NaN.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

// Does nothing while already playing, so repeated calls neither restart the cycle nor fire the
// burst again.
void ParticleSystem::Play() {
    if (playing_)
        return;
    playing_ = true;
    time_ = 0.f;
    emitDebt_ = 0.f;
    if (burstCount > 0)
        Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::Next01() {
    if (!seeded_) {
        // Xorshift never leaves a zero state, so seed 0 is swapped for a nonzero constant. Seeding
        // waits for the first draw; changing randomSeed after that has no effect.
        rng_ = randomSeed == 0 ? 0x9E3779B9u : randomSeed;
        seeded_ = true;
    }
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0))
        return;
    Particle p;
    p.position = transform().position();
    const float base = std::atan2(direction.y, direction.x);
    const float spread = Finite(spreadAngle, 0.f) * kDeg2Rad;
    // With direction (0, 1) and a spread of 90, the base is 90 degrees and the angle falls between
    // 45 and 135.
    const float a = base + (Next01() - 0.5f) * spread;
    const float speed = Finite(startSpeed, 0.f);
    p.velocity = Vec3{std::cos(a) * speed, std::sin(a) * speed, 0.f};
    p.lifetime = std::max(Finite(startLifetime, 0.f), 0.f);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Simulate(float dt) {
    // The negated comparison also rejects a NaN step.
    if (!(dt > 0.f) || !std::isfinite(dt))
        return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_)
        return;
    const float length = std::max(Finite(duration, 0.f), 0.f);
    float emitTime = dt;
    time_ += dt;
    if (time_ >= length) {
        if (loop && length > 0.f) {
            time_ = std::fmod(time_, length);
        } else {
            // Counts just the part of the step before the end, so it must run before time_ is
            // clamped: with duration 1, time_ going from 0.9 to 1.15 and dt 0.25, emitTime is 0.1.
            emitTime = std::max(0.f, dt - (time_ - length));
            time_ = length;
            playing_ = false;
        }
    }
    // Fractions carry over between steps: at rate 10 and dt 0.016 each step adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += std::max(Finite(emissionRate, 0.f), 0.f) * emitTime;
    // At most one cycle's worth at once, so a long stall does not flood the screen.
    const int due = static_cast<int>(std::min(emitDebt_, static_cast<float>(std::max(maxParticles, 0))));
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
            Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    return std::max(Lerp(startSize, endSize, t), 0.f);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty())
        return Bounds(transform().position(), Vec3::zero());
    // Starts at a particle rather than the origin, which would otherwise stretch the box.
    Bounds b(particles_.front().position, Vec3::zero());
    for (const Particle& p : particles_) {
        const float h = SizeOf(p) * 0.5f;
        b.Encapsulate(p.position - Vec3{h, h, 0.f});
        b.Encapsulate(p.position + Vec3{h, h, 0.f});
    }
    return b;
}

}  // namespace engine
