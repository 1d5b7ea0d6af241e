// ControllerEnemyContent: the authored enemies of every controller kind and the bosses of the
// boss kinds, and where the chapters place them.
#pragma once

#include <memory>

#include "creatures/enemy/EnemyConfig.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {
struct AreaBossSelector;
struct AreaInteractItem;
struct EventInteractItem;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// Made once and shared (their pools are keyed by them).
struct ControllerEnemyConfigs {
    /// An ordinary controller enemy: a quick imp with a single shot.
    std::shared_ptr<Creature::Enemy::EnemyConfig> imp;
    /// Fires a fan from its two staff heads.
    std::shared_ptr<Creature::Enemy::EnemyConfig> shaman;
    /// The wall in front of the level boss; it breaks when that boss is met.
    std::shared_ptr<Creature::Enemy::EnemyConfig> bossWall;
    /// The rival companion: keeps ahead of the hero and shoots at it.
    std::shared_ptr<Creature::Enemy::EnemyConfig> brother;
    /// Bosses: fills its slots with imps and shamans and enrages them.
    std::shared_ptr<Creature::Enemy::EnemyConfig> summoner;
    /// A summoner with shots from its own origins.
    std::shared_ptr<Creature::Enemy::EnemyConfig> soldier;
    /// Shield, axe and walk states.
    std::shared_ptr<Creature::Enemy::EnemyConfig> blackKnight;
    /// Two timed area attacks, no skills.
    std::shared_ptr<Creature::Enemy::EnemyConfig> naga;
};

const ControllerEnemyConfigs& ControllerEnemyAssets();

/// The small bosses' selector: the warlord and the four boss kinds, shifted by the level so
/// that the first levels of a chapter meet each kind.
std::shared_ptr<const Game::AreaBossSelector> ControllerBossSelector();

/// Adds the controller enemies to the paths of the areas that have them.
void AuthorControllerEnemies(Game::AreaInteractItem& area);
/// Gives the boss events their controller bosses and the level boss its wall.
void AuthorControllerBosses(Game::EventInteractItem& area);

/// The companion trigger: a volume across the lane that calls the companion on each entry.
const Engine::ObjectTemplate& BrotherTriggerTemplate();

}  // namespace Quarn::Content
