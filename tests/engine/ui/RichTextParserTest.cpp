/*
 * Feeds small marked-up strings to RichTextParser and checks the runs that come back: their text,
 * colour, size, weight, paragraph settings and sprites. TextOf and AllText turn runs back into
 * UTF-8, so expectations can be written as ordinary strings, while Describe flattens a whole run
 * list for comparing two parses. The last test is the one that carries state, since it parses into
 * the same vectors again and again; the others start from a fresh parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text/RichTextParser.h"

namespace Engine {
namespace {

// Differs from the colour of each tag whose colour is checked, so a colour that failed to apply or
// to unwind shows up.
const Color kBase{1, 1, 1, 1};

std::string TextOf(const RichTextRun& run) {
    return RichTextParser::EncodeUtf8(run.text);
}

// A sprite run adds a fixed marker and its own text is ignored, so "x<sprite=2>y" reads
// "x[sprite]y".
std::string AllText(const std::vector<RichTextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        out += r.isSprite ? "[sprite]" : TextOf(r);
    }
    return out;
}

// A tag that is unknown, unfinished or has a bad value stays as literal text, but a known closing
// tag vanishes even with nothing open: the bad colour case keeps its opening tag and loses
// "</color>". In "<<b>b>" the first "<" is literal and "<b>" is consumed; the remaining "<" and
// "b>" join to "<b>", which is not scanned again.
TEST(RichTextParserTest, VisibleTextOfTaggedAndMalformedInput) {
    struct Case {
        const char* input;
        const char* visible;
    } cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> and <color=#F00>red</color>", "bold and red"},
        {"<size=50%>small", "small"},
        {"a < b > c", "a < b > c"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=#GG0000>bad</color>", "<color=#GG0000>bad"},
        {"<color=#F00", "<color=#F00"},
        {"</b>stray close", "stray close"},
        {"line<br>break", "line\nbreak"},
        {"<i>it</i><u>u</u>", "itu"},
        {"x<sprite=2>y", "x[sprite]y"},
        {"<<b>b>", "<b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(AllText(RichTextParser::Parse(c.input, 20, kBase)), c.visible);
    }
}

TEST(RichTextParserTest, ColorsSizesAndBoldNestAndUnwind) {
    auto runs = RichTextParser::Parse(
        "a<color=#00FF00>b<size=40><b>c</b></size>d</color>e<color=#0000FF80>f", 20, kBase);
    // Stops the test here on a wrong count, because the lines below index up to runs[5].
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(TextOf(runs[0]), "a");
    EXPECT_EQ(runs[0].color, kBase);
    EXPECT_EQ(runs[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(runs[2].size, 40.0f);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(TextOf(runs[3]), "d");
    EXPECT_EQ(runs[3].size, 20.0f);
    EXPECT_FALSE(runs[3].bold);
    EXPECT_EQ(runs[4].color, kBase);
    // Eight hex digits carry alpha in the last pair: 80 hex is 128.
    EXPECT_EQ(runs[5].color, Color::FromBytes(0, 0, 255, 128));
}

TEST(RichTextParserTest, UnclosedTagsLastToTheEnd) {
    auto runs = RichTextParser::Parse("<b><color=#F00><size=200%>open", 10, kBase);
    // Three tags in a row with no text between them yield no runs of their own.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[0].size, 20.0f);
}

// Percent and signed sizes start from the base size passed to Parse, here 20: 150% gives 30, +4
// gives 24 and -5 gives 15.
TEST(RichTextParserTest, SizeFormsAreAbsolutePercentOrRelative) {
    struct Case {
        const char* tag;
        float size;
    } cases[] = {{"<size=48>", 48},
                 {"<size=150%>", 30},
                 {"<size=+4>", 24},
                 {"<size=-5>", 15},
                 {"<size=\"32\">", 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The "x" gives the tag a run from which its size can be read.
        auto runs = RichTextParser::Parse(std::string(c.tag) + "x", 20, kBase);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].size, c.size);
    }
}

TEST(RichTextParserTest, ParagraphTagsAndSprites) {
    auto runs = RichTextParser::Parse(
        "<align=\"center\"><line-height=50%><indent=10%>a<sprite name=\"gold\"> <sprite=3>", 20,
        kBase);
    // The space between the two sprites is a run too, which puts the second sprite at index 3.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].align, HorizontalAlign::Center);
    EXPECT_EQ(runs[0].lineHeightPercent, 50.0f);
    EXPECT_EQ(runs[0].indent, 10.0f);
    EXPECT_TRUE(runs[0].indentIsPercent);
    EXPECT_TRUE(runs[1].isSprite);
    EXPECT_EQ(runs[1].spriteName, "gold");
    EXPECT_EQ(runs[3].spriteIndex, 3);
    EXPECT_EQ(RichTextParser::Parse("<align=middle>x", 20, kBase)[0].align, std::nullopt);
}

TEST(RichTextParserTest, Utf8IsDecodedAndDamageReplaced) {
    EXPECT_EQ(RichTextParser::DecodeUtf8("\xe6\xb0\xb4"), std::u32string(U"\u6C34"));
    // The literal is split because a hex escape takes every hex digit that follows, so "\xffb"
    // would be read as one escape.
    EXPECT_EQ(RichTextParser::DecodeUtf8("a\xff"
                                         "b"),
              std::u32string(U"a\uFFFDb"));
    // A sequence cut short gives one replacement character per byte, not one for the whole.
    EXPECT_EQ(RichTextParser::DecodeUtf8("\xe6\xb0"), std::u32string(U"\uFFFD\uFFFD"));
    EXPECT_EQ(RichTextParser::DecodeUtf8("\xc0\x80"), std::u32string(U"\uFFFD\uFFFD"))
        << "overlong forms are refused";
    EXPECT_EQ(RichTextParser::EncodeUtf8(U"\u6C34x"), "\xe6\xb0\xb4x");
    EXPECT_EQ(RichTextParser::StripTags("<b>HP</b> <color=red>100</color>"), "HP 100");
}

// Every field of every run, to compare two parses whole.
std::string Describe(const std::vector<RichTextRun>& runs) {
    std::string out;
    for (const RichTextRun& r : runs) {
        // The brackets keep run boundaries visible, so "ab" in one run differs from "a" and "b" in
        // two. Numbers are printed with six decimals, and smaller differences do not show.
        out += "[" + TextOf(r) + (r.isSprite ? " sprite " + std::to_string(r.spriteIndex) : "") +
               " " + r.spriteName + " " + std::to_string(r.color.r) + std::to_string(r.color.g) +
               std::to_string(r.color.b) + std::to_string(r.color.a) + (r.hasColor ? " c" : "") +
               " " + std::to_string(r.size) + (r.bold ? " b" : "") + " " +
               std::to_string(r.lineHeightPercent) + " " +
               (r.align ? std::to_string(static_cast<int>(*r.align)) : "-") + " " +
               std::to_string(r.indent) + (r.indentIsPercent ? "%" : "") + "]";
    }
    return out;
}

// A text parsed again into its kept runs (from more runs to fewer, sprites to letters, tags to
// none and back) ends with exactly the runs a parse from nothing makes.
TEST(RichTextParserTest, ParsingIntoKeptRunsGivesWhatAFreshParseGives) {
    const char* texts[] = {
        "<color=#F00>a</color><b>b</b><size=40>c</size><sprite name=\"gold\">d",
        "plain",
        "<sprite=2><align=\"right\"><indent=5%>x<line-height=80%>y",
        "",
        "<b>HP</b> <color=red>100</color>",
        "a\xff"
        "b<br>c",
        "<size=+4>up</size>",
    };
    // Both vectors live outside the loop so that each text meets the runs left by the one before;
    // declared inside, every parse would start empty and reuse would go untested. For the same
    // reason the order of the texts matters.
    std::vector<RichTextRun> parsed;
    std::vector<RichTextRun> plain;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        RichTextParser::ParseInto(text, 20, kBase, parsed);
        EXPECT_EQ(Describe(parsed), Describe(RichTextParser::Parse(text, 20, kBase)));
        RichTextParser::PlainInto(text, 20, kBase, plain);
        EXPECT_EQ(Describe(plain), Describe(RichTextParser::Plain(text, 20, kBase)));
    }
}

}  // namespace
}  // namespace Engine
