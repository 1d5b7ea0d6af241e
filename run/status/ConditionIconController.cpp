// ConditionIconController: one status badge over an enemy.
#include "run/status/ConditionIconController.h"

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quarn::Game {

void ConditionIconController::Setup(EnemyCondition kind, const Engine::Sprite& sprite,
                                    std::string text) {
    condition = kind;
    icon_ = sprite;
    // An icon without a width keeps its own size rather than dividing by zero.
    iconScale_ = sprite.size.x > 0 ? idealSize / static_cast<float>(sprite.size.x) : 1.0f;
    if (Engine::Image* image = icon.Get()) {
        image->SetSprite(sprite.key);
        if (auto* rect = image->GetSceneObject().GetComponent<Engine::RectTransform>()) {
            // The icon keeps its pixel size and its node carries the scale to the ideal width.
            if (sprite.size.x > 0 && sprite.size.y > 0) {
                rect->SetSizeDelta(
                    {static_cast<float>(sprite.size.x), static_cast<float>(sprite.size.y)});
            }
            rect->SetLocalScale({iconScale_, iconScale_});
        } else {
            image->GetTransform().SetLocalScale(glm::vec3(iconScale_));
        }
    }
    UpdateValue(std::move(text));
}

void ConditionIconController::UpdateValue(std::string text) {
    text_ = std::move(text);
    if (Engine::Text* label = badgeLabel.Get()) {
        label->SetText(text_);
    }
}

}  // namespace Quarn::Game
