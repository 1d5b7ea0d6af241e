// Engine::TextLayout: line breaking and placement of styled runs.
#pragma once

#include <glm/vec2.hpp>
#include <limits>
#include <vector>

#include "engine/ui/text/RichTextParser.h"

namespace Engine {

class FontLibrary;

/// Vertical alignment of a text block inside its rectangle.
enum class VerticalAlign { Top, Middle, Bottom };

/// What a layout is asked to fit into.
struct TextLayoutSettings {
    float width =
        std::numeric_limits<float>::infinity();  ///< box width; infinite = one line per paragraph
    float height = 0.0f;                         ///< box height (for vertical alignment)
    bool wrap = true;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    float baseSize = 24.0f;    ///< the component's size, for line-height percentages
    float lineSpacing = 1.0f;  ///< multiplier of every line advance
};

/// One placed glyph or inline sprite; pen is the glyph origin (x, baseline) measured from the
/// box's top-left corner with y down.
struct PlacedGlyph {
    char32_t codepoint = 0;
    int pixelSize = 0;
    bool bold = false;
    Color color{};
    glm::vec2 pen{0.0f};
    float advance = 0.0f;
    int run = -1;  ///< index of the run it came from (sprites read their name there)
    bool isSprite = false;
};

/// The result of a layout: glyphs plus the extent of the text.
struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;   ///< widest line
    float height = 0.0f;  ///< from the first line's top to the last line's bottom
    int lineCount = 0;
};

/// Lays runs out in lines: breaks at spaces (and between CJK characters) when a line would
/// pass the box width, breaks a word that alone is wider than the box, honours '\n', aligns
/// each line by its <align> or the component's alignment, and the block vertically. Line
/// height is the tallest glyph's line skip, or <line-height=N%> of the base size's.
class TextLayout {
public:
    /// Places the runs; only measures (no back end needed).
    static TextLayoutResult Layout(const std::vector<RichTextRun>& runs, FontLibrary& fonts,
                                   const TextLayoutSettings& settings);
};

}  // namespace Engine
