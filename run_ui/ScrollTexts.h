// ScrollTexts: the names and descriptions of scrolls as the run's cards show them.
#pragma once

#include <string>

namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::UI {

/// The localized name of the scroll ("Scroll_{Name}_Name"), "Unnamed Scroll" without a name.
std::string ScrollDisplayName(const Game::ScrollData& scroll);
/// The localized description of the scroll for a card: a level chain shows the text of the
/// level it would reach ("Scroll_{Name}Lv{level + 1}_Desc"), any other scroll its own
/// description ("Scroll_{Name}_Desc"); a written "\n" becomes a line break.
std::string GetScrollStrDesc(const Game::ScrollData& scroll);
/// The catalogue's description of a scroll with its value at the player's book level (a
/// level chain lists its levels), backslash-n sequences as line breaks.
std::string ScrollLevelDescription(const Game::ScrollData& scroll);

}  // namespace Quarn::UI
