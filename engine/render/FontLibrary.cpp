/*
 * Measures characters through SDL_ttf and, on demand, draws them into textures. A request first
 * looks in the glyph cache; on a miss FaceFor picks a face, which Face opens or takes from a cache
 * of its own. GetGlyph stops at the measurements, while GetRenderedGlyph goes on to make a white
 * bitmap and hand it to the current back end. Cached measurements outlast a change of back end,
 * but textures do not. Neither cache is locked, so calls from several threads must not overlap.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The two low bits hold the flags and the size sits above them, so size 16 in bold gives 16 * 4 +
// 1 = 65.
uint32_t FaceKey(int size, bool bold, bool fallback) {
    return static_cast<uint32_t>(size) << 2 | (bold ? 1u : 0u) | (fallback ? 2u : 0u);
}

// Size and weight share the low 20 bits, so sizes must stay below 2^19 to keep clear of the code
// point. The largest size from ClampSize, 512, needs only 1025 with bold.
uint64_t GlyphKey(char32_t cp, int size, bool bold) {
    return static_cast<uint64_t>(cp) << 20 | static_cast<uint64_t>(size) << 1 | (bold ? 1u : 0u);
}

}  // namespace

FontLibrary::FontLibrary() : FontLibrary(Paths{}) {}

FontLibrary::FontLibrary(Paths paths) : paths_(std::move(paths)) {
    // Every library starts SDL_ttf itself, also when another already has: TTF_Init counts its
    // users, and the TTF_Quit of the destructor must give back only this library's count.
    if (TTF_Init() != 0) {
        Log::Error("render: TTF_Init: {}", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
}

// Textures go first, through the back end, so a back end that is still set must outlive this
// library. Faces must be closed before TTF_Quit can shut SDL_ttf down.
FontLibrary::~FontLibrary() {
    DropTextures();
    for (auto& [key, face] : faces_) {
        if (face != nullptr) {
            TTF_CloseFont(face);
        }
    }
    faces_.clear();
    // TTF_Init counts its users, so other libraries stay valid after this one quits.
    if (ttfStarted_) {
        TTF_Quit();
    }
}

int FontLibrary::ClampSize(float size) {
    // Written as a negation so that NaN also ends up as size 1. A small positive size such as 0.4
    // rounds to 0 and is raised to 1 below.
    if (!(size > 0.0f)) {
        return 1;
    }
    return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

bool FontLibrary::HasPrimaryFont() {
    return Face(16, false, false) != nullptr;
}

void FontLibrary::SetBackend(RenderBackend* backend) {
    if (backend == backend_) {
        return;
    }
    // The old textures must be destroyed while backend_ still points to the back end that made
    // them.
    DropTextures();
    backend_ = backend;
}

// Keeps the entries and their advances, and clears the rendered flag so that the next
// GetRenderedGlyph draws the glyph again.
void FontLibrary::DropTextures() {
    for (auto& [key, glyph] : glyphs_) {
        if (glyph.texture != 0 && backend_ != nullptr) {
            backend_->DestroyTexture(glyph.texture);
        }
        glyph.texture = 0;
        glyph.rendered = false;
    }
}

TTF_Font* FontLibrary::Face(int pixelSize, bool bold, bool fallback) {
    if (!ttfStarted_) {
        return nullptr;
    }
    const uint32_t key = FaceKey(pixelSize, bold, fallback);
    auto it = faces_.find(key);
    if (it != faces_.end()) {
        return it->second;
    }
    const std::string& path = fallback ? paths_.fallback : (bold ? paths_.bold : paths_.regular);
    TTF_Font* face = TTF_OpenFont(path.c_str(), pixelSize);
    if (face == nullptr && bold && !fallback) {
        // A missing bold file still gives bold text through the synthetic style.
        face = TTF_OpenFont(paths_.regular.c_str(), pixelSize);
        if (face != nullptr) {
            TTF_SetFontStyle(face, TTF_STYLE_BOLD);
        }
    }
    if (face == nullptr && !fallback && !reportedMissing_) {
        reportedMissing_ = true;
        Log::Error("render: cannot open font {}: {}; text is drawn as boxes", path, TTF_GetError());
    }
    // A null face is stored too, so a missing file is tried once per size and kind instead of at
    // every call.
    faces_[key] = face;
    return face;
}

TTF_Font* FontLibrary::FaceFor(char32_t codepoint, int pixelSize, bool bold) {
    TTF_Font* primary = Face(pixelSize, bold, false);
    if (primary != nullptr && TTF_GlyphIsProvided32(primary, codepoint)) {
        return primary;
    }
    // The fallback is asked for without bold, so both weights share one face per size.
    TTF_Font* fallback = Face(pixelSize, false, true);
    if (fallback != nullptr && TTF_GlyphIsProvided32(fallback, codepoint)) {
        if (bold) {
            TTF_SetFontStyle(fallback, TTF_STYLE_NORMAL);
        }
        return fallback;
    }
    // Neither face has the character: the primary one still supplies its substitute glyph, or null
    // when it could not be opened.
    return primary;
}

FontMetrics FontLibrary::Metrics(int pixelSize, bool bold) {
    TTF_Font* face = Face(pixelSize, bold, false);
    if (face == nullptr) {
        const float s = static_cast<float>(pixelSize);
        // Without a font the line is made up from the size: 20 pixels give ascent 16, descent 4
        // and line skip 24.
        return FontMetrics{s * 0.8f, s * 0.2f, s * 1.2f};
    }
    return FontMetrics{static_cast<float>(TTF_FontAscent(face)),
                       static_cast<float>(-TTF_FontDescent(face)),
                       static_cast<float>(TTF_FontLineSkip(face))};
}

// The returned reference stays valid while other glyphs are added, because an unordered_map does
// not move its elements when it grows and nothing here erases them.
Glyph& FontLibrary::Entry(char32_t codepoint, int pixelSize, bool bold) {
    const uint64_t key = GlyphKey(codepoint, pixelSize, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        return it->second;
    }
    Glyph glyph;
    TTF_Font* face = FaceFor(codepoint, pixelSize, bold);
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (face != nullptr &&
        TTF_GlyphMetrics32(face, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        glyph.advance = static_cast<float>(advance);
    } else {
        glyph.advance = static_cast<float>(pixelSize) * 0.55f;
    }
    return glyphs_.emplace(key, glyph).first->second;
}

const Glyph& FontLibrary::GetGlyph(char32_t codepoint, int pixelSize, bool bold) {
    return Entry(codepoint, pixelSize, bold);
}

const Glyph& FontLibrary::GetRenderedGlyph(char32_t codepoint, int pixelSize, bool bold) {
    Glyph& glyph = Entry(codepoint, pixelSize, bold);
    if (glyph.rendered || backend_ == nullptr) {
        return glyph;
    }
    // Set before drawing, so that a glyph which ends up without a texture is not tried again every
    // frame.
    glyph.rendered = true;
    if (codepoint == U' ' || codepoint == U'\t' || codepoint == U'\n') {
        return glyph;
    }
    PixelImage image;
    TTF_Font* face = FaceFor(codepoint, pixelSize, bold);
    SDL_Surface* surface =
        face != nullptr ? TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255})
                        : nullptr;
    if (surface != nullptr) {
        // The copy below needs four bytes a pixel in R, G, B, A order, whatever format SDL_ttf
        // returned.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (rgba != nullptr) {
            image.width = rgba->w;
            image.height = rgba->h;
            image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
            SDL_LockSurface(rgba);
            for (int y = 0; y < rgba->h; ++y) {
                // Rows are copied one by one because the surface's pitch may be wider than its
                // pixels, while the image is tightly packed.
                std::memcpy(image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                            static_cast<const unsigned char*>(rgba->pixels) +
                                static_cast<size_t>(y) * rgba->pitch,
                            static_cast<size_t>(rgba->w) * 4);
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    } else {
        // No font: a hollow box keeps the text's extent visible.
        const int w = std::max(2, static_cast<int>(glyph.advance) - 1);
        // With no font at size 20 the advance is 11, so the box is 10 wide and 20 high, leaving a
        // pixel between neighbours.
        const int h = std::max(2, pixelSize);
        image.width = w;
        image.height = h;
        image.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    std::memset(&image.rgba[(static_cast<size_t>(y) * w + x) * 4], 255, 4);
                }
            }
        }
    }
    // The width is still 0 when the format conversion failed; the texture id then stays 0.
    if (image.width > 0) {
        glyph.texture = backend_->CreateTexture(image);
        glyph.bitmapSize = {image.width, image.height};
        ++renderedCount_;
    }
    return glyph;
}

}  // namespace Engine
