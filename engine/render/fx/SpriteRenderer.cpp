/*
 * Draws one sprite at the object's position, unless it has no key or its colour is fully
 * transparent.
 */
#include "engine/render/fx/SpriteRenderer.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {

Bounds SpriteRenderer::GetLocalBounds() const {
    return Bounds(glm::vec3(0.0f), glm::vec3(size_.x, size_.y, 0.0f));
}

void SpriteRenderer::Draw(WorldDrawList& list) const {
    if (sprite_.empty()) {
        return;
    }
    const Color color = DrawColor();
    if (color.a <= 0.0f) {
        return;
    }
    const Transform& t = GetTransform();
    // A mirrored object has a negative scale; the absolute value keeps the size positive, so -2
    // doubles it.
    const glm::vec3 scale = glm::abs(t.LossyScale());
    list.AddSprite(sprite_, t.Position(), size_ * glm::vec2(scale.x, scale.y), color);
}

}  // namespace Engine
