/*
 * Ties a particle simulation to a scene object. Each update advances the emitter by game time or
 * real time, with the object's pose while it emits; drawing then turns each visible particle into
 * one sphere, disc or sprite. The emitter holds all the particle state, so control calls, bounds
 * and the liveness test read or change it there.
 */
#include "engine/render/fx/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {
namespace {

// Each system gets its own seed in creation order, so a run repeats exactly.
uint64_t NextSeed() {
    static uint64_t counter = 0x5eed;
    return ++counter;
}

}  // namespace

ParticleSystem::ParticleSystem() : emitter_({}, NextSeed()) {}

void ParticleSystem::SetStartColor(const Color& a, const Color& b) {
    emitter_.Settings().colorMin = a;
    emitter_.Settings().colorMax = b;
}

template <class Fn>
void ParticleSystem::ForSystems(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        fn(*system);
    }
}

void ParticleSystem::Play(bool withChildren) {
    // Goes straight to each emitter instead of calling Play on each system: the search already
    // covers the whole subtree, and a nested Play would search again and restart deeper emitters
    // several times.
    ForSystems(withChildren, [](ParticleSystem& s) { s.emitter_.Play(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSystems(withChildren, [clear](ParticleSystem& s) { s.emitter_.Stop(clear); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.emitter_.Clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) {
        return emitter_.IsAlive();
    }
    for (const ParticleSystem* s : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (s->emitter_.IsAlive()) {
            return true;
        }
    }
    return false;
}

void ParticleSystem::OnEnable() {
    // The base call puts the system on the list of live renderers; without it DrawAll and
    // CountLive would miss it.
    FxRenderer::OnEnable();
    // Starts this emitter alone. A child system has its own OnEnable and its own flag, so starting
    // children from here would override one that is set to wait.
    if (playOnEnable_) {
        emitter_.Play();
    }
}

void ParticleSystem::OnUpdate() {
    // Only emission reads the pose, and an idle emitter without particles has nothing to age:
    // most systems (a sword's, between charges) pass without a world read.
    if (!emitter_.IsEmitting()) {
        if (emitter_.Particles().empty()) {
            return;
        }
        const Time& time = GetWorld().GetTime();
        emitter_.Simulate(unscaled_ ? time.unscaledDeltaTime : time.deltaTime, glm::vec3(0.0f),
                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const Time& time = GetWorld().GetTime();
    const Transform& t = GetTransform();
    emitter_.Simulate(unscaled_ ? time.unscaledDeltaTime : time.deltaTime, t.Position(),
                      t.Rotation());
}

bool ParticleSystem::MayDraw() const {
    return !emitter_.Particles().empty();
}

Bounds ParticleSystem::GetLocalBounds() const {
    return GetBounds();
}

Bounds ParticleSystem::GetBounds() const {
    const auto particles = emitter_.Particles();
    if (particles.empty()) {
        return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    }
    // Particles are already in world space, so no matrix is applied. Starting at the first
    // particle keeps the object's position, which may be far away by now, out of the box.
    Bounds b(particles.front().position, glm::vec3(0.0f));
    for (const Particle& p : particles) {
        b.Encapsulate(Bounds(p.position, glm::vec3(p.startSize)));
    }
    return b;
}

void ParticleSystem::Draw(WorldDrawList& list) const {
    // DrawAll does not ask MayDraw, so the empty case is checked here too.
    if (emitter_.Particles().empty()) {
        return;
    }
    const ParticleEmitterSettings& s = emitter_.Settings();
    const Color tint = DrawColor();
    for (const Particle& p : emitter_.Particles()) {
        const Color color = p.ColorNow(s.endAlpha) * tint;
        const float size = p.SizeNow(s.endSizeFactor);
        if (color.a <= 0.0f || size <= 0.0f) {
            continue;
        }
        switch (s.particleShape) {
            case ParticleShape::Sphere:
                // The size is a diameter and the shape takes a radius: size 0.1 gives radius 0.05.
                // Sprites below use the full size as width and height.
                list.AddSphere(p.position, size * 0.5f, color);
                break;
            case ParticleShape::Disc:
                list.AddDisc(p.position, size * 0.5f, color, 12);
                break;
            case ParticleShape::Sprite:
                list.AddSprite(s.spriteKey, p.position, glm::vec2(size), color);
                break;
        }
    }
}

}  // namespace Engine
