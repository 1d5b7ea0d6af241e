/*
 * Flattens the runs into one list of measured items, cuts that list into lines, places the glyphs
 * line by line from the left edge, then shifts them for alignment. Lines refer to items, and items
 * to runs, by index, so indent, alignment and line-height are looked up from the run that owns a
 * given item. Alignment comes last because an unbounded box takes its width from the widest line,
 * which is known only once the lines have been measured.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"

namespace Engine {

namespace {

// A sprite keeps cp 0, which is neither a space, a CJK character nor a newline, so it wraps like
// one letter of a word.
struct Item {
    char32_t cp = 0;
    int run = 0;
    float advance = 0.0f;
};

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The ideographic space 0x3000 also lies inside the IsCjk range. The no-break space U+00A0 is not
// listed, so it offers no break.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// A half-open range of items. Spaces trimmed at a wrap lie between this line's end and the next
// line's begin, so they get no glyph.
struct Line {
    size_t begin = 0;
    size_t end = 0;        // exclusive, without the break character
    size_t breakItem = 0;  // the newline that ended it, or end
    bool hasNewline = false;
};

}  // namespace

TextLayoutResult TextLayout::Layout(const std::vector<RichTextRun>& runs, FontLibrary& fonts,
                                    const TextLayoutSettings& settings) {
    TextLayoutResult result;
    std::vector<Item> items;
    for (size_t r = 0; r < runs.size(); ++r) {
        const RichTextRun& run = runs[r];
        const int size = FontLibrary::ClampSize(run.size);
        if (run.isSprite) {
            // An inline sprite advances by 1.1 times its pixel size: 22 for size 20.
            items.push_back(Item{0, static_cast<int>(r), static_cast<float>(size) * 1.1f});
            continue;
        }
        for (char32_t c : run.text) {
            // Dropped so that a \r\n pair makes one break, through its \n.
            if (c == U'\r') {
                continue;
            }
            // A newline has no width, and a tab takes four spaces of its own run's size and
            // weight.
            const float advance =
                c == U'\n' ? 0.0f
                           : (c == U'\t' ? fonts.GetGlyph(U' ', size, run.bold).advance * 4
                                         : fonts.GetGlyph(c, size, run.bold).advance);
            items.push_back(Item{c, static_cast<int>(r), advance});
        }
    }

    // A line takes its indent from the run of its first item, so wrapped lines keep an indent that
    // is still in force. With a width of 400, 15% gives 60; with an infinite width a percentage
    // has no base and gives 0.
    auto indentOf = [&](size_t itemIndex) {
        if (itemIndex >= items.size()) {
            return 0.0f;
        }
        const RichTextRun& run = runs[static_cast<size_t>(items[itemIndex].run)];
        if (!run.indentIsPercent) {
            return run.indent;
        }
        return std::isfinite(settings.width) ? settings.width * run.indent / 100.0f : 0.0f;
    };

    // Break into lines.
    std::vector<Line> lines;
    const bool wrap = settings.wrap && std::isfinite(settings.width);
    size_t start = 0;
    // The test admits start == items.size() so that empty text still yields one line.
    while (start <= items.size()) {
        Line line;
        line.begin = start;
        float x = indentOf(start);
        size_t lastBreak = SIZE_MAX;  // index of the first item of the next line if broken there
        size_t i = start;
        bool ended = false;
        while (i < items.size()) {
            const Item& it = items[i];
            if (it.cp == U'\n' && !runs[static_cast<size_t>(it.run)].isSprite) {
                line.end = i;
                line.breakItem = i;
                line.hasNewline = true;
                start = i + 1;
                ended = true;
                break;
            }
            if (IsCjk(it.cp)) {
                lastBreak = i;  // a break is allowed before a CJK character
            }
            // i > line.begin keeps at least one item on a line, so an item wider than the box
            // cannot stall the loop. Spaces may pass the edge. With width 100 and advances of 30,
            // "ab cd" overflows at c (90 + 30), lastBreak is 3, and the next line starts at c.
            if (wrap && i > line.begin && x + it.advance > settings.width && !IsSpace(it.cp)) {
                // With no break point after the line's start, the word is cut right before the
                // item that overflows.
                size_t next = lastBreak != SIZE_MAX && lastBreak > line.begin ? lastBreak : i;
                line.end = next;
                line.breakItem = next;
                while (line.end > line.begin && IsSpace(items[line.end - 1].cp)) {
                    --line.end;
                }
                // Spaces at the break belong to neither line.
                while (next < items.size() && IsSpace(items[next].cp)) {
                    ++next;
                }
                start = next;
                ended = true;
                break;
            }
            if (IsSpace(it.cp)) {
                // The break point goes after the whole group of spaces, so the next line starts
                // with a visible item.
                size_t j = i;
                while (j < items.size() && IsSpace(items[j].cp)) {
                    ++j;
                }
                lastBreak = j;
            }
            x += it.advance;
            ++i;
            if (IsCjk(it.cp)) {
                lastBreak = i;  // and after one
            }
        }
        // The items ran out before a newline or an overflow, so the rest forms the last line.
        if (!ended) {
            line.end = items.size();
            line.breakItem = items.size();
            lines.push_back(line);
            break;
        }
        lines.push_back(line);
        if (start >= items.size() && !line.hasNewline) {
            break;
        }
        if (start == items.size() && line.hasNewline) {
            // A trailing newline opens one empty line.
            Line empty;
            empty.begin = empty.end = empty.breakItem = items.size();
            lines.push_back(empty);
            break;
        }
    }

    const FontMetrics baseMetrics = fonts.Metrics(FontLibrary::ClampSize(settings.baseSize), false);
    float baseline = 0.0f;
    float previousAdvance = 0.0f;
    float previousDescent = 0.0f;
    float bottom = 0.0f;
    std::vector<std::pair<size_t, float>> lineWidths;  // first glyph index, width
    std::vector<HorizontalAlign> lineAligns;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float ascent = 0.0f;
        float descent = 0.0f;
        float skip = 0.0f;
        // The largest ascent, descent and skip found on the line are kept separately; sprites
        // count with the font metrics of their run.
        for (size_t i = line.begin; i < std::max(line.end, line.begin); ++i) {
            const RichTextRun& run = runs[static_cast<size_t>(items[i].run)];
            const FontMetrics m = fonts.Metrics(FontLibrary::ClampSize(run.size), run.bold);
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.descent);
            skip = std::max(skip, m.lineSkip);
        }
        if (skip == 0.0f) {
            // An empty line is as tall as the style where it sits.
            const size_t probe = std::min(line.breakItem, items.empty() ? 0 : items.size() - 1);
            const float size = items.empty() ? settings.baseSize
                                             : runs[static_cast<size_t>(items[probe].run)].size;
            const FontMetrics m = fonts.Metrics(FontLibrary::ClampSize(size), false);
            ascent = m.ascent;
            descent = m.descent;
            skip = m.lineSkip;
        }
        // The line-height in force where the line ends sets how far the next line starts.
        float percent = -1.0f;
        if (!items.empty()) {
            const size_t probe = std::min(line.breakItem, items.size() - 1);
            percent = runs[static_cast<size_t>(items[probe].run)].lineHeightPercent;
        }
        // A percentage applies to the base size's skip, not to the line's own: a base skip of 30
        // at 80% gives 24, and a lineSpacing of 1.5 makes it 36.
        const float advance = (percent >= 0.0f ? baseMetrics.lineSkip * percent / 100.0f : skip) *
                              settings.lineSpacing;
        // The first baseline sits one ascent below the top; later ones move by the advance of the
        // line before, so a line-height affects the line that follows.
        baseline = l == 0 ? ascent : baseline + previousAdvance;
        previousAdvance = advance;
        previousDescent = descent;
        // A small line-height can leave a later line ending above an earlier one, so the lowest
        // bottom so far is kept.
        bottom = l == 0 ? ascent + descent : std::max(bottom, baseline + descent);

        // The run of the line's first item chooses the alignment; the empty line after a trailing
        // newline has no item and looks at the last one.
        HorizontalAlign align = settings.align;
        if (line.begin < items.size()) {
            const auto& a = runs[static_cast<size_t>(items[line.begin].run)].align;
            if (a) {
                align = *a;
            }
        } else if (!items.empty()) {
            const auto& a = runs[static_cast<size_t>(items.back().run)].align;
            if (a) {
                align = *a;
            }
        }
        float x = indentOf(line.begin);
        // One past the last non-space item. Trailing spaces get glyphs but stay out of the width,
        // so they do not push centred or right-aligned text aside.
        size_t lastVisible = line.begin;
        const size_t firstGlyph = result.glyphs.size();
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = items[i];
            const RichTextRun& run = runs[static_cast<size_t>(it.run)];
            PlacedGlyph g;
            g.codepoint = it.cp;
            g.pixelSize = FontLibrary::ClampSize(run.size);
            g.bold = run.bold;
            g.color = run.color;
            g.pen = {x, baseline};
            g.advance = it.advance;
            g.run = it.run;
            g.isSprite = run.isSprite;
            result.glyphs.push_back(g);
            x += it.advance;
            if (!IsSpace(it.cp)) {
                lastVisible = i + 1;
            }
        }
        float width = indentOf(line.begin);
        for (size_t i = line.begin; i < lastVisible; ++i) {
            width += items[i].advance;
        }
        // An empty line is recorded too, with the index the next glyph will get, since the
        // alignment pass ends each line where the next one starts.
        lineWidths.emplace_back(firstGlyph, width);
        lineAligns.push_back(align);
        result.width = std::max(result.width, width);
    }
    (void)previousDescent;
    result.lineCount = static_cast<int>(lines.size());
    // Empty text reports a height of 0 although it counts as one line.
    result.height = items.empty() ? 0.0f : bottom;

    // Without a finite width, lines align within the widest one: in a block 100 wide, a centred
    // line of 60 moves by 20.
    const float boxWidth = std::isfinite(settings.width) ? settings.width : result.width;
    for (size_t l = 0; l < lineWidths.size(); ++l) {
        const size_t first = lineWidths[l].first;
        const size_t last =
            l + 1 < lineWidths.size() ? lineWidths[l + 1].first : result.glyphs.size();
        // Negative when the line is wider than the box; centred and right-aligned text then moves
        // left instead of right.
        const float free = boxWidth - lineWidths[l].second;
        const float shift = lineAligns[l] == HorizontalAlign::Center  ? free * 0.5f
                            : lineAligns[l] == HorizontalAlign::Right ? free
                                                                      : 0.0f;
        for (size_t g = first; g < last; ++g) {
            result.glyphs[g].pen.x += shift;
        }
    }
    // Also negative for a block taller than the box, which moves Middle and Bottom text up. Only
    // the pens move; result.height stays as measured.
    const float freeHeight = settings.height - result.height;
    const float dy = settings.verticalAlign == VerticalAlign::Middle   ? freeHeight * 0.5f
                     : settings.verticalAlign == VerticalAlign::Bottom ? freeHeight
                                                                       : 0.0f;
    if (dy != 0.0f) {
        for (PlacedGlyph& g : result.glyphs) {
            g.pen.y += dy;
        }
    }
    return result;
}

}  // namespace Engine
