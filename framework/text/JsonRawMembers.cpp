// JsonRawMembers: the top-level members of a JSON object as spans of its text, without parsing.
#include "framework/text/JsonRawMembers.h"

#include <fmt/format.h>

#include <cstddef>

namespace Quarn::Framework {

namespace {

// Splits a JSON object's text into name and value spans, and joins such spans back into text.
// Split drives one Scanner forward over the text: the scanner owns the cursor and knows how to
// pass white space, strings and values, while Split checks the punctuation between them and cuts
// out the spans. The spans are views into the caller's text, so that text must outlive the
// members. Join copies the spans as they stand, which lets a caller drop or reorder members
// between the two calls without decoding anything.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool At(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool AtEnd() const { return pos_ >= text_.size(); }
    void Step() { ++pos_; }
    std::size_t Pos() const { return pos_; }
    std::string_view Span(std::size_t from) const { return text_.substr(from, pos_ - from); }

    // Past a string that starts here; false when it does not end.
    bool SkipString() {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '\\') {
                // The escaped character is passed unseen, so \" does not end the string. When the
                // text stops right after a backslash this leaves the cursor one past the end,
                // which is why the bounds checks compare with < and >= rather than equality.
                ++pos_;
            } else if (c == '"') {
                return true;
            }
        }
        return false;
    }

    // Past one value: a string, a container counted to its close, or a scalar up to the next
    // delimiter. False when it does not end or is empty.
    bool SkipValue() {
        if (At('"')) {
            return SkipString();
        }
        if (At('{') || At('[')) {
            // One counter serves both bracket kinds. The first pass through the loop consumes the
            // opener and makes it 1, so the decrement below cannot start from zero. For
            // [1,{"a":2}] it runs 1, 2, 1, 0.
            std::size_t depth = 0;
            while (pos_ < text_.size()) {
                const char c = text_[pos_];
                if (c == '"') {
                    // Strings are passed whole so that brackets inside them, as in ["]"], are not
                    // counted.
                    if (!SkipString()) {
                        return false;
                    }
                    continue;
                }
                ++pos_;
                if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0) {
                        return true;
                    }
                }
            }
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' ||
                c == '\r' || c == '"' || c == '{' || c == '[' || c == ':') {
                break;
            }
            ++pos_;
        }
        // Nothing consumed means there is no value, as in {"a":,}.
        return pos_ > start;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<JsonRawMembers::Member>> JsonRawMembers::Split(std::string_view text,
                                                                         std::string* error) {
    // Every failed check returns through here; on success the caller's error string is left
    // untouched.
    auto fail = [error](std::string_view what, std::size_t at) {
        if (error != nullptr) {
            *error = fmt::format("{} at offset {}", what, at);
        }
        return std::nullopt;
    };
    // A UTF-8 byte order mark is not part of the document.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        // Offsets in error messages are counted from after the mark, because the scanner is built
        // on the shortened text.
        text.remove_prefix(3);
    }
    Scanner scan(text);
    scan.SkipSpace();
    if (!scan.At('{')) {
        return fail("The text is no JSON object", scan.Pos());
    }
    scan.Step();
    std::vector<Member> members;
    scan.SkipSpace();
    if (scan.At('}')) {
        scan.Step();
    } else {
        while (true) {
            // After a comma the loop comes back here and demands a name, so {"a":1,} is refused.
            // Repeated names are kept as separate members.
            scan.SkipSpace();
            if (!scan.At('"')) {
                return fail("Expected a member name", scan.Pos());
            }
            const std::size_t nameStart = scan.Pos() + 1;
            if (!scan.SkipString()) {
                return fail("A member name does not end", nameStart);
            }
            // The cursor is now past the closing quote, hence the - 1. In {"ab":1} the name starts
            // at 2 and the cursor is at 5, giving length 5 - 1 - 2 = 2.
            const std::string_view name = text.substr(nameStart, scan.Pos() - 1 - nameStart);
            scan.SkipSpace();
            if (!scan.At(':')) {
                return fail("Expected ':'", scan.Pos());
            }
            scan.Step();
            scan.SkipSpace();
            const std::size_t valueStart = scan.Pos();
            if (!scan.SkipValue()) {
                return fail("A member value does not end", valueStart);
            }
            members.push_back({name, scan.Span(valueStart)});
            scan.SkipSpace();
            if (scan.At(',')) {
                scan.Step();
                continue;
            }
            if (scan.At('}')) {
                scan.Step();
                break;
            }
            return fail("Expected ',' or '}'", scan.Pos());
        }
    }
    scan.SkipSpace();
    if (!scan.AtEnd()) {
        return fail("Unexpected text after the object", scan.Pos());
    }
    return members;
}

std::string JsonRawMembers::Join(const std::vector<Member>& members) {
    // Two braces, then four more characters per member: two quotes, a colon and a comma. The first
    // member has no comma, so a non-empty result is one character shorter than reserved.
    std::size_t size = 2;
    for (const Member& member : members) {
        size += member.name.size() + member.value.size() + 4;
    }
    std::string text;
    text.reserve(size);
    text.push_back('{');
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) {
            text.push_back(',');
        }
        text.push_back('"');
        // The name still carries its source escapes, so it must not be escaped again.
        text.append(members[i].name);
        text.append("\":");
        text.append(members[i].value);
    }
    text.push_back('}');
    return text;
}

}  // namespace Quarn::Framework
