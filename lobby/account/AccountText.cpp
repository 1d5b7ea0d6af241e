// AccountText: text helpers of the account panels.
#include "lobby/account/AccountText.h"

namespace Quarn::Lobby {

std::string EscapeRichText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        escaped += c;
        if (c == '<') {
            escaped += "\xE2\x80\x8B";  // U+200B: the parser then sees no known tag name
        }
    }
    return escaped;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace Quarn::Lobby
