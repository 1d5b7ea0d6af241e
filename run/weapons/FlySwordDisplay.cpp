/*
 * Turns a flying sword's cooldown and thunder events into a material fill, particle colours and a
 * glow. FlySwordCDShower and FlySwordChargeFXController subscribe in OnStart and unsubscribe in
 * OnDestroy, with hooked_ recording that the subscription was made; in between they act only when
 * the sword raises an event. The sword, renderer, particles and glow are looked up through their
 * references at each use, and a missing one just skips that step.
 */
#include "run/weapons/FlySwordDisplay.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/fx/FxRenderer.h"
#include "engine/render/fx/ParticleSystem.h"
#include "run/pools/EffectPoolManager.h"
#include "run/weapons/FlySword.h"

namespace Quarn::Game {

void SetVerticalBounds(Engine::FxRenderer& renderer) {
    const Engine::Bounds bounds = renderer.GetLocalBounds();
    // Centre and half-size give the two ends: centre 0.5 with extent 1.5 spans -1 to 2.
    renderer.Material().SetFloat("_YMin", bounds.center.y - bounds.extents.y);
    renderer.Material().SetFloat("_YMax", bounds.center.y + bounds.extents.y);
}

float FlySwordCDShower::Progress(float current, float full) {
    // Written as a negated comparison so that a NaN length also lands here; "full <= 0" would let
    // it through to the division.
    if (!(full > 0.0f) || !std::isfinite(full) || !std::isfinite(current)) {
        return current > 0.0f ? 0.0f : 1.0f;
    }
    // With 3 seconds left of 12 the fill is 0.75, and it reaches 1 when nothing is left.
    return 1.0f - current / full;
}

void FlySwordCDShower::OnStart() {
    if (Engine::FxRenderer* renderer = swordRenderer.Get()) {
        SetVerticalBounds(*renderer);
        // Shown as full until the first update event, since the sword's current cooldown is not
        // read here.
        renderer->Material().SetFloat("_Progress", 1.0f);
    }
    if (FlySword* sword = handler.Get()) {
        sword->OnCoolDownUpdate.Add(this, &FlySwordCDShower::OnCoolDownUpdate);
        hooked_ = true;
    }
}

void FlySwordCDShower::OnDestroy() {
    // The sword may be gone before its display; the reference is then null and there is nothing to
    // unsubscribe from.
    if (FlySword* sword = handler.Get(); sword != nullptr && hooked_) {
        sword->OnCoolDownUpdate.Remove(this, &FlySwordCDShower::OnCoolDownUpdate);
    }
    hooked_ = false;
}

void FlySwordCDShower::OnCoolDownUpdate(float current, float full) {
    if (Engine::FxRenderer* renderer = swordRenderer.Get()) {
        renderer->Material().SetFloat("_Progress", Progress(current, full));
    }
}

void FlySwordChargeFXController::OnStart() {
    if (FlySword* sword = flySword.Get()) {
        sword->OnCoolDownStartCB.Add(this, &FlySwordChargeFXController::OnCoolDownStart);
        sword->OnCoolDownFinishCB.Add(this, &FlySwordChargeFXController::OnCoolDownFinish);
        sword->OnDecideThunder.Add(this, &FlySwordChargeFXController::OnDecideThunder);
        hooked_ = true;
    }
}

void FlySwordChargeFXController::OnDestroy() {
    if (FlySword* sword = flySword.Get(); sword != nullptr && hooked_) {
        sword->OnCoolDownStartCB.Remove(this, &FlySwordChargeFXController::OnCoolDownStart);
        sword->OnCoolDownFinishCB.Remove(this, &FlySwordChargeFXController::OnCoolDownFinish);
        sword->OnDecideThunder.Remove(this, &FlySwordChargeFXController::OnDecideThunder);
    }
    hooked_ = false;
}

void FlySwordChargeFXController::OnCoolDownStart() {
    if (Engine::ParticleSystem* particles = ps.Get()) {
        particles->SetStartColor(cdColor1, cdColor2);
    }
}

void FlySwordChargeFXController::OnCoolDownFinish() {
    if (Engine::ParticleSystem* particles = ps.Get()) {
        particles->SetStartColor(readyColor1, readyColor2);
    }
}

void FlySwordChargeFXController::OnDecideThunder(bool isThunder) {
    // Without a pool manager there is no setting to read, so effects count as on.
    const bool vfxOn =
        !Effect::EffectPoolManager::IsExist() || Effect::EffectPoolManager::Instance()->isVFXOn;
    if (!vfxOn) {
        return;
    }
    if (Engine::SceneObject* glow = FXObj.Get()) {
        glow->SetActive(isThunder);
    }
}

void CooldownEffect::OnStart() {
    // A renderer assigned beforehand wins; the one on this object is only the fallback.
    if (!weaponRenderer) {
        weaponRenderer = GetComponent<Engine::FxRenderer>();
    }
    if (Engine::FxRenderer* renderer = weaponRenderer.Get()) {
        SetVerticalBounds(*renderer);
    }
}

}  // namespace Quarn::Game
