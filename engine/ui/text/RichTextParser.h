// Engine::RichTextParser: turns tagged text into styled runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace Engine {

/// Horizontal alignment of a line of text.
enum class HorizontalAlign { Left, Center, Right };

/// One run of text (or one inline sprite) with the style in force where it starts.
struct RichTextRun {
    std::u32string text;  ///< the characters; empty for a sprite
    bool isSprite = false;
    int spriteIndex = -1;    ///< <sprite=N> or <sprite index=N>
    std::string spriteName;  ///< <sprite name="x">
    Color color{};
    bool hasColor = false;  ///< a <color> tag is in force (else the component's colour)
    float size = 0.0f;      ///< pixel size after <size> tags
    bool bold = false;
    float lineHeightPercent = -1;          ///< <line-height=N%>; below 0 = the font's own
    std::optional<HorizontalAlign> align;  ///< <align="...">, unset = the component's
    float indent = 0.0f;                   ///< <indent=N> in pixels, or a percent of the width
    bool indentIsPercent = false;          ///< <indent=N%>: indent is a percent of the rect width
};

/// Parses the rich-text tags the UI supports: <color=#RGB|#RRGGBB|#RRGGBBAA|name>, <size=N|N%|
/// +N|-N>, <b>, <line-height=N%>, <align="left|center|right">, <indent=N|N%>, <sprite=N>,
/// <sprite name="x">, <br>, and the matching closing tags. Tags are case-insensitive. A tag
/// left open lasts to the end of the text; a closing tag with nothing open is dropped;
/// <i>, <u> and <s> are accepted and have no effect; anything else that looks like a tag
/// (unknown name, malformed value) is kept as literal text, so a stray "<" never eats text.
/// Invalid UTF-8 bytes become U+FFFD.
class RichTextParser {
public:
    /// Parses text with rich tags enabled; base size and colour are the component's.
    static std::vector<RichTextRun> Parse(std::string_view text, float baseSize,
                                          const Color& baseColor);
    /// Splits text into one run without interpreting tags.
    static std::vector<RichTextRun> Plain(std::string_view text, float baseSize,
                                          const Color& baseColor);
    /// Parse and Plain into runs, reusing its runs' storage: a text parsed again after each
    /// change allocates nothing once warm (tags still allocate while they are read).
    static void ParseInto(std::string_view text, float baseSize, const Color& baseColor,
                          std::vector<RichTextRun>& runs);
    static void PlainInto(std::string_view text, float baseSize, const Color& baseColor,
                          std::vector<RichTextRun>& runs);
    /// Decodes UTF-8, replacing malformed sequences with U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
    /// DecodeUtf8 into out (replacing what it held, keeping its storage).
    static void DecodeUtf8Into(std::string_view text, std::u32string& out);
    /// Encodes code points as UTF-8.
    static std::string EncodeUtf8(std::u32string_view text);
    /// Appends the UTF-8 of text to out (whose storage a caller keeps between texts).
    static void AppendUtf8(std::u32string_view text, std::string& out);
    /// Text with every recognised tag removed (what the player reads).
    static std::string StripTags(std::string_view text);
};

}  // namespace Engine
