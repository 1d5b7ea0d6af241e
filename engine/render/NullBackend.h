// Engine::NullBackend: a render back end that draws nothing.
#pragma once

#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace Engine {

/// A back end for tests and servers: it keeps texture sizes (so layout that asks for them
/// works) and counts what it was asked to draw, but produces no pixels.
class NullBackend final : public RenderBackend {
public:
    /// A surface of the given size.
    explicit NullBackend(glm::ivec2 size = {1080, 1920}) : size_(size) {}

    glm::ivec2 OutputSize() const override { return size_; }
    void BeginFrame(const Color&) override { ++frames_; }
    void DrawGeometry(TextureId, std::span<const Vertex2D>, std::span<const int> indices) override {
        triangles_ += indices.size() / 3;
    }
    void SetClipRect(const std::optional<PixelRect>&) override {}
    TextureId CreateTexture(const PixelImage& image) override;
    void DestroyTexture(TextureId texture) override { textures_.erase(texture); }
    glm::ivec2 TextureSize(TextureId texture) const override;
    std::optional<PixelImage> ReadPixels() override { return std::nullopt; }
    void EndFrame() override {}

    /// Changes the reported surface size (a window resize in tests).
    void SetOutputSize(glm::ivec2 size) { size_ = size; }
    /// Triangles submitted since construction.
    size_t TriangleCount() const { return triangles_; }
    /// Live textures.
    size_t TextureCount() const { return textures_.size(); }

private:
    glm::ivec2 size_;
    size_t frames_ = 0;
    size_t triangles_ = 0;
    TextureId next_ = 1;
    std::unordered_map<TextureId, glm::ivec2> textures_;
};

}  // namespace Engine
