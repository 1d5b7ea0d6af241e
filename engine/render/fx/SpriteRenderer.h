#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/render/fx/FxRenderer.h"

namespace Engine {

/// A camera-facing sprite at its object's position: a sprite key, a colour (alpha included)
/// and a size in world units, scaled by the object's lossy scale.
class SpriteRenderer : public FxRenderer {
public:
    const std::string& SpriteKey() const { return sprite_; }
    void SetSprite(std::string key) { sprite_ = std::move(key); }
    /// Width and height in world units before scaling.
    const glm::vec2& Size() const { return size_; }
    void SetSize(const glm::vec2& size) { size_ = size; }

    Bounds GetLocalBounds() const override;
    void Draw(WorldDrawList& list) const override;
    bool MayDraw() const override { return !sprite_.empty(); }

private:
    std::string sprite_;
    glm::vec2 size_{1.0f, 1.0f};
};

}  // namespace Engine
