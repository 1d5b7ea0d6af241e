// Engine::SdlBackend: the SDL2 render back end (window, or offscreen for screenshots).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Engine {

struct AxisQuad;

/// Draws through SDL_Renderer with SDL_RenderGeometry. Windowed it opens a resizable window
/// with the accelerated renderer when one exists. Headless it selects the offscreen video
/// driver and the software renderer before SDL starts, so that frames can be read back and
/// saved as PNG without a display; if the offscreen window cannot be made it falls back to a
/// software renderer over a plain surface. Create it on the main thread; SDL video is not
/// thread-safe.
class SdlBackend final : public RenderBackend {
public:
    struct Options {
        std::string title = "Quarn";
        int width = 540;
        int height = 960;
        bool headless = false;
    };

    /// Opens the window (or the offscreen surface); check IsOpen().
    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Whether the window and renderer exist.
    bool IsOpen() const { return renderer_ != nullptr; }
    /// Whether this back end runs without a display.
    bool IsHeadless() const { return headless_; }
    /// The SDL window, or nullptr for the surface fallback.
    SDL_Window* Window() const { return window_; }

    glm::ivec2 OutputSize() const override;
    void BeginFrame(const Color& clear) override;
    void DrawGeometry(TextureId texture, std::span<const Vertex2D> vertices,
                      std::span<const int> indices) override;
    void SetClipRect(const std::optional<PixelRect>& rect) override;
    TextureId CreateTexture(const PixelImage& image) override;
    void DestroyTexture(TextureId texture) override;
    glm::ivec2 TextureSize(TextureId texture) const override;
    std::optional<PixelImage> ReadPixels() override;
    void EndFrame() override;

private:
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        glm::ivec2 size{0};
    };

    bool DrawAsQuads(SDL_Texture* texture, std::span<const Vertex2D> vertices,
                     std::span<const int> indices);
    bool OffFrame(std::span<const Vertex2D> vertices) const;
    void DrawTriangles(SDL_Texture* texture, std::span<const Vertex2D> vertices,
                       std::span<const int> indices);
    static bool AllOpaque(std::span<const Vertex2D> vertices);
    void DrawQuad(SDL_Texture* texture, const AxisQuad& quad);
    void SubmitGeometry(SDL_Texture* texture, std::span<const Vertex2D> vertices,
                        std::span<const int> indices);

    bool headless_ = false;
    bool software_ = false;
    glm::ivec2 frameSize_{0};  // the output's size, read as each frame begins
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TextureId next_ = 1;
    std::unordered_map<TextureId, TextureEntry> textures_;
    std::vector<unsigned char> vertexScratch_;
};

}  // namespace Engine
