/*
 * Lays out short texts with real fonts and checks line counts, sizes and glyph positions. Text
 * goes through the rich text parser first, so tags can be used to reach per-run settings such as
 * alignment and line height. Expected values are mostly taken from other layouts of the same text
 * rather than fixed numbers, so the tests don't depend on a font's exact metrics.
 */
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Overwrites the base size of the settings passed in, so that it agrees with the size 20 given
    // to the parser.
    TextLayoutResult Lay(const std::string& text, TextLayoutSettings s = {}) {
        s.baseSize = 20;
        return TextLayout::Layout(RichTextParser::Parse(text, 20, Color::White()), fonts_, s);
    }
    FontLibrary fonts_;
};

TEST_F(TextLayoutTest, UnboundedWidthKeepsOneLinePerParagraph) {
    auto one = Lay("hello world");
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GT(one.width, 50.0f);
    auto two = Lay("hello\nworld");
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_LT(two.width, one.width);
    EXPECT_GT(two.height, one.height * 1.5f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
    const float wordWidth = Lay("hello").width;
    TextLayoutSettings narrow;
    // Room for one word but not for a space and a second one, so three words take three lines.
    narrow.width = wordWidth + 5;
    auto wrapped = Lay("hello hello hello", narrow);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, narrow.width);
    for (const PlacedGlyph& g : wrapped.glyphs) {
        EXPECT_NE(g.codepoint, U' ') << "break spaces are dropped";
        EXPECT_LE(g.pen.x + g.advance, narrow.width + 0.01f);
    }
    TextLayoutSettings tiny;
    // Half a word's width with no space to break at forces a break inside the word.
    tiny.width = wordWidth / 2;
    EXPECT_GE(Lay("hello", tiny).lineCount, 2);
    narrow.wrap = false;
    EXPECT_EQ(Lay("hello hello hello", narrow).lineCount, 1);
}

TEST_F(TextLayoutTest, CjkBreaksBetweenCharactersWithTheFallbackFont) {
    const auto single = Lay("\xe6\xb0\xb4");
    EXPECT_GT(single.width, 10.0f) << "the fallback face measures CJK glyphs";
    TextLayoutSettings s;
    // Five characters at two per line make lines of 2, 2 and 1, although the text holds no space.
    s.width = single.width * 2.5f;
    EXPECT_EQ(Lay("\xe6\xb0\xb4\xe6\xb0\xb4\xe6\xb0\xb4\xe6\xb0\xb4\xe6\xb0\xb4", s).lineCount, 3)
        << "two characters a line";
}

TEST_F(TextLayoutTest, AlignmentShiftsLinesWithinTheBox) {
    TextLayoutSettings s;
    s.width = 400;
    s.height = 200;
    auto left = Lay("abc", s);
    s.align = HorizontalAlign::Right;
    s.verticalAlign = VerticalAlign::Bottom;
    auto right = Lay("abc", s);
    ASSERT_FALSE(left.glyphs.empty());
    EXPECT_NEAR(left.glyphs[0].pen.x, 0.0f, 0.01f);
    EXPECT_NEAR(right.glyphs.back().pen.x + right.glyphs.back().advance, 400.0f, 0.01f);
    // Pen y grows downwards: aligning to the bottom moves the line by the free height, which is
    // the box's 200 less the text's own height.
    EXPECT_NEAR(right.glyphs[0].pen.y - left.glyphs[0].pen.y, 200.0f - left.height, 0.01f);
    // The settings keep their default alignment, so the centring comes from the tag alone.
    auto tagged = Lay("<align=\"center\">abc", TextLayoutSettings{400, 0});
    EXPECT_NEAR(tagged.glyphs[0].pen.x, (400.0f - left.width) / 2, 0.01f);
}

TEST_F(TextLayoutTest, LineHeightPercentScalesTheGapAfterALine) {
    const auto normal = Lay("a\nb");
    // The tag stands before the newline because the gap belongs to the line that ends there; it is
    // set back to 100% before b. The newline places no glyph, so b is glyph 1.
    const auto half = Lay("a<line-height=50%>\n<line-height=100%>b");
    const float normalGap = normal.glyphs[1].pen.y - normal.glyphs[0].pen.y;
    const float halfGap = half.glyphs[1].pen.y - half.glyphs[0].pen.y;
    EXPECT_NEAR(halfGap, normalGap * 0.5f, 1.0f);
}

TEST_F(TextLayoutTest, BiggerTextIsTallerAndInlineSpritesTakeSpace) {
    EXPECT_GT(Lay("<size=40>A").height, Lay("A").height * 1.6f);
    EXPECT_GT(Lay("a<sprite=0>b").width, Lay("ab").width + 15.0f);
    // Empty text has no line height at all, not the height of one blank line.
    EXPECT_EQ(Lay("").height, 0.0f);
}

}  // namespace
}  // namespace Engine
