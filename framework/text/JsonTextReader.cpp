// JsonTextReader: a pull reader over JSON text that keeps each number's own text.
#include "framework/text/JsonTextReader.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/services/Json.h"
#include "framework/values/NumberFormat.h"

namespace Quarn::Framework {

namespace {

// Deeper nesting is refused rather than risking the stack: the same bound as every other reader.
constexpr int kMaxDepth = Engine::Json::kMaxDepth;
// Further messages are dropped without notice, so a text with many bad values cannot grow the list
// without bound.
constexpr std::size_t kMaxRecordedErrors = 64;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

JsonTextReader::JsonTextReader(std::string_view text) : text_(text) {
    // A UTF-8 byte order mark is not part of the document.
    if (text_.size() >= 3 && text_.substr(0, 3) == "\xEF\xBB\xBF") {
        // The cursor starts past the mark while the text stays whole, so reported offsets count
        // from the start of the text as given.
        pos_ = 3;
    }
}

// The offset reported is wherever the cursor stands, so a check should run before the cursor moves
// past the character it refuses.
void JsonTextReader::Fail(std::string_view message) const {
    throw JsonReadError(fmt::format("{} at offset {}", message, pos_));
}

void JsonTextReader::SkipWhiteSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) {
        ++pos_;
    }
}

// Decides from the first character alone and consumes only white space, so the answer is a promise
// about which read method to call, not that the value is well formed: "txt" gives Bool and then
// fails in ReadBool. A stray ',' or ':' gives Invalid.
JsonKind JsonTextReader::Peek() {
    SkipWhiteSpace();
    if (pos_ >= text_.size()) {
        return JsonKind::End;
    }
    switch (text_[pos_]) {
        case 'n':
            return JsonKind::Null;
        case 't':
        case 'f':
            return JsonKind::Bool;
        case '"':
            return JsonKind::String;
        case '{':
            return JsonKind::Object;
        case '[':
            return JsonKind::Array;
        case '}':
        case ']':
            return JsonKind::End;
        default:
            break;
    }
    char c = text_[pos_];
    if (c == '-' || (c >= '0' && c <= '9')) {
        return JsonKind::Number;
    }
    return JsonKind::Invalid;
}

void JsonTextReader::Open(JsonKind kind, char opener, std::string_view kindError) {
    if (Peek() != kind) {
        Fail(kindError);
    }
    // Skip and ReadJson recurse once per container and enter each one through here, so this bound
    // also limits their use of the stack. A depth of exactly kMaxDepth is still accepted.
    if (++depth_ > kMaxDepth) {
        Fail("JSON nested too deeply");
    }
    ++pos_;
    open_.push_back(opener);
    firstItem_.push_back(true);
}

// Shared by objects and arrays. It must be called with a container open, and the previous item
// must have been consumed, or its first character is taken for a bad separator. For [1,2] the
// calls see '1' (first item, no separator wanted), then ',' and finally ']'.
bool JsonTextReader::NextItem(char closer, std::string_view endError,
                              std::string_view separatorError, std::string_view trailingError) {
    SkipWhiteSpace();
    if (pos_ >= text_.size()) {
        Fail(endError);
    }
    // Testing for the closer before the separator is what accepts both an empty container and the
    // end after the last item. The state pushed by Open is undone here, so the enclosing
    // container's first-item flag is on top again.
    if (text_[pos_] == closer) {
        ++pos_;
        open_.pop_back();
        firstItem_.pop_back();
        --depth_;
        return false;
    }
    if (!firstItem_.back()) {
        if (text_[pos_] != ',') {
            Fail(separatorError);
        }
        ++pos_;
        SkipWhiteSpace();
        if (!trailingError.empty() && pos_ < text_.size() && text_[pos_] == closer) {
            Fail(trailingError);
        }
    }
    firstItem_.back() = false;
    return true;
}

void JsonTextReader::BeginObject() {
    Open(JsonKind::Object, '{', "Expected an object");
}

// Leaves the cursor just after the ':', so the caller must read or skip the value before asking
// for the next member. Repeated names are handed out each time they occur.
bool JsonTextReader::NextMember(std::string& name) {
    // A '}' after ',' is reported as the missing member name it is.
    if (!NextItem('}', "Unexpected end of text inside an object", "Expected ',' or '}'", {})) {
        return false;
    }
    if (pos_ >= text_.size() || text_[pos_] != '"') {
        Fail("Expected a member name");
    }
    // ReadStringInto appends, so the previous member's name has to go first when the caller reuses
    // one string.
    name.clear();
    ReadStringInto(name);
    SkipWhiteSpace();
    if (pos_ >= text_.size() || text_[pos_] != ':') {
        Fail("Expected ':'");
    }
    ++pos_;
    return true;
}

void JsonTextReader::BeginArray() {
    Open(JsonKind::Array, '[', "Expected an array");
}

// Leaves the cursor at the element, which the caller must consume before the next call.
bool JsonTextReader::NextElement() {
    return NextItem(']', "Unexpected end of text inside an array", "Expected ',' or ']'",
                    "Unexpected ']' after ','");
}

void JsonTextReader::ExpectLiteral(std::string_view literal) {
    // substr stops at the end of the text, so a cut-off "nul" simply compares unequal. What
    // follows the literal is left for the next call to judge.
    if (text_.substr(pos_, literal.size()) != literal) {
        Fail(fmt::format("Expected '{}'", literal));
    }
    pos_ += literal.size();
}

void JsonTextReader::ReadNull() {
    SkipWhiteSpace();
    ExpectLiteral("null");
}

bool JsonTextReader::ReadBool() {
    SkipWhiteSpace();
    if (pos_ < text_.size() && text_[pos_] == 't') {
        ExpectLiteral("true");
        return true;
    }
    // Anything that does not start with 't' is tried as false, so a wrong value is reported as
    // "Expected 'false'".
    ExpectLiteral("false");
    return false;
}

// Walks over sign, digits, fraction and exponent without computing a value. "-1.50e+3" comes back
// whole, its trailing zero included.
std::string_view JsonTextReader::ReadNumberText() {
    SkipWhiteSpace();
    std::size_t start = pos_;
    auto digits = [&] {
        std::size_t from = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
        return pos_ > from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') {
        ++pos_;
    }
    // At least one digit must come before any point, so "-" and ".5" are refused.
    if (!digits()) {
        Fail("Expected a number");
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        if (!digits()) {
            Fail("Expected digits after '.'");
        }
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            ++pos_;
        }
        if (!digits()) {
            Fail("Expected an exponent");
        }
    }
    return text_.substr(start, pos_ - start);
}

std::string JsonTextReader::ReadString() {
    SkipWhiteSpace();
    if (pos_ >= text_.size() || text_[pos_] != '"') {
        Fail("Expected a string");
    }
    std::string out;
    ReadStringInto(out);
    return out;
}

std::uint32_t JsonTextReader::ReadHex4() {
    if (pos_ + 4 > text_.size()) {
        Fail("Truncated \\u escape");
    }
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
    // Parsing may stop early without an error: "12G4" yields 0x12 after two characters. The
    // pointer check insists that all four were hex digits.
    if (ec != std::errc() || ptr != text_.data() + pos_ + 4) {
        Fail("Bad \\u escape");
    }
    pos_ += 4;
    return value;
}

// Writes one to four bytes by the size of the code point; 0x20AC, for example, becomes E2 82 AC.
// Surrogates must be replaced by the caller beforehand, since the three-byte branch would encode
// them like any other value.
void JsonTextReader::AppendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Expects the cursor on the opening quote, which it does not check, and leaves it after the
// closing one. The text is appended to out.
void JsonTextReader::ReadStringInto(std::string& out) {
    ++pos_;  // opening quote
    while (true) {
        std::size_t run = pos_;
        // Plain characters are copied as one run instead of singly. The cast matters where char is
        // signed: bytes of multi-byte UTF-8 would otherwise be negative and pass for control
        // characters.
        while (run < text_.size() && text_[run] != '"' && text_[run] != '\\' &&
               static_cast<unsigned char>(text_[run]) >= 0x20) {
            ++run;
        }
        out.append(text_.data() + pos_, run - pos_);
        pos_ = run;
        if (pos_ >= text_.size()) {
            Fail("Unterminated string");
        }
        char c = text_[pos_];
        if (c == '"') {
            ++pos_;
            return;
        }
        // The run ended on neither the end of text nor a quote, so anything but a backslash here
        // is a character below 0x20.
        if (c != '\\') {
            Fail("Control character in string");
        }
        ++pos_;
        if (pos_ >= text_.size()) {
            Fail("Unterminated string");
        }
        char e = text_[pos_++];
        switch (e) {
            case '"':
            case '\\':
            case '/':
                out.push_back(e);
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                std::uint32_t cp = ReadHex4();
                // A high surrogate needs a partner; the six characters tested for are the
                // backslash, the 'u' and its four digits.
                if (cp >= 0xD800 && cp <= 0xDBFF && pos_ + 6 <= text_.size() &&
                    text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
                    std::size_t save = pos_;
                    pos_ += 2;
                    std::uint32_t low = ReadHex4();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        pos_ = save;
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                    cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
                }
                AppendUtf8(cp, out);
                break;
            }
            default:
                Fail("Bad escape in string");
        }
    }
}

// Goes through the same read methods as a real read, so a syntax error inside a skipped value
// still throws.
void JsonTextReader::Skip() {
    switch (Peek()) {
        case JsonKind::Null:
            ReadNull();
            return;
        case JsonKind::Bool:
            ReadBool();
            return;
        case JsonKind::Number:
            ReadNumberText();
            return;
        case JsonKind::String: {
            ReadString();
            return;
        }
        case JsonKind::Object: {
            BeginObject();
            std::string name;
            while (NextMember(name)) {
                Skip();
            }
            return;
        }
        case JsonKind::Array:
            BeginArray();
            while (NextElement()) {
                Skip();
            }
            return;
        case JsonKind::End:
        case JsonKind::Invalid:
            break;
    }
    Fail("Expected a value");
}

std::string_view JsonTextReader::ReadRawValue() {
    SkipWhiteSpace();
    // Taken after the white space, so the span starts at the value's first character.
    std::size_t start = pos_;
    Skip();
    return text_.substr(start, pos_ - start);
}

nlohmann::ordered_json JsonTextReader::ReadJson() {
    switch (Peek()) {
        case JsonKind::Null:
            ReadNull();
            return nullptr;
        case JsonKind::Bool:
            return ReadBool();
        case JsonKind::Number: {
            std::string_view number = ReadNumberText();
            // A point or an exponent makes the number a double even when its value is whole, as in
            // 1e3.
            if (number.find_first_of(".eE") == std::string_view::npos) {
                if (auto integer = NumberFormat::ParseInt64(number)) {
                    return *integer;
                }
                // Covers integers above the signed range, up to 18446744073709551615. Larger ones,
                // and negative ones ParseInt64 gives nothing for, go on to become doubles.
                std::uint64_t unsignedValue = 0;
                auto [ptr, ec] =
                    std::from_chars(number.data(), number.data() + number.size(), unsignedValue);
                if (ec == std::errc() && ptr == number.data() + number.size()) {
                    return unsignedValue;
                }
            }
            return NumberFormat::ParseDouble(number).value_or(0.0);
        }
        case JsonKind::String:
            return ReadString();
        case JsonKind::Object: {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            BeginObject();
            std::string name;
            while (NextMember(name)) {
                // A repeated name overwrites the earlier value, so the last one wins. Each nested
                // call has its own name variable, so the recursion cannot disturb this one.
                object[name] = ReadJson();
            }
            return object;
        }
        case JsonKind::Array: {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            BeginArray();
            while (NextElement()) {
                array.push_back(ReadJson());
            }
            return array;
        }
        case JsonKind::End:
        case JsonKind::Invalid:
            break;
    }
    Fail("Expected a value");
}

// The read methods stop right after their value, so text behind the document goes unnoticed unless
// the caller finishes with this.
void JsonTextReader::ExpectEnd() {
    SkipWhiteSpace();
    if (pos_ != text_.size()) {
        Fail("Unexpected text after the document");
    }
}

// Does not throw or move the cursor. The offset is the current one, so a report made after Skip
// points behind the skipped value.
void JsonTextReader::ReportError(std::string_view message) {
    if (errors_.size() < kMaxRecordedErrors) {
        errors_.push_back(fmt::format("{} (offset {})", message, pos_));
    }
}

}  // namespace Quarn::Framework
