// Engine::Text: a label with rich-text tags, wrapping and alignment.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine {

/// Where text sits in its rect: a vertical and a horizontal part.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Draws a string in its rect with SDL_ttf glyphs (DejaVu Sans, CJK from the fallback face),
/// wrapped at the rect's width unless wrapping is off, aligned by alignment (a <align> tag
/// overrides a line's horizontal part). With richText on, the tags of RichTextParser apply;
/// inline sprites come from spriteKeys (<sprite=N>) or by name (<sprite name="key">). The
/// layout is cached and redone only when the text, a style value or the rect's width
/// changes; glyph images are cached by the font library, so drawing a still label renders
/// nothing anew. Preferred width is the widest line unwrapped; preferred height the height at
/// the current width.
class Text : public Graphic, public LayoutInput {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    /// Sprite keys for <sprite=N>, by index.
    void SetSpriteKeys(std::vector<std::string> keys);

    /// The layout at the current rect size.
    const TextLayoutResult& CurrentLayout();
    /// The text with tags removed, kept until the text or its settings change (the reference
    /// lasts until then).
    const std::string& VisibleText() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    void Populate(UiPainter& painter, const Engine::Rect& rect, const Color& tint) override;

private:
    const std::vector<RichTextRun>& Runs() const;
    TextLayoutResult LayoutFor(float width, float height, bool wrap) const;
    void Changed();

    std::string text_;
    float fontSize_ = 24.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    bool bold_ = false;
    float lineSpacing_ = 1.0f;
    std::vector<std::string> spriteKeys_;

    mutable bool runsValid_ = false;
    mutable std::vector<RichTextRun> runs_;
    mutable bool visibleValid_ = false;
    mutable std::string visible_;
    mutable bool preferredValid_ = false;
    mutable float preferredWidth_ = 0.0f;
    mutable float heightForWidth_ = -1.0f;
    mutable float preferredHeight_ = 0.0f;
    bool layoutValid_ = false;
    glm::vec2 layoutSize_{-1.0f};
    TextLayoutResult layout_;
};

}  // namespace Engine
