// Engine::AxisQuad: recognises geometry that is one screen-aligned rectangle.
#pragma once

#include <optional>
#include <span>

#include "engine/render/RenderTypes.h"

namespace Engine {

/// Two triangles over four corners that make one rectangle with the screen's axes, in one
/// colour, and (when textured) showing the whole texture once, upright or mirrored.
struct AxisQuad {
    /// The pixels the rectangle's triangles would fill in SDL's software renderer.
    PixelRect pixels;
    Color color;
    bool flipX = false;  // the texture's left edge is on the rectangle's right
    bool flipY = false;  // the texture's top edge is on the rectangle's bottom
};

/// The quad the geometry draws, or nothing when it is any other shape (or colours vary, or the
/// texture coordinates show part of the texture or skew it).
std::optional<AxisQuad> AsAxisQuad(std::span<const Vertex2D> vertices, std::span<const int> indices,
                                   bool textured);

}  // namespace Engine
