/*
 * Reads single pixels from row-major RGBA bytes: in an image 10 wide, (3, 2) starts at byte 92.
 */
#include "engine/render/RenderTypes.h"

namespace Engine {

Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::Clear();
    }
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

}  // namespace Engine
