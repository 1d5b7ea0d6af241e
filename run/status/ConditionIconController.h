// ConditionIconController: one status badge over an enemy.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "run/status/EnemyCondition.h"

namespace Quarn::Game {

// First version: only what the enemy status manager calls so far.
/// Shows one status: the kind's icon, scaled to an ideal width of 32, and a text.
class ConditionIconController : public Engine::Component {
public:
    EnemyCondition condition = EnemyCondition::ArmorBroken;

    /// Shows the kind with its icon and text.
    void Setup(EnemyCondition kind, const Engine::Sprite& sprite, std::string text);
    /// Replaces the text.
    void UpdateValue(std::string text);

    const Engine::Sprite& Icon() const { return icon_; }
    float IconScale() const { return iconScale_; }
    const std::string& Text() const { return text_; }

private:
    Engine::Sprite icon_;
    float iconScale_ = 1.0f;
    std::string text_;
};

}  // namespace Quarn::Game
