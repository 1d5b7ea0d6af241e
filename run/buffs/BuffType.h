// BuffType: the weapon families whose random buff tables a run draws from.
#pragma once

#include <optional>
#include <string_view>

namespace Quarn::Game {

/// A weapon family of the random buffs (a 32-bit enumeration; the numbers are data keys).
enum class BuffType {
    Arrow = 0,
    Sword = 1,
    Axe = 2,
    General = 3,
    Dog = 4,
    Dragon = 5,
};

/// The value's name ("Sword"); "" for a value outside the six.
std::string_view ToString(BuffType type);
/// A family by exact name or decimal number; nothing for anything else.
std::optional<BuffType> ParseBuffType(std::string_view text);

}  // namespace Quarn::Game
