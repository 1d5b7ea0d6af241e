/*
 * Turns a label's string into placed glyphs and draws them as textured rectangles. The string is
 * read into styled runs, the runs are laid out for a width and height, and Populate turns each
 * placed glyph into painter geometry. Every stage is computed on demand and kept behind its own
 * validity mark. Setters only clear marks, so several changes in a row cost one parse and one
 * layout at the next read.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

HorizontalAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return HorizontalAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Left;
    }
}

// Splits off the vertical half of an anchor, as HorizontalOf does the other: MiddleRight gives
// Middle here and Right there. The Upper anchors take the default.
VerticalAlign VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return VerticalAlign::Middle;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return VerticalAlign::Bottom;
        default:
            return VerticalAlign::Top;
    }
}

}  // namespace

// For changes that can alter the text's size. Runs and layout are dropped together because placed
// glyphs refer to runs by index.
void Text::Changed() {
    runsValid_ = false;
    visibleValid_ = false;
    preferredValid_ = false;
    // No width has been measured: a rect width of zero or more never equals -1, so PreferredHeight
    // measures again.
    heightForWidth_ = -1.0f;
    layoutValid_ = false;
    MarkLayoutDirty();
}

void Text::SetText(std::string text) {
    // Setting the same text again costs one comparison and keeps all cached results.
    if (text != text_) {
        text_ = std::move(text);
        Changed();
    }
}
void Text::SetFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        Changed();
    }
}
void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    // Only the placement is redone. The runs and preferred sizes stay, and the parent layout is
    // not marked.
    layoutValid_ = false;
}
void Text::SetWrap(bool wrap) {
    if (wrap != wrap_) {
        wrap_ = wrap;
        Changed();
    }
}
void Text::SetRichText(bool rich) {
    if (rich != richText_) {
        richText_ = rich;
        Changed();
    }
}
void Text::SetBold(bool bold) {
    if (bold != bold_) {
        bold_ = bold;
        Changed();
    }
}
void Text::SetLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        Changed();
    }
}
void Text::SetSpriteKeys(std::vector<std::string> keys) {
    spriteKeys_ = std::move(keys);
    layoutValid_ = false;
}

const std::vector<RichTextRun>& Text::Runs() const {
    if (!runsValid_) {
        // Into the kept runs: a text that changes every few frames (a counter) allocates
        // nothing to be read again.
        if (richText_) {
            RichTextParser::ParseInto(text_, fontSize_, Color::White(), runs_);
        } else {
            RichTextParser::PlainInto(text_, fontSize_, Color::White(), runs_);
        }
        // Applied after parsing, so the component's bold covers every run, whatever the tags set.
        if (bold_) {
            for (RichTextRun& run : runs_) {
                run.bold = true;
            }
        }
        runsValid_ = true;
    }
    return runs_;
}

const std::string& Text::VisibleText() const {
    // Read by whoever looks at the screen, often every few frames: decoded once per change.
    if (!visibleValid_) {
        // Run by run into the kept string: no decoded copy of the whole text.
        visible_.clear();
        for (const RichTextRun& run : Runs()) {
            RichTextParser::AppendUtf8(run.text, visible_);
        }
        visibleValid_ = true;
    }
    return visible_;
}

TextLayoutResult Text::LayoutFor(float width, float height, bool wrap) const {
    TextLayoutSettings settings;
    settings.width = width;
    settings.height = height;
    settings.wrap = wrap;
    settings.align = HorizontalOf(alignment_);
    settings.verticalAlign = VerticalOf(alignment_);
    settings.baseSize = fontSize_;
    settings.lineSpacing = lineSpacing_;
    // The fonts come from the world's UiSystem, or from a shared fallback library when the world
    // has none.
    return TextLayout::Layout(Runs(), UiSystem::FontsFor(*this), settings);
}

float Text::PreferredWidth() const {
    if (!preferredValid_) {
        // Unbounded width without wrapping leaves each line whole. Rounding up, 100.2 to 101,
        // keeps a rect of this width from being a fraction too narrow.
        preferredWidth_ =
            std::ceil(LayoutFor(std::numeric_limits<float>::infinity(), 0, false).width);
        preferredValid_ = true;
    }
    return preferredWidth_;
}

float Text::PreferredHeight() const {
    const float width = Rect().GetRect().width;
    // The height is kept for one width only, since wrapping at another can change the number of
    // lines.
    if (heightForWidth_ != width) {
        preferredHeight_ = std::ceil(
            LayoutFor(wrap_ ? width : std::numeric_limits<float>::infinity(), 0, wrap_).height);
        heightForWidth_ = width;
    }
    return preferredHeight_;
}

const TextLayoutResult& Text::CurrentLayout() {
    const glm::vec2 size = Rect().GetRect().size();
    // Height counts as well as width, because middle and bottom alignment depend on it.
    if (!layoutValid_ || size != layoutSize_) {
        layout_ = LayoutFor(size.x, size.y, wrap_);
        layoutSize_ = size;
        layoutValid_ = true;
    }
    return layout_;
}

void Text::Populate(UiPainter& painter, const Engine::Rect& rect, const Color& tint) {
    FontLibrary* fonts = painter.Fonts();
    if (fonts == nullptr || text_.empty()) {
        return;
    }
    const TextLayoutResult& layout = CurrentLayout();
    const float scale = painter.PixelScale();
    const std::vector<RichTextRun>& runs = Runs();
    for (const PlacedGlyph& g : layout.glyphs) {
        const RichTextRun& run = runs[static_cast<size_t>(g.run)];
        // A colour tag replaces the tint's colour but still fades with the tint's alpha.
        const Color color = run.hasColor ? run.color.WithAlphaScaled(tint.a) : tint;
        // The pen is measured down from the rect's top while UI space has y up: yMax 50 and pen y
        // 20 put the baseline at 30.
        const float baselineY = rect.yMax() - g.pen.y;
        const float x = rect.xMin() + g.pen.x;
        if (g.isSprite) {
            if (painter.Sprites() == nullptr) {
                continue;
            }
            std::string key = run.spriteName;
            if (key.empty()) {
                // An index outside the key list falls back to a made-up name, so 7 with three keys
                // asks for "sprite_7".
                key = run.spriteIndex >= 0 &&
                              static_cast<size_t>(run.spriteIndex) < spriteKeys_.size()
                          ? spriteKeys_[static_cast<size_t>(run.spriteIndex)]
                          : "sprite_" + std::to_string(run.spriteIndex);
            }
            const float s = static_cast<float>(g.pixelSize);
            const TextureId texture = painter.Sprites()->Get(key).texture;
            // Inline sprites take the run's tint only when a colour tag asks for it.
            painter.AddRect({x + s * 0.05f, baselineY - s * 0.2f},
                            {x + s * 1.05f, baselineY + s * 0.8f}, texture,
                            run.hasColor ? color : Color::White().WithAlphaScaled(tint.a));
            continue;
        }
        if (g.codepoint == U' ' || g.codepoint == U'\t') {
            continue;
        }
        // Glyphs are rendered at output pixel size for sharpness, then measured back in local
        // units: at scale 2, size 24 asks for 48, and a 30 pixel wide bitmap covers 15 units.
        const int renderSize = FontLibrary::ClampSize(static_cast<float>(g.pixelSize) * scale);
        const Glyph& glyph = fonts->GetRenderedGlyph(g.codepoint, renderSize, g.bold);
        if (glyph.texture == 0) {
            continue;
        }
        const float ascent = fonts->Metrics(renderSize, g.bold).ascent / scale;
        const float w = static_cast<float>(glyph.bitmapSize.x) / scale;
        const float h = static_cast<float>(glyph.bitmapSize.y) / scale;
        // The bitmap hangs from the ascent line, so its height extends downwards from there.
        const float top = baselineY + ascent;
        painter.AddRect({x, top - h}, {x + w, top}, glyph.texture, color);
    }
}

}  // namespace Engine
