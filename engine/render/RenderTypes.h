// Plain value types shared by every render back end.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/Color.h"

namespace Engine {

/// Handle of a texture owned by a back end; 0 means "no texture" (untextured geometry).
using TextureId = uint32_t;

/// One vertex of 2D geometry in output pixels (origin top-left, y down), with a colour that
/// multiplies the texture and a normalised texture coordinate.
struct Vertex2D {
    glm::vec2 position{0.0f};
    Color color{};
    glm::vec2 uv{0.0f};
};

/// An axis-aligned rectangle in output pixels (origin top-left, y down).
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// A CPU-side RGBA8 image, rows top to bottom, 4 bytes per pixel in R, G, B, A order.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// The pixel at (x, y) from the top-left corner, or transparent black outside the image.
    Color At(int x, int y) const;
};

}  // namespace Engine
