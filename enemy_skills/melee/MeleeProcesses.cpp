/*
 * Runs the timed steps of four enemy casts against the hero: a fire breath with a health drain, a
 * jump that trades health, and two knight attacks that show where a blow will fall. Each
 * SkillStart is a coroutine, and the casts that use their creature after a wait take a CastLife
 * first and ask it again afterwards, because the enemy may die or be reused in between. Turns and
 * the drain are detached, so they run beside the cast's own waits. Damage leaves through Hurt,
 * while the knights' casts only place their telegraphs and hold the time.
 */
#include "enemy_skills/melee/MeleeProcesses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Skill {

namespace {

using Game::EnemySteps::CastLife;
using Game::EnemySteps::WaitInLife;

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// In the default rounding mode a half goes to the even neighbour, so 20.5 gives 20 and 21.5 gives
// 22.
std::int64_t RoundHalfEven(float value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// Takes a positive amount and sends it negated as a health change. Health is not written here: the
// listeners of the event apply it, and without listeners nothing happens.
void Hurt(Creature::Creature& target, Game::DamageOrigin origin, std::int64_t amount) {
    if (!target.OnHealthValueChange.Empty()) {
        target.OnHealthValueChange.Invoke(nullptr, origin, -amount, false, false);
    }
}

// The knights' telegraphs are raised a little and shifted across the lane.
glm::vec3 TelegraphOffset(float xOffset) {
    return {xOffset, 0.15f, 0.0f};
}

}  // namespace

// --- fire breath ---------------------------------------------------------------------------

Engine::Task<void> DragonFireBreathSkillProcess::SkillStart(Creature::Creature* creature) {
    // The first breath effect is required: without it the whole cast is skipped, drain included.
    // The wall and the second effect are optional.
    if (creature == nullptr || !fireBreath_176.IsValid()) {
        co_return;
    }
    const CastLife life(*creature);
    // The dragon faces the lane's centre line at the hero's height.
    co_await RotateToCenter(creature);
    if (!co_await WaitInLife(life, 0.4f)) {
        co_return;
    }
    // Used without a null check because WaitInLife has just reported that this life still holds.
    Creature::Creature* dragon = life.Get();
    if (firewall.IsValid()) {
        // The wall hangs under the dragon's parent, not the dragon, so the dragon's own turning
        // does not swing it around.
        Engine::Transform* parent = dragon->GetTransform().Parent();
        if (Engine::SceneObject* wall = firewall.Instantiate(
                dragon->GetWorld(), parent != nullptr ? &parent->GetSceneObject() : nullptr)) {
            const glm::vec3 heroAt = Game::EnemySteps::HeroCreaturePosition(*dragon);
            wall->GetTransform().SetPosition(glm::vec3(0.0f, heroAt.y, heroAt.z));
            dragon->RecordCastObj(wall);
        }
    }
    // Runs beside the effects. The waits below add up to 1.76 + 1.15 + 1.04 = 3.95 s, so the cast
    // lasts just longer than the 3.9 s drain.
    DmgToPlayer(kDrainSeconds, kDrainShare, life).Detach();
    FireBreath(fireBreath_176, *dragon);
    if (!co_await WaitInLife(life, 1.76f + 1.15f)) {
        co_return;
    }
    FireBreath(fireBreath_104, *life.Get());
    co_await Engine::Delay(1.04f);
}

void DragonFireBreathSkillProcess::FireBreath(const Engine::ObjectTemplate& firebreath,
                                              Creature::Creature& dragon) {
    // The sound comes before the template check, so it is played even when there is no effect to
    // show.
    Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    if (!firebreath.IsValid()) {
        return;
    }
    // The breath starts at the dragon's own object unless it is an enemy with a shoot origin set.
    Engine::SceneObject* origin = &dragon.GetSceneObject();
    if (const auto* enemy = dynamic_cast<const Game::BaseEnemy*>(&dragon)) {
        if (Engine::SceneObject* mouth = enemy->m_projectileShootOrigin.Get()) {
            origin = mouth;
        }
    }
    if (Engine::SceneObject* breath = firebreath.Instantiate(dragon.GetWorld(), origin)) {
        dragon.RecordCastObj(breath);
    }
}

Engine::Task<void> DragonFireBreathSkillProcess::DmgToPlayer(float secs, float playerLifeCost,
                                                             CastLife dragon) {
    Creature::Creature* breather = dragon.Get();
    Game::BaseHero* found = breather != nullptr ? RunHero(breather) : nullptr;
    if (found == nullptr) {
        co_return;
    }
    // The hero is held by reference and looked up after each wait, as he may be gone before the
    // drain is over.
    const Engine::Ref<Game::BaseHero> hero(found);
    const std::int64_t hits = RoundHalfEven(secs / kDrainHitSeconds);
    // Also guards the division below: 0.04 s rounds to 0 hits.
    if (hits <= 0) {
        co_return;
    }
    const float multiplier = config != nullptr ? config->atkMultiplier : 1.0f;
    const auto floor = static_cast<std::int64_t>(breather->Attack() * multiplier);
    // The amount is fixed once, from the health at the start. With 1000 health and 39 hits, 800 /
    // 39 is about 20.5 and rounds to 21, so the drain takes 819 in all; an attack of 30 would
    // raise each hit to 30.
    const std::int64_t perHit = std::max(RoundHalfEven(static_cast<float>(found->CurrentHealth()) *
                                                       playerLifeCost / static_cast<float>(hits)),
                                         floor);
    float remaining = secs;
    for (std::int64_t i = 0; i < hits; ++i) {
        // The last wait is cut to what is left: 0.26 s makes 3 hits, after waits of 0.1, 0.1 and
        // 0.06. The wait comes first, so no hit lands at the very start.
        const float step = std::min(remaining, kDrainHitSeconds);
        remaining -= step;
        if (!co_await WaitInLife(dragon, step) || hero.Get() == nullptr) {
            co_return;
        }
        Hurt(*hero.Get(), Game::DamageOrigin::EnemyAttack, perHit);
    }
}

// --- jump ----------------------------------------------------------------------------------

Engine::Task<void> JumpSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    if (!co_await WaitInLife(life, animDelay)) {
        co_return;
    }
    Creature::Creature* jumper = life.Get();
    Game::BaseHero* hero = RunHero(jumper);
    if (hero == nullptr) {
        co_return;
    }
    // With 300 enemy health and 500 hero health, the hero takes 300 and the enemy 500. Reading the
    // hero's health after his loss could give the enemy only 200.
    const std::int64_t enemyHealth = jumper->CurrentHealth();
    const std::int64_t heroHealth = hero->CurrentHealth();
    Hurt(*hero, Game::DamageOrigin::EnemyAttack, enemyHealth);
    Hurt(*jumper, Game::DamageOrigin::Hero, heroHealth);
    Engine::Log::Error("to hero dmg {}, to enemy dmg {}", enemyHealth, heroHealth);
}

// --- black knight --------------------------------------------------------------------------

Engine::Task<void> BlackKnightShieldAttackSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    RotateToHero(creature, shieldAttackOffsetAngle, 0.2f, -1.0f).Detach();
    const glm::vec3 from = creature->GetTransform().Position();
    const glm::vec3 toHero = Game::EnemySteps::HeroPosition(*creature) - from;
    // The same angle is given to the turn above, so knight and telegraph point the same way. At 5
    // degrees a direction of (0, 0, -1) becomes about (-0.09, 0, -1.0).
    const glm::vec3 dir = glm::angleAxis(glm::radians(shieldAttackOffsetAngle), kUp) * toHero;
    CreateAimObj(from, aimObj, dir, TelegraphOffset(xOffset));
    co_await Engine::Delay(aimObjShowTime + prepareTime);
}

Engine::Task<void> BlackKnightStraightChopProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    RotateToHero(creature).Detach();
    // Taken before the wind-up, so a hero who moves during it is not followed; the telegraph's
    // start point is read after the wait instead.
    const glm::vec3 dir =
        Game::EnemySteps::HeroPosition(*creature) - creature->GetTransform().Position();
    co_await Engine::Delay(prepareTime);
    // The plain delay does not stop when the knight goes, so he is looked up again before his
    // position is read.
    if (Creature::Creature* knight = life.Object()) {
        CreateAimObj(knight->GetTransform().Position(), aimObj, dir, TelegraphOffset(xOffset));
    }
    co_await Engine::Delay(aimObjShowTime);
}

}  // namespace Quarn::Skill
