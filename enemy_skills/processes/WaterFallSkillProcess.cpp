// WaterFallSkillProcess: two waves of lobs around the hero, each with a share of its health.
#include "enemy_skills/processes/WaterFallSkillProcess.h"

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/projectiles/EnemyThrowProjectile.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "run/RunRandom.h"

namespace Quarn::Game {

namespace {

// Throws two timed waves of lobs at random points around the hero, marking each landing spot
// before the ball is made. SkillStart fixes the health share once, then works out damage and
// flight time per lob and hands both to Lob, which picks the spot and launches. The caster must be
// alive when its turn ends; after that the waves need only that it still exists. A lob that cannot
// be made stops the rest.
constexpr float kFirstSpread = 0.2f;
constexpr float kSecondSpread = 0.15f;
constexpr float kFirstStep = 0.25f;
constexpr float kSecondStep = 0.05f;

}  // namespace

float WaterFallSkillProcess::LobTime(int wave, int i) const {
    // With arriveTime 1.5, first-wave flights last 1.5 to 2.5 seconds and second-wave flights 1.5
    // to 2.95. Added to the 0.15 launch gap, the growing flight time spaces landings about 0.4 and
    // 0.2 seconds apart.
    return arriveTime + static_cast<float>(i) * (wave == 0 ? kFirstStep : kSecondStep);
}

bool WaterFallSkillProcess::Lob(Creature::Creature& creature, float zSpread, float flyTime,
                                float damage) {
    Engine::Random& random = RunRandom::Source();
    const float x = random.Range(-1.0f, 1.0f);
    const float hz = EnemySteps::HeroCreaturePosition(creature).z;
    const float r = random.Range(-zSpread, zSpread);
    // The mark and the landing point share x and hz + r, so they agree even if the hero moves on.
    // With the hero at z 10, second-wave spots lie between 9.85 and 10.15.
    EnemySteps::GroundHint(hintObj, creature, x, hz + r);
    if (config == nullptr || !config->castObj.IsValid()) {
        return false;
    }
    glm::vec3 launch = EnemySteps::ShootOrigin(creature);
    launch.y = EnemySteps::HeroPosition(creature).y;
    Engine::SceneObject* ball =
        EnemySteps::CreateProjectileObject(config->castObj, creature, launch);
    if (ball == nullptr) {
        return false;
    }
    if (auto* lob = ball->GetComponent<EnemyThrowProjectile>()) {
        lob->Setup(damage, glm::vec3(x, 0.0f, hz + r), flyTime, nullptr);
    }
    return true;
}

Engine::Task<void> WaterFallSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    co_await RotateToHero(creature);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    // Fixed at the start: what the hero loses during the waves does not lighten them.
    const float extra =
        static_cast<float>(EnemySteps::HealthShareExtra(*caster.Get(), kHealthShare));
    const float multiplier = config != nullptr ? config->atkMultiplier : 0.0f;
    const int waves[2] = {kFirstWave, kSecondWave};
    const float spreads[2] = {kFirstSpread, kSecondSpread};
    for (int wave = 0; wave < 2; ++wave) {
        if (wave == 1) {
            co_await Engine::Delay(kWavePause);
        }
        for (int i = 0; i < waves[wave]; ++i) {
            // A dead enemy still throws from where it stands; a destroyed one has no place.
            Creature::Creature* thrower = caster.Get();
            if (thrower == nullptr) {
                co_return;
            }
            // Attack is read for each lob, so a change during the waves counts.
            const float damage = thrower->Attack() * multiplier + extra;
            if (!Lob(*thrower, spreads[wave], LobTime(wave, i), damage)) {
                co_return;
            }
            co_await Engine::Delay(kLobInterval);
        }
    }
}

}  // namespace Quarn::Game
