// RichTextEscape: shows outside text literally in a rich-text label.
#include "lobby/account/RichTextEscape.h"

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

}  // namespace Quarn::Lobby
