// NameRules: what a display name may be.
#pragma once

#include <string_view>

namespace Quarn::Lobby {

/// At most this many UTF-16 units (a character beyond the basic plane counts two).
inline constexpr int kMaxNameLength = 16;

/// The length of UTF-8 text in UTF-16 units.
int Utf16Length(std::string_view text);
/// Whether the whole name is one or more letters, digits or underscores, of any script.
bool IsValidNameText(std::string_view name);

}  // namespace Quarn::Lobby
