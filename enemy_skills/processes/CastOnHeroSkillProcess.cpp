// CastOnHeroSkillProcess: a delayed blast or a black hole laid where the hero stands.
#include "enemy_skills/processes/CastOnHeroSkillProcess.h"

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/hazards/BlackHoleController.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "enemy_skills/projectiles/DelayExplosionProjectile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

Engine::Task<void> CastOnHeroSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "CastOnHero") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    glm::vec3 spot = EnemySteps::HeroCreaturePosition(*creature);
    if (castOnCenter) {
        spot.x = 0.0f;
        co_await RotateToPosition(&creature->GetTransform(), spot, 0.0f, 0.2f, -1.0f);
    } else {
        co_await RotateToHero(creature);
    }
    Creature::Creature* layer = caster.Get();
    if (layer == nullptr || config == nullptr) {
        co_return;
    }
    Engine::SceneObject* blast = EnemySteps::CreateProjectileObject(config->castObj, *layer, spot);
    if (blast == nullptr) {
        co_return;
    }
    const float atk = layer->Attack() * config->atkMultiplier;
    if (auto* fuse = blast->GetComponent<DelayExplosionProjectile>()) {
        fuse->Setup(atk, explosionDelay, nullptr, EnemySteps::ShotClip(shootSFX));
        // Laid after its caster's death, which took that life's cast objects already: the
        // blast goes by itself once spent instead of waiting for the body's next life.
        if (!EnemySteps::IsAlive(caster)) {
            fuse->ReleaseWhenSpent();
        }
    } else if (auto* hole = blast->GetComponent<BlackHoleController>()) {
        EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
        hole->Setup(atk * holeDragInterval, holeExistTime, holeDragInterval, holeDragForce,
                    explosionDelay);
    }
    layer->RecordCastObj(blast);
}

}  // namespace Quarn::Game
