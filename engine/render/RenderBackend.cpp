/*
 * Builds rectangles, lines, outlines and textured quads on top of the virtual DrawGeometry, so a
 * back end itself only has to draw triangles. Each shape is reduced to four corners, and DrawQuad
 * turns those into four vertices of one colour and six indices.
 */
#include "engine/render/RenderBackend.h"

#include <cmath>

namespace Engine {

namespace {
// Two triangles that share the diagonal from corner 0 to corner 2.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
}

void RenderBackend::FillRect(glm::vec2 topLeft, glm::vec2 size, const Color& color) {
    DrawTexture(0, topLeft, size, color);
}

void RenderBackend::DrawLine(glm::vec2 from, glm::vec2 to, const Color& color, float width) {
    const glm::vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0.0f) {
        return;
    }
    // Half the width along the normal: from (0, 0) to (10, 0) with width 2, n is (0, 1) and the
    // quad spans y from -1 to 1.
    const glm::vec2 n = glm::vec2(-d.y, d.x) * (width * 0.5f / length);
    const glm::vec2 corners[4] = {from + n, to + n, to - n, from - n};
    const glm::vec2 uvs[4] = {};
    DrawQuad(0, corners, uvs, color);
}

void RenderBackend::DrawFrame(glm::vec2 topLeft, glm::vec2 size, const Color& color, float border) {
    FillRect(topLeft, {size.x, border}, color);
    FillRect({topLeft.x, topLeft.y + size.y - border}, {size.x, border}, color);
    // The sides fit between the top and bottom bars, so a translucent colour is not blended twice
    // at the corners.
    FillRect({topLeft.x, topLeft.y + border}, {border, size.y - 2 * border}, color);
    FillRect({topLeft.x + size.x - border, topLeft.y + border}, {border, size.y - 2 * border},
             color);
}

void RenderBackend::DrawTexture(TextureId texture, glm::vec2 topLeft, glm::vec2 size,
                                const Color& color) {
    const glm::vec2 corners[4] = {
        topLeft, {topLeft.x + size.x, topLeft.y}, topLeft + size, {topLeft.x, topLeft.y + size.y}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawQuad(texture, corners, uvs, color);
}

void RenderBackend::DrawQuad(TextureId texture, const glm::vec2 (&corners)[4],
                             const glm::vec2 (&uvs)[4], const Color& color) {
    const Vertex2D v[4] = {{corners[0], color, uvs[0]},
                           {corners[1], color, uvs[1]},
                           {corners[2], color, uvs[2]},
                           {corners[3], color, uvs[3]}};
    DrawGeometry(texture, v, kQuadIndices);
}

}  // namespace Engine
