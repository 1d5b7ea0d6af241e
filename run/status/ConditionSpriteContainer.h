// ConditionSpriteContainer: the badge icon of each kind of enemy status.
#pragma once

#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "run/status/EnemyCondition.h"

namespace Quarn::Game {

/// The icons of the status kinds, with a default for a kind that has none.
class ConditionSpriteContainer {
public:
    std::vector<std::pair<EnemyCondition, Engine::Sprite>> icons;
    Engine::Sprite defaultIcon;

    /// The kind's icon, or the default one (logged) when the kind has no entry.
    const Engine::Sprite& GetIcon(EnemyCondition condition) const;
};

}  // namespace Quarn::Game
