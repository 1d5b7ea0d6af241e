// ConditionIconController: one status badge over an enemy.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "run/status/EnemyCondition.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quarn::Game {

/// Shows one status in world space: the kind's icon, its node scaled so that every icon shows
/// idealSize wide whatever its pixel size, and the status's value as a text beside it.
class ConditionIconController : public Engine::Component {
public:
    EnemyCondition condition = EnemyCondition::ArmorBroken;
    /// The badge's icon and value text (set by the badge's template; either may be absent).
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> badgeLabel;
    /// The width, in the badge's units, that every icon is shown at.
    float idealSize = 32.0f;

    EnemyCondition Condition() const { return condition; }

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
