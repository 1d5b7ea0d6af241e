// SummonerMonsterController: a boss that keeps summon slots by role and controls its summons.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "creatures/enemy/controllers/SimpleMonsterController.h"

namespace Quarn::Creature::Enemy {

class EnemyConfig;

/// What a summon wave creates: which enemy, and where.
struct SummonEntry {
    std::shared_ptr<const EnemyConfig> config;
    glm::vec3 position{0.0f};
};
using SummonOrder = std::vector<SummonEntry>;

/// Tells its summon processes which enemies to create in which slots, lists the summons of the
/// current life, shares its enrage with them and takes them with it when it dies.
///
/// A summon is taken under control only by a summoner in play, and only for the life that asked
/// for it (LifeNumber): one that arrives after its summoner died, or was pooled and spawned
/// again, stays a free enemy.
class SummonerMonsterController : public SimpleMonsterController {
public:
    /// Slots closer than this to a live summon are occupied.
    static constexpr float kSlotRadius = 0.5f;

    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    void OnDeath() override;
    void Crazy() override;

    /// Takes the summon under control; false (and nothing changes) when the summoner is not in
    /// play or the summon is null or dead.
    bool AddControlledSummon(SimpleMonsterController* summon);
    /// The same, for a summon requested during the life numbered life.
    bool AddControlledSummon(SimpleMonsterController* summon, std::uint64_t life);
    /// Listener on each summon's death.
    void SummonDeath(BaseEnemy* enemy);
    /// Every listed summon still in play dies; the list ends empty.
    void ClearSummons();

    SummonOrder GetEmptyPosEnemy(const std::vector<Engine::Ref<Engine::SceneObject>>& slots,
                                 const std::shared_ptr<const EnemyConfig>& config) const;
    SummonOrder GetNextSummonedAttackEnemyData() const;
    SummonOrder GetNextSummonedDefenseEnemyData() const;
    SummonOrder GetAllPositionEmptyEnemyData() const;
    SummonOrder GetMoveForwardEnemyData() const;

    /// Counts the summoner's lives; a summon request remembers the life it was made in.
    std::uint64_t LifeNumber() const { return life_; }
    /// Whether the summoner is alive and active.
    bool InPlay() const;
    const std::vector<Engine::Ref<SimpleMonsterController>>& Summons() const { return m_Summons; }

    std::shared_ptr<const EnemyConfig> shieldEnemyConfig;
    std::vector<Engine::Ref<Engine::SceneObject>> shieldEnemyPos;
    std::shared_ptr<const EnemyConfig> meleeEnemyConfig;
    std::vector<Engine::Ref<Engine::SceneObject>> meleeEnemyPos;
    std::shared_ptr<const EnemyConfig> midRangeEnemyConfig;
    std::vector<Engine::Ref<Engine::SceneObject>> midRangeEnemyPos;
    std::shared_ptr<const EnemyConfig> longRangeEnemyConfig;
    std::vector<Engine::Ref<Engine::SceneObject>> longRangeEnemyPos;

private:
    /// Whether a live summon stands within kSlotRadius of the slot.
    bool IsOccupied(const glm::vec3& slot) const;
    /// An entry per slot of the role (only the empty ones when asked).
    SummonOrder Slots(const std::vector<Engine::Ref<Engine::SceneObject>>& slots,
                      const std::shared_ptr<const EnemyConfig>& config, bool onlyEmpty) const;

    std::vector<Engine::Ref<SimpleMonsterController>> m_Summons;
    std::uint64_t life_ = 0;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::SummonerMonsterController;
}  // namespace Quarn::Game
