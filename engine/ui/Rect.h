// Engine::Rect: an axis-aligned rectangle in UI units (y up).
#pragma once

#include <glm/vec2.hpp>

namespace Engine {

/// A rectangle by its minimum corner and size, in a rect transform's local space: x to the
/// right, y up, so "top" is yMax. Used for layout results and hit tests.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Whether a point lies inside (edges included).
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace Engine
