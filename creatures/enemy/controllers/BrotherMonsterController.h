// BrotherMonsterController: the rival companion, worn down by the deaths of other enemies.
#pragma once

#include <cstdint>

#include "creatures/enemy/controllers/SimpleMonsterController.h"

namespace Quarn::Creature::Enemy {

/// Harasses the hero with its skills. Every other enemy's death costs it heroCauseDmg health,
/// every hit of its fire on the hero gives it hitHeroRecover (even above full health). It stops
/// casting while the hero fights a boss not yet beaten and starts again when a big boss dies.
///
/// The run-event listeners are added once, at its first start, and act only while it is in
/// play. Each life starts able to cast, like a companion just made.
class BrotherMonsterController : public SimpleMonsterController {
public:
    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    void OnStart() override;
    void OnDestroy() override;
    void CheckSkillCast() override;
    bool IsHeroCompanion() const override { return true; }

    void OnHeroKillEnemy(BaseEnemy* enemy);
    /// Called by the companion's fire when it touches the hero.
    void OnHitHero();
    void OnBossMeet(BaseEnemy* boss);
    void OnBossDeath(BaseEnemy* boss);
    void TurnOffSkillUse() { isUseSkill = false; }
    void TurnOnSkillUse() { isUseSkill = true; }

    bool isUseSkill = true;
    std::int64_t hitHeroRecover = 3;
    std::int64_t heroCauseDmg = 1;

private:
    bool InPlay() const;
    bool listening_ = false;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BrotherMonsterController;
}  // namespace Quarn::Game
