// GameMode: name conversion of the modes of play.
#include "framework/vocab/GameMode.h"

#include <array>
#include <charconv>
#include <limits>

namespace Quarn::Main {

namespace {

// Built once: the name of every defined value, by value.
const std::array<std::string, GameModeCount>& Names() {
    // A function-local static is initialised on the first call, safely even with several threads,
    // and lives until program exit, so the returned reference stays valid.
    static const std::array<std::string, GameModeCount> names = [] {
        std::array<std::string, GameModeCount> n;
        n[0] = "Normal";
        n[1] = "Hard";
        n[2] = "Hell";
        // Chapter n sits at index n - 1, so this fills indexes 3 to 39, between the three named
        // chapters and the challenge modes. Each of the 45 slots must be filled, or its mode would
        // have an empty name.
        for (int chapter = 4; chapter <= 40; ++chapter) {
            n[chapter - 1] = "C" + std::to_string(chapter);
        }
        n[40] = "Sub1";
        n[41] = "Sub2";
        n[42] = "Sub3";
        n[43] = "Sub4";
        n[44] = "Main";
        return n;
    }();
    return names;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// A range check is enough because the named values run from 0 to 44 without gaps. ToString relies
// on it before indexing the table.
bool IsDefined(GameMode mode) {
    const auto value = static_cast<std::int32_t>(mode);
    return value >= 0 && value < GameModeCount;
}

std::string ToString(GameMode mode) {
    if (!IsDefined(mode)) {
        return std::to_string(static_cast<std::int32_t>(mode));
    }
    return Names()[static_cast<std::size_t>(mode)];
}

std::optional<GameMode> ParseGameMode(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The index in the table is the mode's value. No name starts with a digit or a sign, so trying
    // names first never hides a number.
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            return static_cast<GameMode>(i);
        }
    }
    // A number stands for the value itself, named or not.
    std::string_view digits = text;
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() == '+') {
        return std::nullopt;
    }
    // Parsing into 64 bits lets the 32-bit limits be tested before narrowing. The end pointer test
    // rejects trailing text, as in "12a".
    std::int64_t value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    // The result may be a mode without a name, such as 99, so callers that need a named one must
    // ask IsDefined. ToString writes such a value back as the same number.
    return static_cast<GameMode>(static_cast<std::int32_t>(value));
}

}  // namespace Quarn::Main
