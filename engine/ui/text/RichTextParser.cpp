/*
 * Turns UTF-8 text with angle-bracket tags into runs of equally styled characters and separate
 * sprite runs, and converts between UTF-8 and UTF-32. Parsing decodes the whole text first, then
 * walks it by code point. Each possible tag is split into a name, value and attributes, and either
 * changes the current style, adds output, or stays in the text as typed. Runs are written over the
 * caller's old ones and the surplus is cut at the end, so passing the same vector again reuses its
 * storage. The plain variants skip tag handling and give at most one run.
 */
#include "engine/ui/text/RichTextParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {

namespace {

struct Attribute {
    std::string key;
    std::string value;
};

// The pieces of one tag body, without the angle brackets. The name and attribute keys are
// lower-cased, while values keep their case and lose their outer quotes.
struct Tag {
    bool closing = false;
    std::string name;
    std::string value;  // the value of name=value
    bool hasValue = false;
    std::vector<Attribute> attributes;
};

std::string Lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 0x7F would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Unquote(std::string s) {
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one. Only one matching pair is removed.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Splits "name=value key=value ..." honouring quotes; false when the text cannot be a tag.
std::optional<Tag> SplitTag(const std::string& body) {
    Tag tag;
    size_t i = 0;
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // Appends to out up to a space, an optional '=' or the end, leaving i on the stopping
    // character. A quoted stretch is copied whole with its quotes, so name="big star" stays one
    // token despite the space. An unclosed quote returns false, which rejects the whole tag.
    auto readToken = [&](std::string& out, bool stopAtEquals) {
        while (i < body.size() && body[i] != ' ' && !(stopAtEquals && body[i] == '=')) {
            if (body[i] == '"' || body[i] == '\'') {
                const char quote = body[i];
                const size_t end = body.find(quote, i + 1);
                if (end == std::string::npos) {
                    return false;
                }
                out += body.substr(i, end - i + 1);
                i = end + 1;
                continue;
            }
            out += body[i++];
        }
        return true;
    };
    // An empty name rejects bodies such as "" and "/", so "<>" and "</>" remain visible text.
    if (!readToken(tag.name, true) || tag.name.empty()) {
        return std::nullopt;
    }
    tag.name = Lower(tag.name);
    // The '=' must follow the name directly. After a space it would be read below as part of an
    // attribute, and hasValue would stay false.
    if (i < body.size() && body[i] == '=') {
        ++i;
        tag.hasValue = true;
        // A value may itself contain '=', since only a space or the end stops it.
        if (!readToken(tag.value, false)) {
            return std::nullopt;
        }
        tag.value = Unquote(tag.value);
    }
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') {
            ++i;
        }
        if (i >= body.size()) {
            break;
        }
        Attribute attribute;
        if (!readToken(attribute.key, true)) {
            return std::nullopt;
        }
        if (i < body.size() && body[i] == '=') {
            ++i;
            if (!readToken(attribute.value, false)) {
                return std::nullopt;
            }
        }
        attribute.key = Lower(attribute.key);
        attribute.value = Unquote(attribute.value);
        tag.attributes.push_back(std::move(attribute));
    }
    return tag;
}

// Accepts the text only if all of it is one number: "+4" gives 4, while "", "4px" and "4 " give
// nothing. Callers therefore cut off a '%' or "px" suffix first.
std::optional<float> ParseNumber(std::string_view text) {
    // std::from_chars does not accept a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The comparison is exact and the table is lower case, so the caller lowers the name first. An
// unknown name gives nothing, which makes the color tag literal text.
std::optional<Color> NamedColor(const std::string& name) {
    static const std::pair<const char*, Color> kNames[] = {
        {"white", Color::White()},
        {"black", Color::Black()},
        {"red", Color{1, 0, 0, 1}},
        {"green", Color{0, 1, 0, 1}},
        {"blue", Color{0, 0, 1, 1}},
        {"yellow", Color{1, 0.92f, 0.016f, 1}},
        {"orange", Color::FromBytes(255, 128, 0)},
        {"purple", Color::FromBytes(160, 32, 240)},
        {"grey", Color{0.5f, 0.5f, 0.5f, 1}},
        {"gray", Color{0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [n, c] : kNames) {
        if (name == n) {
            return c;
        }
    }
    return std::nullopt;
}

// Puts run into the next slot of runs, keeping the slot's character storage: a text parsed
// again after each change allocates nothing once its runs have grown.
void Reuse(std::vector<RichTextRun>& runs, size_t& used, RichTextRun&& run) {
    if (used == runs.size()) {
        runs.push_back(std::move(run));
    } else {
        RichTextRun& slot = runs[used];
        // The slot's buffer is moved out and filled before the slot is overwritten, then put back.
        // All other fields come from run, so no style or sprite data of the slot's earlier run
        // survives.
        std::u32string kept = std::move(slot.text);
        kept.assign(run.text);
        slot = std::move(run);
        slot.text = std::move(kept);
    }
    ++used;
}

// Holds the state of one parse: a stack of open values for each kind of style, with the innermost
// on top, and a counter for bold. Tags of different kinds need not nest properly, because closing
// one kind leaves the others alone. The run vector is the caller's and must outlive the parser.
class Parser {
public:
    Parser(float baseSize, const Color& baseColor, std::vector<RichTextRun>& runs)
        : baseSize_(baseSize), baseColor_(baseColor), runs_(runs) {}

    // Handles each '<' as a tag if Apply accepts it, and otherwise as an ordinary character. For
    // "a<b>c</b>" it gives a plain run "a" and a bold run "c".
    void Run(const std::u32string& text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == U'<') {
                const size_t close = text.find(U'>', i + 1);
                const size_t nextOpen = text.find(U'<', i + 1);
                // Another '<' before the next '>' means this one opens no tag. In "1 < 2 <b>x</b>"
                // the first '<' is kept as text and the second is then tried by itself.
                if (close != std::u32string::npos &&
                    (nextOpen == std::u32string::npos || nextOpen > close) &&
                    Apply(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(text[i]);
            ++i;
        }
        // Drops runs left over from an earlier, longer parse. Empty text ends with no runs.
        runs_.resize(used_);
    }

private:
    // Builds an empty run from the tops of the stacks, falling back to the base color and size.
    // hasColor tells a color set by a tag from the base color, even when the two are equal. A line
    // height of -1 stands for no open tag.
    RichTextRun Style() const {
        RichTextRun run;
        run.color = colors_.empty() ? baseColor_ : colors_.back();
        run.hasColor = !colors_.empty();
        run.size = sizes_.empty() ? baseSize_ : sizes_.back();
        run.bold = bold_ > 0;
        run.lineHeightPercent = lineHeights_.empty() ? -1.0f : lineHeights_.back();
        if (!aligns_.empty()) {
            run.align = aligns_.back();
        }
        if (!indents_.empty()) {
            run.indent = indents_.back().first;
            run.indentIsPercent = indents_.back().second;
        }
        return run;
    }

    // Compares the style fields only, so a style field added to Style must be added here too, or
    // characters that differ in it would be merged into one run.
    static bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
        return a.color == b.color && a.hasColor == b.hasColor && a.size == b.size &&
               a.bold == b.bold && a.lineHeightPercent == b.lineHeightPercent &&
               a.align == b.align && a.indent == b.indent && a.indentIsPercent == b.indentIsPercent;
    }

    void Append(char32_t c) {
        RichTextRun style = Style();
        // A new run starts at the beginning, after a sprite, or when the style has changed since
        // the last character. Tags alone create no run, so "<b></b>" yields nothing and a tag pair
        // around no text does not split its surroundings.
        if (used_ == 0 || runs_[used_ - 1].isSprite || !SameStyle(runs_[used_ - 1], style)) {
            Reuse(runs_, used_, std::move(style));
        }
        runs_[used_ - 1].text.push_back(c);
    }

    // Returns true even on an empty stack, so a closing tag without an opening one is consumed and
    // does not show up in the text.
    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (!stack.empty()) {
            stack.pop_back();
        }
        return true;
    }

    // Returns true when the tag is consumed and false when the caller should keep it as text.
    // Every check comes before the first change of state, so a refused tag leaves the styles and
    // runs as they were. New tags must keep that order.
    bool Apply(const std::u32string& body32) {
        const auto parsed = SplitTag(RichTextParser::EncodeUtf8(body32));
        if (!parsed) {
            return false;
        }
        const Tag& tag = *parsed;
        if (tag.closing) {
            if (tag.name == "color")
                return Pop(colors_);
            if (tag.name == "size")
                return Pop(sizes_);
            if (tag.name == "line-height")
                return Pop(lineHeights_);
            if (tag.name == "align")
                return Pop(aligns_);
            if (tag.name == "indent")
                return Pop(indents_);
            if (tag.name == "b") {
                // Bold is counted rather than flagged, so in "<b><b>x</b>y</b>" the y is still
                // bold. The clamp keeps a stray closing tag from cancelling a later opening one.
                bold_ = std::max(0, bold_ - 1);
                return true;
            }
            // These tags are consumed in both forms but leave the style unchanged.
            return tag.name == "i" || tag.name == "u" || tag.name == "s";
        }
        if (tag.name == "b" && !tag.hasValue) {
            ++bold_;
            return true;
        }
        if ((tag.name == "i" || tag.name == "u" || tag.name == "s") && !tag.hasValue) {
            return true;
        }
        if (tag.name == "br" && !tag.hasValue) {
            // The line break takes the current style, so it joins the running text run where it
            // can.
            Append(U'\n');
            return true;
        }
        if (tag.name == "color" && tag.hasValue) {
            auto color = tag.value.starts_with('#') ? Color::FromHex(tag.value)
                                                    : NamedColor(Lower(tag.value));
            if (!color) {
                return false;
            }
            colors_.push_back(*color);
            return true;
        }
        if (tag.name == "size" && tag.hasValue) {
            const float current = sizes_.empty() ? baseSize_ : sizes_.back();
            std::string_view v = tag.value;
            if (v.ends_with('%')) {
                auto n = ParseNumber(v.substr(0, v.size() - 1));
                if (!n)
                    return false;
                // A percentage refers to the base size, not to the enclosing tag: with base 20, a
                // 50% tag inside another 50% tag still gives 10.
                sizes_.push_back(baseSize_ * *n / 100.0f);
            } else if (v.starts_with('+') || v.starts_with('-')) {
                auto n = ParseNumber(v);
                if (!n)
                    return false;
                // A signed value is relative to the innermost open size and does not go below 1:
                // inside size 10, "+4" gives 14 and "-30" gives 1.
                sizes_.push_back(std::max(1.0f, current + *n));
            } else {
                // An unsigned number, with or without "px", replaces the size outright.
                auto n = ParseNumber(v.ends_with("px") ? v.substr(0, v.size() - 2) : v);
                if (!n)
                    return false;
                sizes_.push_back(*n);
            }
            return true;
        }
        if (tag.name == "line-height" && tag.hasValue) {
            std::string_view v = tag.value;
            // Only percentages are accepted. The number is stored as written, so "120%" is kept as
            // 120.
            if (!v.ends_with('%')) {
                return false;
            }
            auto n = ParseNumber(v.substr(0, v.size() - 1));
            if (!n)
                return false;
            lineHeights_.push_back(*n);
            return true;
        }
        if (tag.name == "align" && tag.hasValue) {
            const std::string v = Lower(tag.value);
            if (v == "left")
                aligns_.push_back(HorizontalAlign::Left);
            else if (v == "center")
                aligns_.push_back(HorizontalAlign::Center);
            else if (v == "right")
                aligns_.push_back(HorizontalAlign::Right);
            else
                return false;
            return true;
        }
        if (tag.name == "indent" && tag.hasValue) {
            std::string_view v = tag.value;
            const bool percent = v.ends_with('%');
            auto n = ParseNumber(percent ? v.substr(0, v.size() - 1) : v);
            if (!n)
                return false;
            // The percent flag travels with the number, because the parser has no width to resolve
            // it against.
            indents_.emplace_back(*n, percent);
            return true;
        }
        if (tag.name == "sprite") {
            RichTextRun run = Style();
            run.isSprite = true;
            // The tag's own value is read as an index only when no attributes follow. With
            // attributes present it is ignored and the loop below decides.
            if (tag.hasValue && tag.attributes.empty()) {
                auto n = ParseNumber(tag.value);
                if (!n || *n < 0)
                    return false;
                run.spriteIndex = static_cast<int>(*n);
            }
            for (const Attribute& a : tag.attributes) {
                if (a.key == "name") {
                    run.spriteName = a.value;
                } else if (a.key == "index") {
                    auto n = ParseNumber(a.value);
                    if (!n || *n < 0)
                        return false;
                    run.spriteIndex = static_cast<int>(*n);
                }
            }
            // A sprite needs a non-negative index or a non-empty name, otherwise the tag stays as
            // text.
            if (run.spriteIndex < 0 && run.spriteName.empty()) {
                return false;
            }
            // A sprite always takes a run of its own, even next to another sprite of the same
            // style.
            Reuse(runs_, used_, std::move(run));
            return true;
        }
        return false;
    }

    float baseSize_;
    Color baseColor_;
    std::vector<RichTextRun>& runs_;  // the first used_ are this parse's
    // Counts the runs written so far and never exceeds runs_.size(). Slots from here on still hold
    // old data until Run cuts them off.
    size_t used_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<float> lineHeights_;
    std::vector<HorizontalAlign> aligns_;
    std::vector<std::pair<float, bool>> indents_;
    int bold_ = 0;
};

}  // namespace

std::u32string RichTextParser::DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8Into(text, out);
    return out;
}

// Replaces the content of out. Malformed input never fails: each bad lead byte becomes U+FFFD and
// decoding resumes one byte later, so valid text after it is still found.
void RichTextParser::DecodeUtf8Into(std::string_view text, std::u32string& out) {
    out.clear();
    // Every code point uses at least one byte, so the byte count is enough room for all of them.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The lead byte's high bits give the number of continuation bytes, and its low bits start
        // the code point. A stray continuation byte or one from 0xF8 up falls to the last branch.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is caught here, before the loop reads its
        // missing bytes.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. E2 82 AC starts as 2, becomes 130, then 8364,
            // which is U+20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms through the smallest value allowed for each length, as well as
        // surrogates and values above U+10FFFF. C0 80 would decode to 0, below 0x80, and so gives
        // two replacement characters, one per byte.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

std::string RichTextParser::EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUtf8(text, out);
    return out;
}

// Adds to what out already holds. The number of bytes follows from the size of the code point:
// U+00E9 needs two, 0xC3 and 0xA9. Values are not checked, so the caller must pass valid code
// points.
void RichTextParser::AppendUtf8(std::u32string_view text, std::string& out) {
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
}

std::vector<RichTextRun> RichTextParser::Parse(std::string_view text, float baseSize,
                                               const Color& baseColor) {
    std::vector<RichTextRun> runs;
    ParseInto(text, baseSize, baseColor, runs);
    return runs;
}

void RichTextParser::ParseInto(std::string_view text, float baseSize, const Color& baseColor,
                               std::vector<RichTextRun>& runs) {
    // The decoded characters, kept per thread (a parse calls no other parse).
    thread_local std::u32string decoded;
    DecodeUtf8Into(text, decoded);
    Parser(baseSize, baseColor, runs).Run(decoded);
}

std::vector<RichTextRun> RichTextParser::Plain(std::string_view text, float baseSize,
                                               const Color& baseColor) {
    std::vector<RichTextRun> runs;
    PlainInto(text, baseSize, baseColor, runs);
    return runs;
}

void RichTextParser::PlainInto(std::string_view text, float baseSize, const Color& baseColor,
                               std::vector<RichTextRun>& runs) {
    // Empty text gives no runs at all, the same result as parsing it.
    if (text.empty()) {
        runs.clear();
        return;
    }
    RichTextRun run;
    run.size = baseSize;
    run.color = baseColor;
    size_t used = 0;
    Reuse(runs, used, std::move(run));
    // Only the first run is kept. Decoding then writes straight into its text, whose storage Reuse
    // has preserved.
    runs.resize(1);
    DecodeUtf8Into(text, runs[0].text);
}

// Parses and joins the text of all runs, so the size and color passed do not affect the result.
// Sprites add nothing, a br tag becomes a newline, and tags the parser refuses stay in the output.
std::string RichTextParser::StripTags(std::string_view text) {
    std::u32string out;
    for (const RichTextRun& run : Parse(text, 16.0f, Color::White())) {
        out += run.text;
    }
    return EncodeUtf8(out);
}

}  // namespace Engine
