// TextFormat: composite formatting of "{0}" placeholders with invariant number texts.
#include "framework/values/TextFormat.h"

#include <stdexcept>

#include "framework/values/NumberFormat.h"

namespace Quarn::Framework {

namespace {

[[noreturn]] void BadFormat() {
    throw std::invalid_argument("Input string was not in a correct format.");
}

}  // namespace

// Picks the text by the type held in the variant. Strings, booleans and dates ignore the format,
// while every numeric type passes it on to NumberFormat, whose exception for an unknown format
// reaches the caller.
std::string FormatArg::ToText(std::string_view format) const {
    return std::visit(
        [format](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, DateTime>) {
                return v.ToString();
            } else {
                return NumberFormat::Format(v, format);
            }
        },
        value_);
}

std::string TextFormat::Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Outside a placeholder a closing brace is valid only when doubled; a single one makes the
        // pattern malformed.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // The first closing brace ends the placeholder, so a format cannot contain one itself.
        std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            BadFormat();
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view format;
        // The format is split off before the width is looked for, because a format may hold a
        // comma of its own: "1,8:#,0.00" gives the format "#,0.00", then width 8 and index 1.
        std::size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int width = 0;
        std::size_t comma = item.find(',');
        if (comma != std::string_view::npos) {
            auto parsed = NumberFormat::ParseInt32(item.substr(comma + 1));
            if (!parsed) {
                BadFormat();
            }
            width = *parsed;
            item = item.substr(0, comma);
        }
        // Blanks after the index are dropped, so "{0 ,5}" reads as index 0.
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        auto index = NumberFormat::ParseInt32(item);
        if (!index || *index < 0) {
            BadFormat();
        }
        // Must come before the pointer arithmetic on the argument list below.
        if (static_cast<std::size_t>(*index) >= args.size()) {
            throw std::invalid_argument(
                "Index (zero based) must be greater than or equal to zero "
                "and less than the size of the argument list.");
        }
        std::string text = (args.begin() + *index)->ToText(format);
        // The sign of the width chooses the side: "42" in width 5 gets three spaces in front, in
        // width -5 three behind. Text longer than the width is kept whole.
        std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
        if (text.size() < pad && width > 0) {
            out.append(pad - text.size(), ' ');
        }
        out += text;
        if (text.size() < pad && width < 0) {
            out.append(pad - text.size(), ' ');
        }
        // Scanning resumes after the placeholder in the pattern, so braces inside an argument's
        // text are copied as they are and never expanded.
        i = close + 1;
    }
    return out;
}

}  // namespace Quarn::Framework
