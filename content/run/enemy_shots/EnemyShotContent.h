// EnemyShotContent: one authored enemy per kind of enemy shot, and where the chapter puts them.
#pragma once

#include <memory>

#include "creatures/enemy/EnemyConfig.h"

namespace Quarn::Game {
struct AreaInteractItem;
class AimPlayerFireSkillProcess;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// The shooters, made once and shared (their pools are keyed by them). Each has a body with its
/// health label and one skill whose process fires its kind of shot.
struct EnemyShotConfigs {
    /// Straight bolts that burst on the hero.
    std::shared_ptr<Creature::Enemy::EnemyConfig> bolter;
    /// Drops fire from above, ahead of the running hero; the fire pushes.
    std::shared_ptr<Creature::Enemy::EnemyConfig> imp;
    /// Lobs one water ball where the hero will be.
    std::shared_ptr<Creature::Enemy::EnemyConfig> tidecaller;
    /// Two waves of water lobs around the hero.
    std::shared_ptr<Creature::Enemy::EnemyConfig> rainmaker;
    /// Lays a blast under the hero that goes off after its fuse.
    std::shared_ptr<Creature::Enemy::EnemyConfig> sapper;
    /// Lane lances that wait level with it, then rush past the hero.
    std::shared_ptr<Creature::Enemy::EnemyConfig> lancer;
};

/// The shared configurations.
const EnemyShotConfigs& EnemyShotAssets();

/// A new aimed-fire process with its fire, marker and splash: fire dropped from above ahead of
/// the running hero. Each caster kind gets its own, since the fire's hit works on the creature
/// the process was bound to last (the rival companion heals from it).
std::shared_ptr<Game::AimPlayerFireSkillProcess> AimedFireProcess();

/// Adds the shooters to the chapter's base areas that have them (the mixed and the elite
/// forest paths), between the area's other enemies; other areas are left as they are.
void AuthorEnemyShots(Game::AreaInteractItem& area);

}  // namespace Quarn::Content
