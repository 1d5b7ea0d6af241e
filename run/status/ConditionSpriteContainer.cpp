// ConditionSpriteContainer: the badge icon of each kind of enemy status.
#include "run/status/ConditionSpriteContainer.h"

#include "engine/core/Log.h"

namespace Quarn::Game {

const Engine::Sprite& ConditionSpriteContainer::GetIcon(EnemyCondition condition) const {
    for (const auto& [kind, sprite] : icons) {
        if (kind == condition) {
            return sprite;
        }
    }
    Engine::Log::Error("no corresponding icon condition:{}", EnemyConditionName(condition));
    return defaultIcon;
}

}  // namespace Quarn::Game
