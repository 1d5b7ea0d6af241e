/*
 * Passes the dragon bullet's hits and kills to the hero's dragon events, and lets a wind zone bend
 * whatever enters it through the IWind interface.
 */
#include "run/weapons/DragonProjectile.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/weapons/BasicArrow.h"

namespace Quarn::Game {

void DragonProjectile::Setup(Skill::BaseSkill* skill, float damage, float speed, float liveDistance,
                             int maxPierce, float pierceDmgMulti, const glm::vec3& dir, bool,
                             bool) {
    Projectile::Setup(skill, damage, speed, liveDistance, maxPierce, pierceDmgMulti, dir, false,
                      false);
    // SetDragonBreathCoef adds to this value, so coefficients must be given after Setup: 0.2 and
    // then 0.3 make 0.5, while anything given earlier is lost.
    dragonBreathMulti = 0.0f;
}

void DragonProjectile::OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool, bool) {
    if (BaseHero* hero = RunHero(); hero != nullptr && !hero->OnDragonHitEnemy.Empty()) {
        hero->OnDragonHitEnemy.Invoke(enemy, damage);
    }
}

void DragonProjectile::OnKillEnemy(BaseEnemy* enemy) {
    if (BaseHero* hero = RunHero(); hero != nullptr && !hero->OnDragonKillEnemy.Empty()) {
        hero->OnDragonKillEnemy.Invoke(enemy);
    }
}

void WindArea::OnTriggerEnter(Engine::Collider& other) {
    // IWind is not itself a component type, so each component is cast in turn; the first match
    // takes the wind and the search ends.
    for (Engine::Component* component : other.GetSceneObject().AllComponents()) {
        if (auto* wind = dynamic_cast<IWind*>(component)) {
            wind->OnWindEffect(windForce, endValueTime);
            return;
        }
    }
}

}  // namespace Quarn::Game
