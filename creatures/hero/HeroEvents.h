// HeroEvents: the events the hero's weapons and skills raise, which scrolls, screens and sounds
// hear.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace Quarn::Skill {
class BaseSkill;
class BaseSkillProcess;
}  // namespace Quarn::Skill

namespace Quarn::Game {
class FlySword;
}  // namespace Quarn::Game

namespace Quarn::Creature::Enemy {
class BaseEnemy;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Creature::Hero {

using ::Quarn::Creature::Enemy::BaseEnemy;

/// The hero's events, apart from the hero that owns them (a hero is one, and callers reach them
/// through it): its life steal, its upgrade skills' casts and cool-downs, and the hits, kills
/// and critical hits of its arrows, swords, dogs, dragons and thunder. A raise with no
/// subscriber does nothing.
class HeroEvents {
public:
    Engine::Event<std::int64_t> OnLifeSteal;
    Engine::Event<Skill::BaseSkill*> OnUseActiveSkill;
    Engine::Event<Skill::BaseSkill*, float> OnSetSkillCDTime;
    Engine::Event<Skill::BaseSkill*, float> OnUpdateSkillCDTime;
    Engine::Event<Skill::BaseSkill*> OnSkillCDTimeReady;
    Engine::Event<Skill::BaseSkill*, float> OnSetSkillEnemyCount;
    Engine::Event<Skill::BaseSkill*, int> OnUpdateSkillEnemyCount;
    Engine::Event<Skill::BaseSkill*> OnSkillEnemyCountReady;
    Engine::Event<BaseEnemy*, std::int64_t, bool, bool> OnArrowHitEnemy;
    Engine::Event<BaseEnemy*, std::int64_t> OnDragonHitEnemy;
    Engine::Event<BaseEnemy*, Game::FlySword*, std::int64_t, bool, bool> OnSwordHitEnemy;
    Engine::Event<BaseEnemy*, std::int64_t> OnDogHitEnemy;
    Engine::Event<BaseEnemy*> OnArrowKillEnemy;
    Engine::Event<BaseEnemy*> OnDragonKillEnemy;
    Engine::Event<BaseEnemy*, Game::FlySword*> OnSwordKillEnemy;
    Engine::Event<BaseEnemy*> OnDogKillEnemy;
    Engine::Event<Skill::BaseSkillProcess*> OnStartActiveSkill;
    Engine::Event<Skill::BaseSkillProcess*> OnEndActiveSkill;
    Engine::Event<BaseEnemy*, float> OnArrowCrit;
    Engine::Event<BaseEnemy*, float> OnSwordCrit;
    Engine::Event<BaseEnemy*, float> OnBigArrowCrit;
    Engine::Event<BaseEnemy*, float> OnBigSwordCrit;
    Engine::Event<BaseEnemy*, Game::FlySword*> OnBigSwordKillEnemy;
    Engine::Event<BaseEnemy*, float, bool> OnSwordThunderHitEnemy;
    Engine::Event<BaseEnemy*> OnSwordThunderKillEnemy;
    Engine::Event<BaseEnemy*, float> OnArrowThunderHitEnemy;
    Engine::Event<BaseEnemy*> OnArrowThunderKillEnemy;
    Engine::Event<> OnArrowShoot;

protected:
    HeroEvents() = default;
    ~HeroEvents() = default;
};

}  // namespace Quarn::Creature::Hero
