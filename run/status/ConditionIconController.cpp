// ConditionIconController: one status badge over an enemy.
#include "run/status/ConditionIconController.h"

namespace Quarn::Game {

void ConditionIconController::Setup(EnemyCondition kind, const Engine::Sprite& sprite,
                                    std::string text) {
    condition = kind;
    icon_ = sprite;
    // An icon without a width keeps its own size rather than dividing by zero.
    iconScale_ = sprite.size.x > 0 ? 32.0f / static_cast<float>(sprite.size.x) : 1.0f;
    text_ = std::move(text);
}

void ConditionIconController::UpdateValue(std::string text) {
    text_ = std::move(text);
}

}  // namespace Quarn::Game
