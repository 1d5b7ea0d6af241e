// Engine::ShapeRenderer: a shaded shape or a sprite drawn at its object in the world.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Engine {

class WorldDrawList;

/// Draws its object as a shaded box, sphere, flat disc or camera-facing sprite, placed by
/// the object's world transform (scale multiplies size). Placeholder art for every body of
/// the lane until models exist.
class ShapeRenderer : public Component {
public:
    enum class Shape { Box, Sphere, Disc, Sprite };
    Shape shape = Shape::Box;
    /// Box: full extents; Sphere and Disc: x is the diameter; Sprite: x by y in world units.
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    Color color = Color::White();
    std::string spriteKey;
    /// Offset from the object's position, in world units.
    glm::vec3 offset{0.0f};
    /// Shapes of a lower order are drawn before those of a higher one whatever their depth, so
    /// a long flat ground piece stays beneath what stands on it; equal orders go far to near.
    int sortingOrder = 0;

    /// Adds this shape to a draw list.
    void Submit(WorldDrawList& list) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Renderer;
    int rendererPosition_ = -1;  // in the renderer's list while it draws this
};

}  // namespace Engine
