/*
 * Keeps the list of summons that belong to the summoner's current life and works out which enemies
 * a wave should create. AddControlledSummon lists a summon and subscribes to its death, and
 * SummonDeath undoes both. Init and ClearSummons unsubscribe before they empty the list, so no
 * listed summon keeps a listener to a list it has left. The order getters create nothing: they
 * build entries from the role slots and, except for melee, test them against the same list.
 */
#include "creatures/enemy/boss/SummonerMonsterController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/controllers/NodePositions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Creature::Enemy {

namespace {

// Stricter than a null check: a disabled summon stays listed but does not hold its slot.
bool IsLive(const SimpleMonsterController* summon) {
    return summon != nullptr && summon->IsActiveAndEnabled() && !summon->IsDead();
}

void Append(SummonOrder& into, SummonOrder more) {
    into.insert(into.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}

}  // namespace

void SummonerMonsterController::Init(std::shared_ptr<const CreatureConfig> creatureConfig,
                                     float hpCoef, float atkCoef) {
    SimpleMonsterController::Init(std::move(creatureConfig), hpCoef, atkCoef);
    // Summons of an earlier life are forgotten, and no longer hear this summoner.
    for (const auto& summon : m_Summons) {
        if (SimpleMonsterController* listed = summon.Get()) {
            listed->OnEnemyDeath.Remove(this, &SummonerMonsterController::SummonDeath);
        }
    }
    m_Summons.clear();
    // Requests made before this point carry the old number, so AddControlledSummon turns their
    // summons away.
    ++life_;
}

bool SummonerMonsterController::InPlay() const {
    return GetSceneObject().ActiveInHierarchy() && !IsDead();
}

bool SummonerMonsterController::AddControlledSummon(SimpleMonsterController* summon) {
    // Passing the current number makes the life check always succeed; a delayed request must pass
    // the number it saved when it was made.
    return AddControlledSummon(summon, life_);
}

bool SummonerMonsterController::AddControlledSummon(SimpleMonsterController* summon,
                                                    std::uint64_t life) {
    // The summoner itself is refused too, since it would otherwise listen to its own death and be
    // killed as its own summon.
    if (!InPlay() || life != life_ || summon == nullptr || summon->IsDead() ||
        summon == static_cast<SimpleMonsterController*>(this)) {
        return false;
    }
    m_Summons.emplace_back(summon);
    summon->OnEnemyDeath.Add(this, &SummonerMonsterController::SummonDeath);
    // A summon that joins after an enrage starts at the summoner's present speed instead of
    // waiting for the next Crazy.
    summon->SetActionSpeed(actionSpeedCoef);
    return true;
}

void SummonerMonsterController::SummonDeath(BaseEnemy* enemy) {
    // References whose summon no longer exists are dropped in the same pass, so the list does not
    // collect dead entries.
    std::erase_if(m_Summons, [enemy](const Engine::Ref<SimpleMonsterController>& summon) {
        return summon.Get() == nullptr || static_cast<BaseEnemy*>(summon.Get()) == enemy;
    });
    if (enemy != nullptr) {
        enemy->OnEnemyDeath.Remove(this, &SummonerMonsterController::SummonDeath);
    }
}

void SummonerMonsterController::Crazy() {
    // The base call must come first because it raises actionSpeedCoef. The summons then receive
    // the resulting value, not an increment: a summoner going from 1 to 2 sets each of them to 2,
    // whatever they had before.
    SimpleMonsterController::Crazy();
    for (const auto& summon : m_Summons) {
        if (SimpleMonsterController* listed = summon.Get()) {
            listed->SetActionSpeed(actionSpeedCoef);
        }
    }
}

void SummonerMonsterController::OnDeath() {
    // Checked before the base call, so a repeated call neither runs the base death again nor
    // clears the summons twice.
    if (IsDead()) {
        return;
    }
    SimpleMonsterController::OnDeath();
    ClearSummons();
}

void SummonerMonsterController::ClearSummons() {
    // A summon's death can reach SummonDeath, which erases from m_Summons; looping over a copy
    // keeps the iterators valid.
    const std::vector<Engine::Ref<SimpleMonsterController>> snapshot = m_Summons;
    for (const auto& summon : snapshot) {
        SimpleMonsterController* listed = summon.Get();
        if (listed != nullptr && listed->GetSceneObject().ActiveInHierarchy() &&
            !listed->IsDead()) {
            listed->CommitSuicide();
        }
    }
    // Summons that were inactive or already dead were skipped above and may still be listed, so
    // their listeners are removed here.
    for (const auto& summon : m_Summons) {
        if (SimpleMonsterController* listed = summon.Get()) {
            listed->OnEnemyDeath.Remove(this, &SummonerMonsterController::SummonDeath);
        }
    }
    m_Summons.clear();
}

SummonOrder SummonerMonsterController::GetEmptyPosEnemy(
    const std::vector<Engine::Ref<Engine::SceneObject>>& slots,
    const std::shared_ptr<const EnemyConfig>& config) const {
    return Slots(slots, config, true);
}

bool SummonerMonsterController::IsOccupied(const glm::vec3& slot) const {
    return std::any_of(m_Summons.begin(), m_Summons.end(),
                       [&slot](const Engine::Ref<SimpleMonsterController>& summon) {
                           const SimpleMonsterController* listed = summon.Get();
                           // The limit is strict: with kSlotRadius 0.5, a summon 0.4 away occupies
                           // the slot and one exactly 0.5 away leaves it free.
                           return IsLive(listed) && glm::distance(listed->GetTransform().Position(),
                                                                  slot) < kSlotRadius;
                       });
}

SummonOrder SummonerMonsterController::Slots(
    const std::vector<Engine::Ref<Engine::SceneObject>>& slots,
    const std::shared_ptr<const EnemyConfig>& config, bool onlyEmpty) const {
    SummonOrder order;
    // A role with no enemy configured adds nothing to a wave, even if its slots are set.
    if (config == nullptr) {
        return order;
    }
    for (const glm::vec3& position : NodePositions(slots)) {
        // Only summons already listed count, not entries added earlier in this loop, so two empty
        // slots close together both get an entry.
        if (!onlyEmpty || !IsOccupied(position)) {
            order.push_back({config, position});
        }
    }
    return order;
}

SummonOrder SummonerMonsterController::GetNextSummonedAttackEnemyData() const {
    SummonOrder order = GetEmptyPosEnemy(midRangeEnemyPos, midRangeEnemyConfig);
    Append(order, GetEmptyPosEnemy(longRangeEnemyPos, longRangeEnemyConfig));
    return order;
}

SummonOrder SummonerMonsterController::GetNextSummonedDefenseEnemyData() const {
    return GetEmptyPosEnemy(shieldEnemyPos, shieldEnemyConfig);
}

SummonOrder SummonerMonsterController::GetAllPositionEmptyEnemyData() const {
    // Entries run mid range, long range, shield, melee. With one of two mid slots taken, one long
    // and one shield slot free and three melee slots, the order holds 1 + 1 + 1 + 3 = 6 entries.
    SummonOrder order = GetNextSummonedAttackEnemyData();
    Append(order, GetNextSummonedDefenseEnemyData());
    Append(order, GetMoveForwardEnemyData());
    return order;
}

SummonOrder SummonerMonsterController::GetMoveForwardEnemyData() const {
    // Passing false skips the occupancy test, so melee slots are ordered again even while earlier
    // summons still stand on them.
    return Slots(meleeEnemyPos, meleeEnemyConfig, false);
}

}  // namespace Quarn::Creature::Enemy
