/*
 * Drives an effect from Play to End. Play resets the clock and starts the particle systems,
 * OnUpdate advances the clock and decides when the effect is over, and End passes the object to
 * the end action or destroys it.
 */
#include "engine/render/fx/Effect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/fx/ParticleSystem.h"
#include "engine/render/fx/TrailRenderer.h"

namespace Engine {

void Effect::Play() {
    playing_ = true;
    elapsed_ = 0.0f;
    for (ParticleSystem* s : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        s->Play(false);
    }
    for (TrailRenderer* t : GetSceneObject().GetComponentsInChildren<TrailRenderer>(true)) {
        t->Clear();
    }
}

// Leaves playing_ set, so OnUpdate still runs and ends the effect later.
void Effect::Stop(bool clear) {
    for (ParticleSystem* s : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        s->Stop(false, clear);
    }
}

void Effect::Clear() {
    for (ParticleSystem* s : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        s->Clear(false);
    }
    for (TrailRenderer* t : GetSceneObject().GetComponentsInChildren<TrailRenderer>(true)) {
        t->Clear();
    }
}

bool Effect::End() {
    if (!playing_) {
        return false;
    }
    // Cleared before the end action runs, so a nested End returns false and the next OnEnable
    // starts the effect afresh.
    playing_ = false;
    Stop(true);
    if (endAction_) {
        endAction_(*this);
    } else {
        GetSceneObject().Destroy();
    }
    return true;
}

void Effect::OnEnable() {
    if (!playing_) {
        Play();
    }
}

void Effect::OnUpdate() {
    if (!playing_) {
        return;
    }
    elapsed_ += GetWorld().GetTime().deltaTime;
    // With a duration of 1 and frames of 0.4 s, the clock reads 0.4, 0.8, 1.2 and the effect ends
    // on the third update.
    if (duration_ >= 0.0f) {
        if (elapsed_ >= duration_) {
            End();
        }
        return;
    }
    bool alive = false;
    for (ParticleSystem* s : GetSceneObject().GetComponentsInChildren<ParticleSystem>(false)) {
        alive = alive || s->IsAlive(false);
    }
    // Requiring elapsed time keeps an effect from ending on a zero-length frame right after Play,
    // before any particle could appear.
    if (!alive && elapsed_ > 0.0f) {
        End();
    }
}

}  // namespace Engine
