#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

namespace {

void ReportSdlError(const char* what) {
    Log::Error("render: {}: {}", what, SDL_GetError());
}

}  // namespace

SdlBackend::SdlBackend(const Options& options) : headless_(options.headless) {
    if (headless_) {
        // Must be chosen before the video subsystem starts, or SDL picks a real display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The window surface would otherwise be backed by an OpenGL texture, which loads the
        // GL driver (and leaks inside it) for nothing: the software renderer draws in memory.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Without a display there is no screensaver to hold off; asking would start D-Bus.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportSdlError("SDL video init");
    } else {
        videoStarted_ = true;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (!headless_) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window_ == nullptr) {
            ReportSdlError("SDL_CreateWindow");
        } else {
            const Uint32 rflags = headless_ ? static_cast<Uint32>(SDL_RENDERER_SOFTWARE) : 0u;
            renderer_ = SDL_CreateRenderer(window_, -1, rflags);
            if (renderer_ == nullptr && !headless_) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            if (renderer_ == nullptr) {
                ReportSdlError("SDL_CreateRenderer");
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
        }
    }
    if (renderer_ == nullptr && headless_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        if (surface_ != nullptr) {
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
        }
        if (renderer_ == nullptr) {
            ReportSdlError("software renderer over a surface");
        }
    }
    if (renderer_ != nullptr) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

SdlBackend::~SdlBackend() {
    for (auto& [id, entry] : textures_) {
        SDL_DestroyTexture(entry.texture);
    }
    textures_.clear();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // SDL's D-Bus and hint state only go with SDL_Quit; do it once nothing else runs.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

glm::ivec2 SdlBackend::OutputSize() const {
    int w = 0;
    int h = 0;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return {w, h};
}

void SdlBackend::BeginFrame(const Color& clear) {
    if (renderer_ == nullptr) {
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Color::ToByte(clear.r), Color::ToByte(clear.g),
                           Color::ToByte(clear.b), Color::ToByte(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlBackend::DrawGeometry(TextureId texture, std::span<const Vertex2D> vertices,
                              std::span<const int> indices) {
    if (renderer_ == nullptr || vertices.empty() || indices.empty()) {
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) {
            return;
        }
        sdlTexture = it->second.texture;
    }
    vertexScratch_.resize(vertices.size() * sizeof(SDL_Vertex));
    auto* out = reinterpret_cast<SDL_Vertex*>(vertexScratch_.data());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex2D& v = vertices[i];
        out[i].position = SDL_FPoint{v.position.x, v.position.y};
        out[i].color = SDL_Color{Color::ToByte(v.color.r), Color::ToByte(v.color.g),
                                 Color::ToByte(v.color.b), Color::ToByte(v.color.a)};
        out[i].tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
    }
    SDL_RenderGeometry(renderer_, sdlTexture, out, static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlBackend::SetClipRect(const std::optional<PixelRect>& rect) {
    if (renderer_ == nullptr) {
        return;
    }
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL treats an empty clip rectangle as "no clipping"; a 0-sized viewport must hide all.
    SDL_Rect r{rect->x, rect->y, rect->w > 0 ? rect->w : 0, rect->h > 0 ? rect->h : 0};
    if (r.w == 0 || r.h == 0) {
        r = SDL_Rect{-10, -10, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

TextureId SdlBackend::CreateTexture(const PixelImage& image) {
    if (renderer_ == nullptr || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) {
        ReportSdlError("SDL_CreateTexture");
        return 0;
    }
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const TextureId id = next_++;
    textures_[id] = TextureEntry{texture, {image.width, image.height}};
    return id;
}

void SdlBackend::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it != textures_.end()) {
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
}

glm::ivec2 SdlBackend::TextureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? glm::ivec2{0, 0} : it->second.size;
}

std::optional<PixelImage> SdlBackend::ReadPixels() {
    if (renderer_ == nullptr) {
        return std::nullopt;
    }
    const glm::ivec2 size = OutputSize();
    if (size.x <= 0 || size.y <= 0) {
        return std::nullopt;
    }
    PixelImage image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             size.x * 4) != 0) {
        ReportSdlError("SDL_RenderReadPixels");
        return std::nullopt;
    }
    return image;
}

void SdlBackend::EndFrame() {
    if (renderer_ != nullptr) {
        SDL_RenderPresent(renderer_);
    }
}

}  // namespace Engine
