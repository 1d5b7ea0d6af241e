// GameMode: the modes of play, and their names as keys and texts use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Main {

/// The modes of play. Normal, Hard and Hell are story chapters 1 to 3; Cn (n = 4..40) is story
/// chapter n with the value n - 1; Sub1..Sub4 are the four daily challenges and Main the tower
/// challenge. The values are stored in the save and the names travel in configuration keys,
/// analytics events and reward reasons, so neither may change.
enum class GameMode : std::int32_t {
    Normal = 0,
    Hard = 1,
    Hell = 2,
    C4,
    C5,
    C6,
    C7,
    C8,
    C9,
    C10,
    C11,
    C12,
    C13,
    C14,
    C15,
    C16,
    C17,
    C18,
    C19,
    C20,
    C21,
    C22,
    C23,
    C24,
    C25,
    C26,
    C27,
    C28,
    C29,
    C30,
    C31,
    C32,
    C33,
    C34,
    C35,
    C36,
    C37,
    C38,
    C39,
    C40,
    Sub1 = 40,
    Sub2 = 41,
    Sub3 = 42,
    Sub4 = 43,
    Main = 44,
};

/// Number of named modes (values 0..44).
inline constexpr int GameModeCount = 45;

/// The mode's name ("Normal", "C12", "Sub3"); a value without a name is written as its decimal
/// number, the way an enumeration of unknown value prints.
std::string ToString(GameMode mode);

/// Parses a mode name exactly (case-sensitive) or a decimal 32-bit number taken as the value
/// (surrounding blanks and a sign allowed); none when the text is neither.
std::optional<GameMode> ParseGameMode(std::string_view text);

/// Whether the value is one of the 45 named modes.
bool IsDefined(GameMode mode);

}  // namespace Quarn::Main
