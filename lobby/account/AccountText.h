// AccountText: text helpers of the account panels.
#pragma once

#include <string>
#include <string_view>

namespace Quarn::Lobby {

/// The text with every '<' followed by a zero-width space, so that no part of it can read as
/// a tag (a name or a server message could otherwise recolour, resize or hide what follows).
std::string EscapeRichText(std::string_view text);
/// The text without leading and trailing blanks and line breaks.
std::string Trim(const std::string& text);

}  // namespace Quarn::Lobby
