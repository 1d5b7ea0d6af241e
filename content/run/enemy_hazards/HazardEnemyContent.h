// HazardEnemyContent: one authored enemy per kind of aimed shot, volley, lob, ground zone,
// hazard and homing orb, and where the chapters put them.
#pragma once

#include <memory>

#include "creatures/enemy/EnemyConfig.h"

namespace Quarn::Game {
struct AreaInteractItem;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// Made once and shared (their pools are keyed by them). Each has a body with its health
/// label and one skill whose process is its kind.
struct HazardEnemyConfigs {
    std::shared_ptr<Creature::Enemy::EnemyConfig> knight;      // a bolt from above its shoulder
    std::shared_ptr<Creature::Enemy::EnemyConfig> slasher;     // a telegraphed upward slash
    std::shared_ptr<Creature::Enemy::EnemyConfig> bladeMage;   // a telegraphed magic blade
    std::shared_ptr<Creature::Enemy::EnemyConfig> watcher;     // a shot from the hero's line
    std::shared_ptr<Creature::Enemy::EnemyConfig> pyromancer;  // a fan of three fire balls
    std::shared_ptr<Creature::Enemy::EnemyConfig> twinshot;    // a double attack
    std::shared_ptr<Creature::Enemy::EnemyConfig> trident;     // a triple attack down the lane
    std::shared_ptr<Creature::Enemy::EnemyConfig> worm;        // its shots come quicker and quicker
    std::shared_ptr<Creature::Enemy::EnemyConfig> firecaller;  // fire rain onto the hero's spot
    std::shared_ptr<Creature::Enemy::EnemyConfig> volleyer;    // four arrows beside the hero
    std::shared_ptr<Creature::Enemy::EnemyConfig> rowArcher;   // rows of arrows across the lane
    std::shared_ptr<Creature::Enemy::EnemyConfig> drake;       // two fires, then a stronger bite
    std::shared_ptr<Creature::Enemy::EnemyConfig> sporeling;   // a poison patch at its feet
    std::shared_ptr<Creature::Enemy::EnemyConfig> hexer;       // a slowing zone on the lane centre
    std::shared_ptr<Creature::Enemy::EnemyConfig> beamer;      // a beam that follows the hero
    std::shared_ptr<Creature::Enemy::EnemyConfig> voidcaller;  // a black hole at the hero
    std::shared_ptr<Creature::Enemy::EnemyConfig> digger;      // an exploding rock under the hero
    std::shared_ptr<Creature::Enemy::EnemyConfig> quaker;      // a crack of rocks toward the hero
    std::shared_ptr<Creature::Enemy::EnemyConfig> orbShaman;   // homing orbs from its staff heads
};

const HazardEnemyConfigs& HazardEnemyAssets();

/// The shaman's homing orbs, a skill of every shaman.
std::shared_ptr<const Skill::SkillConfig> HomingOrbSkill();

/// Adds the hazard enemies to the chapter's base areas, at the sides of the lane between the
/// areas' other enemies; other areas are left as they are.
void AuthorHazardEnemies(Game::AreaInteractItem& area);

}  // namespace Quarn::Content
