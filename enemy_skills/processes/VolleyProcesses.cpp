// Archers' volleys: four arrows beside the hero, and rows of arrows sweeping the lane.
#include "enemy_skills/processes/VolleyProcesses.h"

#include <limits>

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/RunRandom.h"

namespace Quarn::Game {

namespace {

// Two archer casts share one firing helper: each turns the caster, fires one straight arrow at an
// aim point, waits, and repeats. The casting creature is held by a Ref because it may die during a
// wait, and its life is checked before and after each turn. The arrow itself leaves from the
// process's bound creature, and a failed shot ends the whole cast.
constexpr float kAboveHero = 0.5f;

// An arrow from the bound creature's shoot origin toward the target (its height counts).
bool ArrowFromBound(const Skill::BaseSkillProcess& process, const glm::vec3& target, float extra) {
    Creature::Creature* bound = process.creature.Get();
    const Skill::SkillConfig* config = process.config;
    if (bound == nullptr || config == nullptr || !config->castObj.IsValid()) {
        return false;
    }
    const glm::vec3 from = EnemySteps::ShootOrigin(*bound);
    const glm::vec3 dir = EnemySteps::NormalizeOrZero(target - from);
    // The extra is added after the multiplier, so it is not scaled: attack 20, multiplier 1.5 and
    // extra 25 give 55 damage.
    return ShotSteps::FireStraight(config->castObj, *bound, from,
                                   bound->Attack() * config->atkMultiplier + extra,
                                   config->flySpeed, config->atkRange, dir, bound) != nullptr;
}

}  // namespace

bool FourArrowSkillProcess::ShootPlayer(const glm::vec3& targetPos) {
    return ArrowFromBound(*this, targetPos, 0.0f);
}

Engine::Task<void> FourArrowSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "FourArrow") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    const int draw = RunRandom::Source().Range(0, std::numeric_limits<std::int32_t>::max());
    // One draw decides the pattern for the whole cast, even giving A and odd giving B. The offsets
    // are added to the hero's x: at x 0.3, pattern A aims at 0.1, 0.5, 0.3 and -0.1.
    const std::vector<float>& pattern = draw % 2 == 0 ? shootSideBiasA : shootSideBiasB;
    // A pattern with fewer than four offsets shortens the volley instead of being read past its
    // end.
    for (std::size_t i = 0; i < 4 && i < pattern.size(); ++i) {
        if (!EnemySteps::IsAlive(caster)) {
            co_return;
        }
        co_await RotateToHero(caster.Get(), 0.0f, rotateWaitTime, -1.0f);
        if (!EnemySteps::IsAlive(caster)) {
            co_return;
        }
        // Read after the turn, so each arrow aims at where the hero stands when it is fired.
        const glm::vec3 target =
            EnemySteps::HeroPosition(*caster.Get()) + glm::vec3(pattern[i], kAboveHero, 0.0f);
        if (!ShootPlayer(target)) {
            co_return;
        }
        co_await Engine::Delay(eachArrowWaitTime);
    }
    co_await Engine::NextFrame();
}

bool RowArrowSkillProcess::Shoot(const glm::vec3& target, std::int64_t extraDmg) {
    return ArrowFromBound(*this, target, static_cast<float>(extraDmg));
}

Engine::Task<void> RowArrowSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "RowArrow") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    const std::int64_t extra = EnemySteps::HealthShareExtra(*creature, kHealthShare);
    Engine::Random& random = RunRandom::Source();
    for (int row = 0; row < rowNum; ++row) {
        for (int i = 0; i < shootNum; ++i) {
            if (!EnemySteps::IsAlive(caster)) {
                co_return;
            }
            // With 10 arrows the step is 0.2, so both sweep rows run from -1.0 to 0.8 and never
            // reach 1.0. A shootNum of zero skips the inner loop and with it the division.
            const float x =
                row < 2 ? (2.0f / static_cast<float>(shootNum)) * static_cast<float>(i) - 1.0f
                        : random.Range(-1.0f, 1.0f);
            const glm::vec3 target(x, kAboveHero,
                                   EnemySteps::HeroCreaturePosition(*caster.Get()).z);
            co_await RotateToPosition(&caster->GetTransform(), target, 0.0f, rotateWaitTime, -1.0f);
            if (!EnemySteps::IsAlive(caster)) {
                co_return;
            }
            if (!Shoot(target, extra)) {
                co_return;
            }
            co_await Engine::Delay(eachArrowWaitTime);
        }
        co_await Engine::Delay(eachRowWaitTime);
    }
}

}  // namespace Quarn::Game
