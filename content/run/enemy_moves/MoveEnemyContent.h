// MoveEnemyContent: the authored enemies that move, flee, summon, support themselves or fight
// in melee, the rock trap and the rival companion's trigger, and where the chapters put them.
#pragma once

#include <memory>

#include "creatures/enemy/EnemyConfig.h"
#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class Scene;
}  // namespace Engine

namespace Quarn::Skill {
class BaseSkillProcess;
}  // namespace Quarn::Skill

namespace Quarn::Game {
struct AreaInteractItem;
class GameManager;
class WorldGenerator;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// Made once and shared (their pools are keyed by them).
struct MoveEnemyConfigs {
    /// Drifts across the lane while it shoots.
    std::shared_ptr<Creature::Enemy::EnemyConfig> drifter;
    /// Walks after the hero.
    std::shared_ptr<Creature::Enemy::EnemyConfig> stalker;
    /// Turns to face the hero before each shot.
    std::shared_ptr<Creature::Enemy::EnemyConfig> watcher;
    /// Lunges at the hero with a lane-wide blow.
    std::shared_ptr<Creature::Enemy::EnemyConfig> lunger;
    /// Charges straight down the lane.
    std::shared_ptr<Creature::Enemy::EnemyConfig> charger;
    /// Pulls the hero toward itself.
    std::shared_ptr<Creature::Enemy::EnemyConfig> puller;
    /// Runs off ahead of the hero and escapes unless it is killed first.
    std::shared_ptr<Creature::Enemy::EnemyConfig> thief;
    /// Heals itself.
    std::shared_ptr<Creature::Enemy::EnemyConfig> healer;
    /// Shields itself.
    std::shared_ptr<Creature::Enemy::EnemyConfig> shielder;
    /// Roars for a stronger attack and a wider body.
    std::shared_ptr<Creature::Enemy::EnemyConfig> roarer;
    /// Jumps on the hero: they trade their health.
    std::shared_ptr<Creature::Enemy::EnemyConfig> hopper;
    /// Sleeps until hurt, then breathes fire over the lane.
    std::shared_ptr<Creature::Enemy::EnemyConfig> wyrm;
    /// A summoner of attackers, shields and a forward line, enraged later.
    std::shared_ptr<Creature::Enemy::EnemyConfig> conjurer;
};

const MoveEnemyConfigs& MoveEnemyAssets();

/// Adds these enemies, the rock trap and the companion trigger to the paths that have them.
void AuthorMoveEnemies(Game::AreaInteractItem& area);

/// The zone keys the paths place, and their templates.
inline constexpr const char* kRockTrapZoneKey = "RockTrapZone";
inline constexpr const char* kBrotherTriggerKey = "BrotherTrigger";
const Engine::ObjectTemplate& RockTrapZoneTemplate();

/// The run scene's rock maker, and the zone templates the world places for these paths.
void BuildMoveHazards(Engine::Scene& scene, Game::GameManager* run, Game::WorldGenerator& world);

/// The knight's melee telegraphs for its shield blow and straight chop.
std::shared_ptr<Skill::BaseSkillProcess> KnightShieldTelegraph();
std::shared_ptr<Skill::BaseSkillProcess> KnightChopTelegraph();

}  // namespace Quarn::Content
