/*
 * Runs the particle simulation. Simulate ages, moves and removes the live particles, then, while
 * emitting, walks the time step through the emission cycle and spawns from the bursts and the
 * rate. Every spawn goes through SpawnOne, which enforces the cap and draws the random start
 * values. Simulate spawns nothing until Play has been called, and Play resets the cycle but keeps
 * the live particles.
 */
#include "engine/render/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

float Particle::SizeNow(float endSizeFactor) const {
    // A lifetime of zero or less counts as fully aged, which avoids the division. With start size
    // 2, end factor 0.5 and half the life gone, the size is 2 * 0.75 = 1.5.
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize * (1.0f + (endSizeFactor - 1.0f) * t);
}

Color Particle::ColorNow(float endAlpha) const {
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startColor.WithAlphaScaled(1.0f + (endAlpha - 1.0f) * t);
}

ParticleEmitter::ParticleEmitter(ParticleEmitterSettings settings, uint64_t seed)
    : settings_(std::move(settings)), random_(seed) {
    // Simulate walks the bursts with one forward index, so they must be in time order; code that
    // changes them later through Settings() has to keep that order.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ParticleEmitter::Play() {
    emitting_ = true;
    time_ = 0.0f;
    delayLeft_ = settings_.startDelay;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        Clear();
    }
}

void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::SpawnOne(const glm::vec3& position, const glm::quat& rotation) {
    // At the cap the new particle is dropped; no older one makes way for it.
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) {
        return;
    }
    Particle p;
    glm::vec3 offset(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    switch (settings_.emitterShape) {
        case EmitterShape::Point:
            break;
        case EmitterShape::Sphere: {
            // Direction and offset are drawn independently, so a particle need not fly straight
            // away from the centre.
            glm::vec3 d = random_.OnUnitSphere();
            direction = d;
            offset = random_.InsideUnitSphere() * settings_.shapeRadius;
            break;
        }
        case EmitterShape::Cone: {
            const glm::vec2 disc = random_.InsideUnitCircle();
            // One disc point sets both tilt and offset, so particles starting farther from the
            // axis lean further out, up to the cone angle at the rim.
            const float spread = std::tan(glm::radians(settings_.coneAngleDegrees));
            direction = glm::normalize(glm::vec3(disc.x * spread, 1.0f, disc.y * spread));
            offset = glm::vec3(disc.x, 0.0f, disc.y) * settings_.shapeRadius;
            break;
        }
    }
    p.position = position + rotation * offset;
    p.velocity = rotation * direction * random_.Range(settings_.speedMin, settings_.speedMax);
    p.lifetime = std::max(random_.Range(settings_.lifetimeMin, settings_.lifetimeMax), 1e-3f);
    p.startSize = random_.Range(settings_.sizeMin, settings_.sizeMax);
    p.startColor = Color::Lerp(settings_.colorMin, settings_.colorMax, random_.Value());
    particles_.push_back(p);
}

void ParticleEmitter::Emit(int count, const glm::vec3& position, const glm::quat& rotation) {
    for (int i = 0; i < count; ++i) {
        SpawnOne(position, rotation);
    }
}

void ParticleEmitter::Simulate(float dt, const glm::vec3& position, const glm::quat& rotation) {
    if (dt <= 0.0f) {
        return;
    }
    // Age and move what is there first, so a particle born this step starts at the emitter.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under the cap for this step's
    // spawns.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!emitting_) {
        return;
    }
    float step = dt;
    if (delayLeft_ > 0.0f) {
        // The delay uses up the front of the step and only the rest emits: with 0.1 s left and a
        // 0.25 s step, 0.15 s reaches the cycle.
        const float used = std::min(delayLeft_, step);
        delayLeft_ -= used;
        step -= used;
        if (step <= 0.0f) {
            return;
        }
    }
    const float duration = std::max(settings_.duration, 1e-3f);
    float remaining = step;
    while (remaining > 0.0f && emitting_) {
        // A chunk ends at the cycle's end at the latest, so a long step can span several loops.
        // With duration 1, time 0.75 and a step of 0.5, the chunks are 0.25 and 0.25.
        const float chunk = std::min(remaining, duration - time_);
        const float from = time_, to = time_ + chunk;
        while (nextBurst_ < settings_.bursts.size() &&
               settings_.bursts[nextBurst_].time < to + 1e-6f) {
            // A burst due before this chunk is passed over without emitting, but the index still
            // moves on.
            if (settings_.bursts[nextBurst_].time >= from - 1e-6f) {
                Emit(settings_.bursts[nextBurst_].count, position, rotation);
            }
            ++nextBurst_;
        }
        // The fraction is carried over: at rate 10, a 0.25 s chunk owes 2.5, emits 2 and keeps
        // 0.5, so the next one emits 3.
        emitDebt_ += settings_.rateOverTime * chunk;
        const int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole, position, rotation);
        time_ = to;
        remaining -= chunk;
        if (time_ >= duration - 1e-6f) {
            if (settings_.loop) {
                time_ = 0.0f;
                nextBurst_ = 0;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
        // Such a chunk does not reduce the remaining time, so the loop has to end here.
        if (chunk <= 0.0f) {
            break;
        }
    }
}

}  // namespace Engine
