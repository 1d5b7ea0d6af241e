#include "engine/render/AxisQuad.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// SDL's software renderer takes whole pixels of each corner, cut toward zero, and fills
// [from, to): the same cut keeps a copy on the pixels its triangles would have filled.
int PixelOf(float edge) {
    return static_cast<int>(edge);
}

// Far beyond any output, where a cut to int would overflow.
constexpr float kFarthest = 1.0e8f;

}  // namespace

std::optional<AxisQuad> AsAxisQuad(std::span<const Vertex2D> vertices, std::span<const int> indices,
                                   bool textured) {
    if (vertices.size() != 4 || indices.size() != 6) {
        return std::nullopt;
    }
    // Two triangles of three corners each that share exactly one edge (the diagonal), so that
    // all four corners are used.
    for (int index : indices) {
        if (index < 0 || index > 3) {
            return std::nullopt;
        }
    }
    if (indices[0] == indices[1] || indices[1] == indices[2] || indices[0] == indices[2] ||
        indices[3] == indices[4] || indices[4] == indices[5] || indices[3] == indices[5]) {
        return std::nullopt;
    }
    int diagonal[2] = {-1, -1};
    int shared = 0;
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 3; j < 6; ++j) {
            if (indices[i] == indices[j]) {
                if (shared == 2) {
                    return std::nullopt;
                }
                diagonal[shared++] = indices[i];
            }
        }
    }
    if (shared != 2) {
        return std::nullopt;
    }
    const float minX = std::min({vertices[0].position.x, vertices[1].position.x,
                                 vertices[2].position.x, vertices[3].position.x});
    const float maxX = std::max({vertices[0].position.x, vertices[1].position.x,
                                 vertices[2].position.x, vertices[3].position.x});
    const float minY = std::min({vertices[0].position.y, vertices[1].position.y,
                                 vertices[2].position.y, vertices[3].position.y});
    const float maxY = std::max({vertices[0].position.y, vertices[1].position.y,
                                 vertices[2].position.y, vertices[3].position.y});
    if (!(minX < maxX) || !(minY < maxY) || !(minX > -kFarthest) || !(maxX < kFarthest) ||
        !(minY > -kFarthest) || !(maxY < kFarthest)) {
        return std::nullopt;
    }
    // Every corner on the rectangle's corners, each corner once; the shared diagonal must
    // join opposite corners, so that the triangles tile it.
    std::array<bool, 4> corner{};
    std::array<int, 4> cornerOf{};
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec2 p = vertices[i].position;
        if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) {
            return std::nullopt;
        }
        const int c = (p.x == maxX ? 1 : 0) + (p.y == maxY ? 2 : 0);
        if (corner[static_cast<size_t>(c)]) {
            return std::nullopt;
        }
        corner[static_cast<size_t>(c)] = true;
        cornerOf[i] = c;
    }
    if ((cornerOf[static_cast<size_t>(diagonal[0])] ^ cornerOf[static_cast<size_t>(diagonal[1])]) !=
        3) {
        return std::nullopt;
    }
    const Color& color = vertices[0].color;
    for (const Vertex2D& v : vertices) {
        if (!SameColor(v.color, color)) {
            return std::nullopt;
        }
    }
    AxisQuad quad;
    quad.color = color;
    if (textured) {
        // u must follow x and v follow y, each from one texture edge to the other.
        float uAtMin = -1.0f;
        float vAtMin = -1.0f;
        for (const Vertex2D& v : vertices) {
            if ((v.uv.x != 0.0f && v.uv.x != 1.0f) || (v.uv.y != 0.0f && v.uv.y != 1.0f)) {
                return std::nullopt;
            }
        }
        for (const Vertex2D& v : vertices) {
            const float uHere = v.position.x == minX ? v.uv.x : 1.0f - v.uv.x;
            const float vHere = v.position.y == minY ? v.uv.y : 1.0f - v.uv.y;
            if ((uAtMin >= 0.0f && uHere != uAtMin) || (vAtMin >= 0.0f && vHere != vAtMin)) {
                return std::nullopt;
            }
            uAtMin = uHere;
            vAtMin = vHere;
        }
        quad.flipX = uAtMin == 1.0f;
        quad.flipY = vAtMin == 1.0f;
    }
    const int x0 = PixelOf(minX);
    const int y0 = PixelOf(minY);
    quad.pixels = PixelRect{x0, y0, PixelOf(maxX) - x0, PixelOf(maxY) - y0};
    return quad;
}

}  // namespace Engine
