// Dragon: hovering beside the hero, bobbing, and spitting bullets at the target.
#include "run/summons/Dragon.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "run/summons/DragonBullet.h"
#include "run/summons/SummonSupport.h"

namespace Quarn::Game {

// Keeps a summon near the hero and fires a bullet whenever the cooldown is over and the target is
// near enough. UpdateSummon decides when, and AttackTarget builds the bullet and restarts the
// cooldown. RandomFloat moves only the child node, so the bobbing changes neither the measured
// range nor the point a bullet starts from.
float Dragon::FullCoolDown() const {
    return SummonFullCoolDown(gameManager.Get(), m_skill);
}

float Dragon::ValidDistance() const {
    return SummonReach(gameManager.Get(), m_skill);
}

void Dragon::ResetPosition() {
    Summons::ResetPosition();
    const glm::vec3 p = RunRandom::Source().InsideUnitSphere();
    // The random point spreads the dragon up to 0.4 sideways, 0.2 to 1.0 above the hero's position
    // and 0 to 0.4 behind it along z.
    GetTransform().SetLocalPosition(HeroPosition() +
                                    glm::vec3(p.x * 0.4f, p.y * 0.4f + 0.6f, p.z * 0.2f - 0.2f));
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Dragon::UpdateSummon() {
    if (attackCoolDown > 0.0f) {
        attackCoolDown -= GetWorld().GetTime().deltaTime;
        // The update that uses up the cooldown does not fire. With 0.01 s left and a 0.02 s frame
        // it drops to -0.01, and the shot can come on the next update.
        return;
    }
    const Creature::Creature* target = m_Target.Get();
    if (target != nullptr && glm::distance(GetTransform().Position(),
                                           target->GetTransform().Position()) < ValidDistance()) {
        AttackTarget();
    }
}

void Dragon::RandomFloat() {
    Engine::SceneObject* bob = floatObj.Get();
    if (bob == nullptr) {
        return;
    }
    // Height is added to the time, so dragons at different heights bob out of step. At a steady
    // height, speed 4 gives one cycle in about 1.57 s, 0.1 up and down.
    const double phase =
        (static_cast<double>(GetTransform().Position().y) + GetWorld().GetTime().time) *
        m_floatSpeed;
    bob->GetTransform().SetLocalPosition(
        glm::vec3(0.0f, static_cast<float>(std::sin(phase)) * m_floatMagnitude, 0.0f));
}

void Dragon::MarkRelease(std::function<void()> onRelease) {
    if (onRelease) {
        onRelease();
    }
    GetSceneObject().Destroy();
}

void Dragon::AttackTarget() {
    const Creature::Creature* target = m_Target.Get();
    GameManager* run = gameManager.Get();
    if (bullet.IsValid() && target != nullptr && m_skill != nullptr && run != nullptr) {
        // The bullet is placed under the run's node, not under the dragon, so it does not follow
        // the dragon's movement.
        Engine::SceneObject* shot = bullet.Instantiate(GetWorld(), run->GetCastObjNode());
        if (shot != nullptr) {
            const glm::vec3 here = GetTransform().Position();
            shot->GetTransform().SetPosition(here);
            // The bullet flies with the live set-up and carries its damage itself; the set-up
            // that takes a damage is retired and would leave the bullet hanging in the air.
            if (auto* projectile = shot->GetComponent<Projectile>()) {
                projectile->gameManager = gameManager;
                // Damage is passed as 0 here because SetDamage supplies it below. The aim is the
                // target's position at this moment, and the player's forward speed is added to the
                // skill's: 5 and 10 give 15.
                projectile->Setup(m_skill,
                                  run->Formula().GetPlayerSpeedForward() + m_skill->flySpeed(),
                                  ValidDistance(), 0, target->GetTransform().Position() - here);
            }
            if (auto* breath = shot->GetComponent<DragonProjectile>()) {
                breath->SetDragonBreathCoef(dragonBreathMulti);
            }
            if (auto* own = shot->GetComponent<DragonBullet>()) {
                own->SetDamage(run->Formula().GetDragonDmg(m_skill->baseAtk()));
            }
        }
    }
    // Outside the checks, so a shot that could not be made also waits a full cooldown instead of
    // being tried again every frame.
    attackCoolDown = FullCoolDown();
}

}  // namespace Quarn::Game
