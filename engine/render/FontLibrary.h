// Engine::FontLibrary: TrueType fonts, glyph metrics and cached glyph textures.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

/// Metrics of one glyph at one pixel size, in pixels, and its texture once drawn.
struct Glyph {
    float advance = 0.0f;      ///< pen advance to the next glyph
    glm::ivec2 bitmapSize{0};  ///< size of the rendered glyph image (0 until rendered)
    float bitmapLeft = 0.0f;   ///< x of the image's left edge relative to the pen
    TextureId texture = 0;     ///< white glyph image, tinted at draw time; 0 until rendered
    bool rendered = false;
};

/// Vertical metrics of a font at one pixel size.
struct FontMetrics {
    float ascent = 0.0f;    ///< baseline below the line top
    float descent = 0.0f;   ///< positive distance from the baseline to the lowest point
    float lineSkip = 0.0f;  ///< distance between the baselines of two lines
};

/// The fonts text is drawn with: a primary face (DejaVu Sans, with its bold face) and a
/// fallback face for the characters it lacks (CJK). Each glyph is measured once and rendered
/// into a texture once per size and weight, then reused every frame, so drawing text costs one
/// textured quad per glyph. Measuring needs no back end (layout runs headless); textures are
/// made on the back end given to SetBackend. Missing font files are reported once and text
/// then measures with fixed advances and draws as boxes.
class FontLibrary {
public:
    struct Paths {
        std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        std::string fallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    };

    /// Starts SDL_ttf and remembers the font files; faces open lazily per size.
    explicit FontLibrary(Paths paths);
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Whether the primary font file could be opened.
    bool HasPrimaryFont();
    /// The back end glyph textures are created on; changing it forgets the old textures.
    void SetBackend(RenderBackend* backend);
    /// Vertical metrics at a pixel size.
    FontMetrics Metrics(int pixelSize, bool bold);
    /// Glyph metrics at a pixel size (measured once, then cached).
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold);
    /// The glyph with its texture rendered on the current back end (rendered once).
    const Glyph& GetRenderedGlyph(char32_t codepoint, int pixelSize, bool bold);
    /// Number of glyph textures rendered so far (a cache that works keeps this flat).
    size_t RenderedGlyphCount() const { return renderedCount_; }

    /// Clamps a requested size into the range the library opens faces at.
    static int ClampSize(float size);

private:
    TTF_Font* Face(int pixelSize, bool bold, bool fallback);
    TTF_Font* FaceFor(char32_t codepoint, int pixelSize, bool bold);
    Glyph& Entry(char32_t codepoint, int pixelSize, bool bold);
    void DropTextures();

    Paths paths_;
    bool ttfStarted_ = false;
    bool reportedMissing_ = false;
    RenderBackend* backend_ = nullptr;
    size_t renderedCount_ = 0;
    std::unordered_map<uint32_t, TTF_Font*> faces_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace Engine
