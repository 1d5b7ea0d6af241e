// Engine::UiPainter: turns UI geometry in an element's local space into back-end triangles.
#pragma once

#include <glm/mat3x3.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

class Canvas;
class FontLibrary;
class PerspectiveCamera;
class SpriteLibrary;

/// Graphics describe themselves in their own local space (UI units, y up); the painter maps
/// every vertex to output pixels through the element's matrix and its canvas (the screen
/// scale for an overlay, the world placement and the camera for a world-space canvas),
/// multiplies the group alpha in, and batches consecutive triangles that share a texture into
/// one back-end call.
class UiPainter {
public:
    UiPainter(RenderBackend& backend, SpriteLibrary* sprites, FontLibrary* fonts)
        : backend_(backend), sprites_(sprites), fonts_(fonts) {}
    ~UiPainter() { Flush(); }

    /// Sets the element being drawn: its local-to-canvas matrix, the canvas, the world camera
    /// (for world-space canvases) and the alpha its groups give it.
    void Begin(const glm::mat3& localToCanvas, const Canvas& canvas,
               const PerspectiveCamera* camera, float alpha);
    /// Restricts drawing to a pixel rectangle (nullopt: no restriction).
    void SetClip(const std::optional<PixelRect>& clip);
    /// Adds a quad; corners and uvs in the order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], TextureId texture,
                 const Color& color);
    /// Adds an axis-aligned rectangle with the whole texture.
    void AddRect(glm::vec2 min, glm::vec2 max, TextureId texture, const Color& color);
    /// Adds triangles from local vertices (positions and uvs) and indices.
    void AddTriangles(std::span<const glm::vec2> positions, std::span<const glm::vec2> uvs,
                      std::span<const int> indices, TextureId texture, const Color& color);
    /// Draws what is batched.
    void Flush();

    /// Output pixels per local unit at the current element (for crisp text).
    float PixelScale() const { return pixelScale_; }
    SpriteLibrary* Sprites() const { return sprites_; }
    FontLibrary* Fonts() const { return fonts_; }
    /// Maps a local point of the current element to output pixels.
    glm::vec2 Map(glm::vec2 local) const;
    /// Quads drawn since construction (for tests and benchmarks).
    size_t QuadCount() const { return quads_; }

private:
    void Use(TextureId texture);

    RenderBackend& backend_;
    SpriteLibrary* sprites_;
    FontLibrary* fonts_;
    glm::mat3 localToCanvas_{1.0f};
    glm::mat3 localToPixel_{1.0f};
    const Canvas* canvas_ = nullptr;
    const PerspectiveCamera* camera_ = nullptr;
    bool world_ = false;
    float alpha_ = 1.0f;
    float pixelScale_ = 1.0f;
    TextureId texture_ = 0;
    std::optional<PixelRect> clip_;
    std::vector<Vertex2D> vertices_;
    std::vector<int> indices_;
    size_t quads_ = 0;
};

}  // namespace Engine
