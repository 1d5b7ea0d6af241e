// DragonFireSkillProcess: a telegraphed weak fire, then a strong one that raises the dragon's
// attack for the rest of its life.
#include "enemy_skills/processes/DragonFireSkillProcess.h"

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

namespace {

// Runs a two-shot cast as one coroutine: the dragon turns to the hero, shows an aim mark, fires,
// waits, turns again and fires harder. Both shots go through Fire, which scales attack and flight
// speed by the factors it is given. The coroutine holds the dragon by a Ref and checks that it is
// alive before using it again after a wait, as it may have died meanwhile.
constexpr glm::vec3 kAboveHero(0.0f, 0.5f, 0.0f);
constexpr glm::vec3 kAimLift(0.0f, 0.15f, 0.0f);

}  // namespace

// Reads config unchecked, so a caller tests it first. With attack 100 and a multiplier of 1, a
// share of 0.25 gives 25 damage.
void DragonFireSkillProcess::Fire(Creature::Creature& dragon, const Engine::ObjectTemplate& fire,
                                  const glm::vec3& target, float share, float speedFactor) {
    const glm::vec3 from = EnemySteps::ShootOrigin(dragon);
    const glm::vec3 dir = EnemySteps::NormalizeOrZero(target - from);
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    ShotSteps::FireStraight(fire, dragon, from, dragon.Attack() * config->atkMultiplier * share,
                            config->flySpeed * speedFactor, config->atkRange, dir, &dragon);
}

Engine::Task<void> DragonFireSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || !castObj_1.IsValid()) {
        co_return;
    }
    if (ShotSteps::BoundConfig(*this, "DragonFire") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    co_await RotateToHero(creature);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    const glm::vec3 self = caster->GetTransform().Position();
    // Fixed before the aim mark appears, so the first fire goes where the hero stood then and
    // moving away avoids it. The second fire reads the position anew.
    const glm::vec3 target = EnemySteps::HeroPosition(*caster.Get()) + kAboveHero;
    CreateAimObj(self, aimObj, target - self, kAimLift);
    co_await Engine::Delay(aimObjShowTime_fire_1);
    if (!EnemySteps::IsAlive(caster) || config == nullptr) {
        co_return;
    }
    Fire(*caster.Get(), castObj_1, target, kFirstShare, 1.0f);
    // Without a second template the cast ends here and the attack does not rise.
    if (!castObj_2.IsValid()) {
        co_return;
    }
    co_await Engine::Delay(fire_interval);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    co_await RotateToHero(caster.Get());
    co_await Engine::Delay(aimObjShowTime_fire_2);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    co_await RotateToHero(caster.Get());
    if (!EnemySteps::IsAlive(caster) || config == nullptr) {
        co_return;
    }
    Creature::Creature& dragon = *caster.Get();
    Fire(dragon, castObj_2, EnemySteps::HeroPosition(dragon) + kAboveHero, kSecondShare,
         kSecondSpeed);
    // Raised after the shot, so this fire still uses the old attack: 100 becomes 120 for the next
    // cast, and 144 after that.
    dragon.SetAttack(dragon.Attack() * kAttackRise);
}

}  // namespace Quarn::Game
