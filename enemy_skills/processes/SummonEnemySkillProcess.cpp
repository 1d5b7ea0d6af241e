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
    if (const Game::WorldGenerator* world = run.GetWorldGenerator()) {
        if (world->curAreaNode != nullptr) {
            setting.areaID = world->curAreaNode->ID;
        }
    }
    return setting;
}

// The summoner's life this wave was cast in is still going.
bool SameLife(const Engine::Ref<SummonerMonsterController>& summoner, std::uint64_t life) {
    const SummonerMonsterController* alive = summoner.Get();
    return alive != nullptr && alive->InPlay() && alive->LifeNumber() == life;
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
    const std::uint64_t life = found->LifeNumber();
    const Rule rule = WaveRule();
    WaveSetting setting;
    SummonOrder entries;
    float extraPitch = 0.0f;
    switch (rule.prelude) {
        case Prelude::WaitThenSound:
            setting = ReadRun(*found);
            entries = Entries(*found);
            if (rule.shuffled) {
                Shuffle(entries);
            }
            co_await Engine::Delay(kShuffledWaveWait);
            if (!SameLife(summoner, life)) {
                co_return;
            }
            Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
            break;
        case Prelude::SoundThenAnimDelay:
            Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
            co_await Engine::Delay(Game::EnemySteps::ActionDelay(AnimDelay(), *found));
            if (!SameLife(summoner, life)) {
                co_return;
            }
            setting = ReadRun(*summoner.Get());
            entries = Entries(*summoner.Get());
            break;
        case Prelude::SoundAtOnce:
            setting = ReadRun(*found);
            extraPitch = found->ActionSpeedCoef();
            Game::EnemySteps::PlayShotSound(shootSFX, 1.0f, extraPitch);
            entries = Entries(*found);
            break;
    }
    const float hpCoef = setting.difficulty * rule.hpPerDifficulty;
    const float atkCoef = rule.atkPerHpCoef > 0.0f ? hpCoef * rule.atkPerHpCoef : 1.0f;
    for (const Creature::Enemy::SummonEntry& entry : entries) {
        if (summonFX.IsValid()) {
            Engine::SceneObject* root = setting.root.Get();
            if (Engine::SceneObject* fx = summonFX.Instantiate(found->GetWorld(), root)) {
                fx->GetTransform().SetPosition(entry.position + glm::vec3(0.0f, kFxLift, 0.0f));
            }
        }
        co_await Engine::Delay(fxDelaySummon);
        if (!SameLife(summoner, life)) {
            co_return;
        }
        if (!Game::MonsterSpawnManager::IsExist()) {
            Engine::Log::Error("A summon wave found no enemy spawner; nothing is summoned");
            co_return;
        }
        Game::MonsterSpawnManager::Instance()
            ->CreateMonster(entry.config, setting.root.Get(), entry.position, setting.areaID,
                            Quarn::Enemy::EnemyType::NormalEnemy, hpCoef, atkCoef,
                            [summoner, life](Game::BaseEnemy* spawned) {
                                auto* summon = spawned != nullptr
                                                   ? dynamic_cast<SimpleMonsterController*>(spawned)
                                                   : nullptr;
                                if (summon != nullptr && summoner.Get() != nullptr) {
                                    summoner->AddControlledSummon(summon, life);
                                }
                            })
            .Detach();
        co_await Engine::Delay(summonIntervalTime);
        if (!SameLife(summoner, life)) {
            co_return;
        }
    }
}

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

Engine::Task<void> SummonedEnemyCrazySkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    if (auto* summoner = creature->GetSceneObject().GetComponent<SummonerMonsterController>()) {
        summoner->Crazy();
    }
    co_return;
}

}  // namespace Quarn::Skill
