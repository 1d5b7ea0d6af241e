// Engine::WorldDrawList: world-space shapes, lines and sprites drawn in depth order.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/RenderBackend.h"

namespace Engine {

class SpriteLibrary;

/// The world drawing API for one frame: anything (shape components, effects, debug views)
/// adds shapes during the frame, and the render step draws them all from the camera, far to
/// near, then clears the list. Solid shapes are convex and shaded by one directional light
/// with back faces culled, so sorting whole shapes by their centre's depth is enough for a
/// lane of separate bodies. Sprites are camera-facing billboards sized in world units.
class WorldDrawList {
public:
    /// Adds a box with the given centre, half extents and rotation.
    void AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                const Color& color);
    /// Adds a sphere (a low-poly ball) of the given radius.
    void AddSphere(const glm::vec3& center, float radius, const Color& color);
    /// Adds a flat disc facing up (+y), e.g. a ground marker or a danger zone.
    void AddDisc(const glm::vec3& center, float radius, const Color& color, int segments = 24);
    /// Adds a flat quad from four world corners (any winding), drawn unshaded.
    void AddQuad(const glm::vec3 (&corners)[4], const Color& color);
    /// Adds a line of a constant pixel width.
    void AddLine(const glm::vec3& from, const glm::vec3& to, const Color& color,
                 float widthPixels = 2.0f);
    /// Adds a camera-facing sprite by key, worldSize wide and tall, centred on position.
    void AddSprite(const std::string& spriteKey, const glm::vec3& position,
                   const glm::vec2& worldSize, const Color& tint = Color::White());

    /// Draws everything from the camera, far to near, and clears the list.
    void Draw(const PerspectiveCamera& camera, RenderBackend& backend, SpriteLibrary* sprites);
    /// Drops everything added so far.
    void Clear();
    /// Number of shapes waiting to be drawn.
    size_t Size() const { return items_.size(); }

    /// Direction the light travels (towards the ground), normalised on set.
    void SetLightDirection(const glm::vec3& direction) { light_ = glm::normalize(direction); }
    /// Fraction of a shape's colour that unlit faces keep.
    void SetAmbient(float ambient) { ambient_ = ambient; }
    /// The sorting order of the items added from now on: lower orders are drawn first whatever
    /// their depth (the ground beneath everything standing on it), equal ones far to near.
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    enum class Kind { Box, Sphere, Disc, Quad, Line, Sprite };
    struct Item {
        Kind kind = Kind::Box;
        glm::vec3 a{0.0f};  // centre, or first point
        glm::vec3 b{0.0f};  // half extents, second point, or (radius, segments, _)
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 corners[4] = {};
        glm::vec2 size{0.0f};
        Color color{};
        std::string sprite;
        float depth = 0.0f;
        int order = 0;
    };

    /// How far the item reaches from its centre (0 for a sprite).
    static float Reach(const Item& item);
    void DrawBox(const Item& item, const PerspectiveCamera& camera, RenderBackend& backend);
    void DrawSphere(const Item& item, const PerspectiveCamera& camera, RenderBackend& backend);
    void DrawPolygon(const glm::vec3* points, int count, const Color& color,
                     const PerspectiveCamera& camera, RenderBackend& backend);
    Color Shade(const Color& color, const glm::vec3& normal) const;

    std::vector<Item> items_;
    std::vector<size_t> order_;
    std::vector<float> depths_;
    std::vector<glm::vec3> clipped_;
    std::vector<Vertex2D> vertices_;
    std::vector<int> indices_;
    glm::vec3 light_ = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));
    float ambient_ = 0.45f;
    int sortingOrder_ = 0;
};

}  // namespace Engine
