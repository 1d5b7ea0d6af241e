#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Color.h"

namespace Engine {

/// How an emitter's particles are drawn.
enum class ParticleShape { Sphere, Disc, Sprite };

/// Where new particles start and which way they fly (in the emitter's space; +y is "out").
enum class EmitterShape { Point, Sphere, Cone };

/// The authored settings of a particle emitter.
struct ParticleEmitterSettings {
    float duration = 1.0f;  // seconds of one emission cycle
    bool loop = false;
    float startDelay = 0.0f;
    float lifetimeMin = 0.5f, lifetimeMax = 0.5f;
    float speedMin = 1.0f, speedMax = 1.0f;
    float sizeMin = 0.1f, sizeMax = 0.1f;
    Color colorMin = Color::White();  // each particle takes a random colour between the two
    Color colorMax = Color::White();
    glm::vec3 gravity{0.0f};     // acceleration in world units per second squared
    float rateOverTime = 10.0f;  // particles per second while emitting
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    std::vector<Burst> bursts;
    EmitterShape emitterShape = EmitterShape::Cone;
    float shapeRadius = 0.0f;
    float coneAngleDegrees = 25.0f;
    int maxParticles = 200;
    float endSizeFactor = 1.0f;  // size at the end of a particle's life, relative to its start
    float endAlpha = 0.0f;       // alpha factor at the end of a particle's life
    ParticleShape particleShape = ParticleShape::Sphere;
    std::string spriteKey;  // for ParticleShape::Sprite
};

/// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.1f;
    Color startColor = Color::White();

    /// Size now, from the start size towards the end factor over the life.
    float SizeNow(float endSizeFactor) const;
    /// Colour now, its alpha fading towards the end alpha over the life.
    Color ColorNow(float endAlpha) const;
};

/// A particle emitter as plain data and simulation, with no drawing or scene in it: it
/// emits by rate and bursts through its duration, moves particles by their velocity and
/// gravity, and ages them out. Play starts a cycle, Stop ends emission (particles live on
/// unless cleared), Clear removes particles. Randomness comes from its own seeded source.
class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleEmitterSettings settings = {}, uint64_t seed = 1);

    ParticleEmitterSettings& Settings() { return settings_; }
    const ParticleEmitterSettings& Settings() const { return settings_; }

    /// Starts emitting from the beginning of the cycle (a playing emitter restarts).
    void Play();
    /// Stops emitting; `clear` also removes the live particles.
    void Stop(bool clear = false);
    /// Removes the live particles; emission goes on if playing.
    void Clear();
    /// True while emitting (inside the duration, or looping).
    bool IsEmitting() const { return emitting_; }
    /// True while emitting or while particles remain.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    /// Seconds since Play (without the start delay).
    float Time() const { return time_; }

    /// Advances by `dt` seconds with the emitter at `position` turned by `rotation`.
    void Simulate(float dt, const glm::vec3& position, const glm::quat& rotation);
    /// Emits `count` particles at once (also while stopped).
    void Emit(int count, const glm::vec3& position, const glm::quat& rotation);

    std::span<const Particle> Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }

private:
    void SpawnOne(const glm::vec3& position, const glm::quat& rotation);

    ParticleEmitterSettings settings_;
    Random random_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitDebt_ = 0.0f;
    size_t nextBurst_ = 0;
};

}  // namespace Engine
