// EventType: names of the area events.
#include "run/world/EventType.h"

#include <array>
#include <charconv>

namespace Quarn::Game {

namespace {

// Converts event types to and from text through one table whose positions are the enum values, so
// a new type needs its name at the matching index and a larger array size.
constexpr std::array<std::string_view, 16> kNames = {
    "Undefined",      "BossNormal",     "BossElite",      "BossLegend",
    "BossLevel",      "MassiveEnemy",   "ChestEnemy",     "Merchant",
    "Devil",          "Angel",          "BlackSmith",     "Challenge_Sub1",
    "Challenge_Sub2", "Challenge_Sub3", "Challenge_Sub4", "Challenge_Main",
};

}  // namespace

std::string ToString(EventType type) {
    // A negative value becomes a huge index here, fails the bound check and is written as a
    // number.
    const auto index = static_cast<std::size_t>(type);
    if (index < kNames.size()) {
        return std::string(kNames[index]);
    }
    return std::to_string(static_cast<int>(type));
}

std::optional<EventType> ParseEventType(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) {
            return static_cast<EventType>(i);
        }
    }
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number in range: "5" gives MassiveEnemy, while "5x", "-1" and
    // "16" give none.
    if (error == std::errc() && end == text.data() + text.size() && value >= 0 &&
        static_cast<std::size_t>(value) < kNames.size()) {
        return static_cast<EventType>(value);
    }
    return std::nullopt;
}

}  // namespace Quarn::Game
