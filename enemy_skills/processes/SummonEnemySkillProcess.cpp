/*
 * Runs the summoner's waves and its enrage. The shared SkillStart asks the derived class for a
 * rule and an order of entries, plays the prelude, then handles the entries one by one: effect,
 * wait, spawn request, interval. Spawning is detached, so a monster may arrive after the wave has
 * moved on; its callback then uses the summoner's life number to decide whether it joins. Cast
 * data stays in the task, while the processes hold only settings.
 */
#include "enemy_skills/processes/SummonEnemySkillProcess.h"

#include <cstdint>

#include "creatures/enemy/MonsterSpawnManager.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Skill {

namespace {

using Creature::Enemy::SimpleMonsterController;
using Creature::Enemy::SummonerMonsterController;
using Creature::Enemy::SummonOrder;

/// What a wave reads of the run once: the difficulty, the enemy root and the current area.
struct WaveSetting {
    // These defaults stand when the summoner has no run: difficulty 1, no root and an empty area.
    float difficulty = 1.0f;
    Engine::Ref<Engine::SceneObject> root;
    std::string areaID;
};

// What the summoner's run says of the wave: its difficulty, enemy root and current area.
WaveSetting ReadRun(const Creature::Creature& summoner) {
    WaveSetting setting;
    if (summoner.Run() == nullptr) {
        return setting;
    }
    Game::GameManager& run = *summoner.Run();
    setting.difficulty = run.GetCurrentDifficulty();
    setting.root = run.GetEnemyRoot();
    // Either the world or its current area may be absent; the area ID then stays empty.
    if (const Game::WorldGenerator* world = run.GetWorldGenerator()) {
        if (world->curAreaNode != nullptr) {
            setting.areaID = world->curAreaNode->ID;
        }
    }
    return setting;
}

// A summon made for the summoner's life joins it. A wave runs on after its summoner's death,
// and one that lands after that life ended stays in the run as an enemy of its own, at the
// summoner's action speed; it is not taken into a later life of the pooled summoner.
void TakeUnderControl(const Engine::Ref<SummonerMonsterController>& summoner, std::uint64_t life,
                      SimpleMonsterController* summon) {
    // Skips a spawn that failed or is of another type, one already dead, a summoner that no longer
    // exists, and the summoner itself.
    SummonerMonsterController* owner = summoner.Get();
    if (summon == nullptr || summon->IsDead() || owner == nullptr ||
        static_cast<SimpleMonsterController*>(owner) == summon) {
        return;
    }
    // A false result means the summon did not join, so only the speed is passed on.
    if (!owner->AddControlledSummon(summon, life)) {
        summon->SetActionSpeed(owner->ActionSpeedCoef());
    }
}

}  // namespace

Engine::Task<void> SummonWaveSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    auto* found = creature->GetSceneObject().GetComponent<SummonerMonsterController>();
    if (found == nullptr) {
        co_return;
    }
    const Engine::Ref<SummonerMonsterController> summoner(found);
    // A pooled summoner keeps its object between lives, so the reference alone cannot tell them
    // apart; this number can.
    const std::uint64_t life = found->LifeNumber();
    const Rule rule = WaveRule();
    WaveSetting setting;
    SummonOrder entries;
    float extraPitch = 0.0f;
    switch (rule.prelude) {
        case Prelude::WaitThenSound:
            // Order and difficulty are fixed before the wait, so slots that change during it do
            // not alter the wave.
            setting = ReadRun(*found);
            entries = Entries(*found);
            // Only this prelude looks at the shuffled flag; the other two keep the summoner's
            // order whatever the rule says.
            if (rule.shuffled) {
                Shuffle(entries);
            }
            co_await Engine::Delay(kShuffledWaveWait);
            Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
            break;
        case Prelude::SoundThenAnimDelay:
            Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
            co_await Engine::Delay(Game::EnemySteps::ActionDelay(AnimDelay(), *found));
            // Read after the wind-up here, so the order reflects the slots as they are when it
            // ends.
            setting = ReadRun(*found);
            entries = Entries(*found);
            break;
        case Prelude::SoundAtOnce:
            setting = ReadRun(*found);
            // The sound's third argument is the action speed here, where the other preludes pass
            // 0.
            extraPitch = found->ActionSpeedCoef();
            Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, extraPitch);
            entries = Entries(*found);
            break;
    }
    // At difficulty 2 the default rule gives health 0.5 and attack 1. The attack wave gives health
    // 0.5 and attack 0.05, the defense wave health 1.6 and attack 1.
    const float hpCoef = setting.difficulty * rule.hpPerDifficulty;
    const float atkCoef = rule.atkPerHpCoef > 0.0f ? hpCoef * rule.atkPerHpCoef : 1.0f;
    for (const Creature::Enemy::SummonEntry& entry : entries) {
        // Tested inside the loop, so a wave with no entries ends without an error.
        if (!summonFX.IsValid()) {
            Engine::Log::Error("The summon wave of '{}' has no summon effect; nothing is summoned",
                               found->GetSceneObject().Name());
            co_return;
        }
        if (Engine::SceneObject* fx = summonFX.Instantiate(found->GetWorld(), setting.root.Get())) {
            fx->GetTransform().SetPosition(entry.position + glm::vec3(0.0f, kFxLift, 0.0f));
        }
        // No check of the summoner: once begun, the wave creates every entry (the cast stops
        // only when the summoner's object is destroyed).
        co_await Engine::Delay(fxDelaySummon);
        // Looked up again for each entry, because the spawner may disappear during the waits.
        if (!Game::MonsterSpawnManager::IsExist()) {
            Engine::Log::Error("A summon wave found no enemy spawner; nothing is summoned");
            co_return;
        }
        // The callback copies the reference and the life number, since it can run after this task
        // has ended. As creation is not awaited, the default waits of 0.35 and 0.5 seconds space
        // the requests 0.85 seconds apart, however long a monster takes to make.
        Game::MonsterSpawnManager::Instance()
            ->CreateMonster(entry.config, setting.root.Get(), entry.position, setting.areaID,
                            Quarn::Enemy::EnemyType::NormalEnemy, hpCoef, atkCoef,
                            [summoner, life](Game::BaseEnemy* spawned) {
                                auto* summon = spawned != nullptr
                                                   ? dynamic_cast<SimpleMonsterController*>(spawned)
                                                   : nullptr;
                                TakeUnderControl(summoner, life, summon);
                            })
            .Detach();
        co_await Engine::Delay(summonIntervalTime);
    }
}

// The order is returned by value, so the wave can shuffle its own copy without touching the
// summoner's slots.
SummonOrder SummonAllEnemySkillProcess::Entries(const SummonerMonsterController& summoner) const {
    return summoner.GetAllPositionEmptyEnemyData();
}

SummonOrder SummonMoveForwardEnemySkillProcess::Entries(
    const SummonerMonsterController& summoner) const {
    return summoner.GetMoveForwardEnemyData();
}

SummonOrder SummonAttackEnemySkillProcess::Entries(
    const SummonerMonsterController& summoner) const {
    return summoner.GetNextSummonedAttackEnemyData();
}

SummonOrder SummonDefenseEnemySkillProcess::Entries(
    const SummonerMonsterController& summoner) const {
    return summoner.GetNextSummonedDefenseEnemyData();
}

// Has no wait: sound and enrage happen in the same step. A creature without the summoner component
// gets neither.
Engine::Task<void> SummonedEnemyCrazySkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    if (auto* summoner = creature->GetSceneObject().GetComponent<SummonerMonsterController>()) {
        Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
        summoner->Crazy();
    }
    co_return;
}

}  // namespace Quarn::Skill
