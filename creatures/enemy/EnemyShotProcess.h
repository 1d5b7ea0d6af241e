// EnemyShotProcess: the straight shots of the enemies' ranged skills.
#pragma once

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Creature::Enemy {

/// Fires shotCount projectiles at once from the caster's shooting origin toward where the hero
/// stands, fanned across spreadX, each hurting the hero by the caster's attack times the skill's
/// multiplier (through the monster damage formula). The shots are the caster's cast objects, so
/// they go when it dies. Shared by every enemy whose skill names it; a cast keeps nothing here.
class EnemyShotProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Quarn::Creature::Creature* caster) override;

    Engine::ObjectTemplate projectile;
    int shotCount = 1;
    float spreadX = 0.5f;
    float speed = 6.0f;
    float life = 3.0f;
};

}  // namespace Quarn::Creature::Enemy
