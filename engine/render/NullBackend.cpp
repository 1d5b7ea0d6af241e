/*
 * Hands out rising texture ids and remembers only sizes; an unknown or destroyed id reports 0 by
 * 0.
 */
#include "engine/render/NullBackend.h"

namespace Engine {

TextureId NullBackend::CreateTexture(const PixelImage& image) {
    const TextureId id = next_++;
    textures_[id] = {image.width, image.height};
    return id;
}

glm::ivec2 NullBackend::TextureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? glm::ivec2{0, 0} : it->second;
}

}  // namespace Engine
