// Engine::Sprite: a drawable image looked up by key.
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"

namespace Engine {

/// One sprite: the whole of a texture, with the pixel size it was authored at. A placeholder
/// sprite stands in for a key that has no file.
struct Sprite {
    std::string key;
    TextureId texture = 0;
    glm::ivec2 size{0};
    bool placeholder = false;
};

}  // namespace Engine
