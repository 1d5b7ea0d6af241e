#pragma once

#include "engine/render/fx/FxRenderer.h"
#include "engine/render/fx/ParticleEmitter.h"

namespace Engine {

/// A particle emitter on a scene object: it simulates each frame at the object's position
/// (game time, so it holds while the game is paused, unless set to real time) and draws its
/// particles as shaded spheres, flat discs or sprites. Play, Stop and Clear act on this
/// system and, by default, on the systems of its children too.
class ParticleSystem : public FxRenderer {
public:
    ParticleSystem();

    ParticleEmitter& Emitter() { return emitter_; }
    const ParticleEmitter& Emitter() const { return emitter_; }
    ParticleEmitterSettings& Settings() { return emitter_.Settings(); }

    /// Whether enabling the system starts it (true by default, so a spawned effect plays).
    bool PlayOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
    bool UsesUnscaledTime() const { return unscaled_; }
    void SetUsesUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
    /// Sets the two-colour range new particles take their start colour from.
    void SetStartColor(const Color& a, const Color& b);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Emitting now.
    bool IsPlaying() const { return emitter_.IsEmitting(); }
    /// Emitting, or particles left (this system only, or with its children).
    bool IsAlive(bool withChildren = true) const;
    size_t ParticleCount() const { return emitter_.ParticleCount(); }

    void OnEnable() override;
    void OnUpdate() override;

    Bounds GetLocalBounds() const override;
    Bounds GetBounds() const override;
    void Draw(WorldDrawList& list) const override;
    bool MayDraw() const override;

private:
    template <class Fn>
    void ForSystems(bool withChildren, Fn&& fn);

    ParticleEmitter emitter_;
    bool playOnEnable_ = true;
    bool unscaled_ = false;
};

}  // namespace Engine
