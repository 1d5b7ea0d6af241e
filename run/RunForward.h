// Forward declarations of the classes the run's events and records name.
#pragma once

namespace Quarn::Creature::Enemy {
class BaseEnemy;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Creature::Hero {
class BaseHero;
}  // namespace Quarn::Creature::Hero

namespace Quarn::Flag {
class FlagGroupCreator;
class FlagGroupManager;
}  // namespace Quarn::Flag

namespace Quarn::Game {
using Creature::Enemy::BaseEnemy;
using Creature::Hero::BaseHero;
using Flag::FlagGroupCreator;
using Flag::FlagGroupManager;
class GameManager;
class PlayData;
class PlayerData;
}  // namespace Quarn::Game
