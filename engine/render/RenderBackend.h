// Engine::RenderBackend: the drawing surface every renderer writes to.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <span>

#include "engine/render/RenderTypes.h"

namespace Engine {

/// The one interface between the engine's renderers and a graphics library. Everything is
/// drawn as coloured, optionally textured triangles in output pixels, so that world shapes,
/// sprites, text glyphs and UI quads all take the same road. Implementations: SdlBackend (a
/// window, or the offscreen driver with the software renderer for screenshots) and NullBackend
/// (draws nothing, for tests). Call order per frame: BeginFrame, draws, optional ReadPixels,
/// EndFrame (presenting may discard the pixels, so read them before).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Size of the drawing surface in pixels.
    virtual glm::ivec2 OutputSize() const = 0;
    /// Starts a frame by clearing to the given colour.
    virtual void BeginFrame(const Color& clear) = 0;
    /// Draws indexed triangles; texture 0 draws untextured.
    virtual void DrawGeometry(TextureId texture, std::span<const Vertex2D> vertices,
                              std::span<const int> indices) = 0;
    /// Restricts later draws to a rectangle; nullopt removes the restriction.
    virtual void SetClipRect(const std::optional<PixelRect>& rect) = 0;
    /// Uploads an RGBA image and returns its handle (0 on failure).
    virtual TextureId CreateTexture(const PixelImage& image) = 0;
    /// Frees a texture; unknown handles are ignored.
    virtual void DestroyTexture(TextureId texture) = 0;
    /// Pixel size of a texture, (0, 0) for an unknown handle.
    virtual glm::ivec2 TextureSize(TextureId texture) const = 0;
    /// Copies what has been drawn this frame; nullopt when the back end keeps no pixels.
    virtual std::optional<PixelImage> ReadPixels() = 0;
    /// Ends the frame (presents it on a window).
    virtual void EndFrame() = 0;

    /// Fills an axis-aligned rectangle given by its top-left corner and size.
    void FillRect(glm::vec2 topLeft, glm::vec2 size, const Color& color);
    /// Draws a line as a quad of the given width.
    void DrawLine(glm::vec2 from, glm::vec2 to, const Color& color, float width = 1.0f);
    /// Draws the outline of a rectangle with the given border width.
    void DrawFrame(glm::vec2 topLeft, glm::vec2 size, const Color& color, float border = 1.0f);
    /// Draws a whole texture stretched over an axis-aligned rectangle, tinted by color.
    void DrawTexture(TextureId texture, glm::vec2 topLeft, glm::vec2 size, const Color& color);
    /// Draws a textured quad from four corners (clockwise from top-left) with uv corners.
    void DrawQuad(TextureId texture, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                  const Color& color);
};

}  // namespace Engine
