// StatusBadgeContent: the badges that show an enemy's timed statuses, and their icons.
#pragma once

#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {
class AbnormalStatusManager;
class ConditionSpriteContainer;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// The icon of every status kind (a placeholder until its art exists, framed and labelled by
/// its key) and the default icon of a kind without one.
const Game::ConditionSpriteContainer& ConditionSprites();

/// One badge: a small world-space panel turned to the camera, the kind's icon with the
/// status's value beside it.
const Engine::ObjectTemplate& ConditionBadgeTemplate();

/// Gives an enemy's status set its icons and badge template, the badges standing in a row
/// `height` above the enemy's root.
void AddStatusBadges(Game::AbnormalStatusManager& statuses, float height);

}  // namespace Quarn::Content
