#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/AxisQuad.h"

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
        SDL_RendererInfo info{};
        software_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
    frameSize_ = OutputSize();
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
    // SDL's software renderer draws a blended triangle through a scratch surface the size of
    // its bounds (cleared, filled, blended onto the frame): a glyph or an image costs many
    // times its copy. Most UI quads are a whole texture or a flat colour on a screen-aligned
    // rectangle, and go as a copy or a fill; what lies wholly off the frame is not drawn;
    // geometry in one opaque colour needs no blending.
    if (software_) {
        if (DrawAsQuads(sdlTexture, vertices, indices)) {
            return;
        }
        if (OffFrame(vertices)) {
            return;
        }
        DrawTriangles(sdlTexture, vertices, indices);
        return;
    }
    SubmitGeometry(sdlTexture, vertices, indices);
}

bool SdlBackend::DrawAsQuads(SDL_Texture* texture, std::span<const Vertex2D> vertices,
                             std::span<const int> indices) {
    // Quads batched by the painter: four corners and six indices each, none reaching into
    // another quad's corners.
    if (vertices.size() % 4 != 0 || indices.size() != vertices.size() / 4 * 6) {
        return false;
    }
    const size_t quads = vertices.size() / 4;
    for (size_t i = 0; i < indices.size(); ++i) {
        const int local = indices[i] - static_cast<int>(i / 6 * 4);
        if (local < 0 || local > 3) {
            return false;
        }
    }
    for (size_t q = 0; q < quads; ++q) {
        const std::span<const Vertex2D> corners = vertices.subspan(q * 4, 4);
        int local[6];
        for (size_t k = 0; k < 6; ++k) {
            local[k] = indices[q * 6 + k] - static_cast<int>(q * 4);
        }
        if (OffFrame(corners)) {
            continue;
        }
        if (std::optional<AxisQuad> quad = AsAxisQuad(corners, local, texture != nullptr)) {
            DrawQuad(texture, *quad);
        } else {
            DrawTriangles(texture, corners, local);
        }
    }
    return true;
}

bool SdlBackend::OffFrame(std::span<const Vertex2D> vertices) const {
    // Conservative: only what lies entirely beyond one edge of the output.
    bool left = true;
    bool right = true;
    bool above = true;
    bool below = true;
    for (const Vertex2D& v : vertices) {
        left = left && v.position.x < 0.0f;
        right = right && v.position.x > static_cast<float>(frameSize_.x);
        above = above && v.position.y < 0.0f;
        below = below && v.position.y > static_cast<float>(frameSize_.y);
    }
    return left || right || above || below;
}

void SdlBackend::DrawTriangles(SDL_Texture* texture, std::span<const Vertex2D> vertices,
                               std::span<const int> indices) {
    if (texture == nullptr && AllOpaque(vertices)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SubmitGeometry(nullptr, vertices, indices);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    SubmitGeometry(texture, vertices, indices);
}

bool SdlBackend::AllOpaque(std::span<const Vertex2D> vertices) {
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const Vertex2D& v) { return Color::ToByte(v.color.a) == 255; });
}

void SdlBackend::DrawQuad(SDL_Texture* texture, const AxisQuad& quad) {
    const SDL_Rect dst{quad.pixels.x, quad.pixels.y, quad.pixels.w, quad.pixels.h};
    if (dst.w <= 0 || dst.h <= 0) {
        return;  // the triangles would fill no pixel either
    }
    const Uint8 r = Color::ToByte(quad.color.r);
    const Uint8 g = Color::ToByte(quad.color.g);
    const Uint8 b = Color::ToByte(quad.color.b);
    const Uint8 a = Color::ToByte(quad.color.a);
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        // An opaque fill blended gives its own colour: filled plainly, it is a row copy.
        if (a == 255) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderFillRect(renderer_, &dst);
        }
        return;
    }
    // The vertex colour tints the texture as the geometry's would; the texture keeps no tint.
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    if (quad.flipX || quad.flipY) {
        const int flip =
            (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(renderer_, texture, nullptr, &dst, 0.0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    } else {
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void SdlBackend::SubmitGeometry(SDL_Texture* sdlTexture, std::span<const Vertex2D> vertices,
                                std::span<const int> indices) {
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
