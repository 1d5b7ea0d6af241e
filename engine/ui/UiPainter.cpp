/*
 * Turns shapes given in an element's local units into pixel vertices and hands them to the back
 * end in batches. Begin sets the mapping and alpha that the Add calls after it apply; each vertex
 * is mapped as it is added, so a new Begin needs no flush. A change of texture or clip does flush,
 * since one DrawGeometry call carries one texture and the back end holds one clip rectangle.
 */
#include "engine/ui/UiPainter.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/PerspectiveCamera.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void UiPainter::Begin(const glm::mat3& localToCanvas, const Canvas& canvas,
                      const PerspectiveCamera* camera, float alpha) {
    localToCanvas_ = localToCanvas;
    canvas_ = &canvas;
    camera_ = camera;
    alpha_ = alpha;
    world_ = canvas.renderMode == CanvasRenderMode::WorldSpace;
    if (!world_) {
        // canvas -> screen (y up) -> pixels (y down)
        const float s = canvas.ScaleFactor();
        const glm::vec2 half = glm::vec2(canvas.ScreenSize()) * 0.5f;
        glm::mat3 toPixels(1.0f);
        // With a scale of 2 and a 1920x1080 screen, canvas point (100, 50) lands on pixel (960 +
        // 200, 540 - 100) = (1160, 440).
        toPixels[0] = glm::vec3(s, 0, 0);
        toPixels[1] = glm::vec3(0, -s, 0);
        toPixels[2] = glm::vec3(half.x, half.y, 1);
        localToPixel_ = toPixels * localToCanvas;
        // The determinant is the area scale, so its root is a mean of the two axes: a 2 by 8
        // stretch counts as 4.
        pixelScale_ = s * std::sqrt(std::abs(glm::determinant(glm::mat2(localToCanvas))));
    } else {
        pixelScale_ = 1.0f;
        if (camera != nullptr) {
            const glm::vec3 origin =
                canvas.CanvasToWorld(glm::vec2(localToCanvas * glm::vec3(0, 0, 1)));
            const float depth = camera->ViewDepth(origin);
            pixelScale_ = camera->PixelsPerUnitAt(depth) * canvas.worldUnitsPerUnit;
        }
    }
    // An element scaled to zero would give 0 here; readers of PixelScale() get a positive, finite
    // number in each case.
    if (pixelScale_ <= 0.0f || !std::isfinite(pixelScale_)) {
        pixelScale_ = 1.0f;
    }
}

void UiPainter::SetClip(const std::optional<PixelRect>& clip) {
    const bool same = clip.has_value() == clip_.has_value() &&
                      (!clip || (clip->x == clip_->x && clip->y == clip_->y &&
                                 clip->w == clip_->w && clip->h == clip_->h));
    if (same) {
        return;
    }
    // The batched triangles belong to the old clip, so they go out before the back end learns of
    // the new one.
    Flush();
    clip_ = clip;
    backend_.SetClipRect(clip_);
}

glm::vec2 UiPainter::Map(glm::vec2 local) const {
    if (!world_) {
        return glm::vec2(localToPixel_ * glm::vec3(local, 1.0f));
    }
    if (camera_ == nullptr) {
        return glm::vec2(-1e6f);
    }
    const glm::vec2 canvasPoint(localToCanvas_ * glm::vec3(local, 1.0f));
    auto p = camera_->WorldToScreen(canvas_->CanvasToWorld(canvasPoint));
    return p ? p->pixel : glm::vec2(-1e6f);
}

void UiPainter::Use(TextureId texture) {
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
}

void UiPainter::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], TextureId texture,
                        const Color& color) {
    const Color c = color.WithAlphaScaled(alpha_);
    if (c.a <= 0.0f) {
        return;
    }
    Use(texture);
    // Indices count from the start of the batch: with 4 vertices already there, the next quad uses
    // 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(Vertex2D{Map(corners[i]), c, uvs[i]});
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++quads_;
}

void UiPainter::AddRect(glm::vec2 min, glm::vec2 max, TextureId texture, const Color& color) {
    const glm::vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    // v is 1 at the bottom edge and 0 at the top, the reverse of local y.
    const glm::vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    AddQuad(corners, uvs, texture, color);
}

void UiPainter::AddTriangles(std::span<const glm::vec2> positions, std::span<const glm::vec2> uvs,
                             std::span<const int> indices, TextureId texture, const Color& color) {
    const Color c = color.WithAlphaScaled(alpha_);
    if (c.a <= 0.0f || positions.empty()) {
        return;
    }
    Use(texture);
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        vertices_.push_back(Vertex2D{Map(positions[i]), c, i < uvs.size() ? uvs[i] : glm::vec2(0)});
    }
    for (int index : indices) {
        indices_.push_back(base + index);
    }
}

void UiPainter::Flush() {
    if (!indices_.empty()) {
        backend_.DrawGeometry(texture_, vertices_, indices_);
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace Engine
