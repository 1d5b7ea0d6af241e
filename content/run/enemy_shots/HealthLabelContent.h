// HealthLabelContent: the health label that the authored enemies carry, and its icon set.
#pragma once

#include <memory>

#include "run/RunForward.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Enemy {
class EnemyIconSet;
}  // namespace Quarn::Enemy

namespace Quarn::Creature {
class HealthUIController;
}  // namespace Quarn::Creature

namespace Quarn::Content {

/// The shared icon set: a shield for common enemies, an orange crown for small bosses, a red
/// crown with three jewels for big ones.
std::shared_ptr<const Quarn::Enemy::EnemyIconSet> EnemyIconAsset();

/// Builds the label above an enemy body (a small world-space panel `height` above its root:
/// the type icon, then the health) and makes it the enemy's label. For template builders.
Creature::HealthUIController& AddHealthLabel(Engine::SceneObject& root, Game::BaseEnemy& enemy,
                                             float height);

}  // namespace Quarn::Content
