// BuffType: names of the weapon families.
#include "run/buffs/BuffType.h"

#include <array>
#include <charconv>

namespace Quarn::Game {

namespace {
// Turns weapon families into names and back through one table. A name's position is its family's
// number, so the order must match the enumeration.
constexpr std::array<std::string_view, 6> kNames = {"Arrow",   "Sword", "Axe",
                                                    "General", "Dog",   "Dragon"};
}  // namespace

std::string_view ToString(BuffType type) {
    // A negative value becomes a huge index here, so the one upper bound turns it away too.
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<BuffType> ParseBuffType(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) {
            return static_cast<BuffType>(i);
        }
    }
    // The whole text must be a number in range: "2" gives Axe, while "2x", "+2" and "6" give
    // nothing.
    int number = -1;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, number);
    if (error == std::errc{} && ptr == end && number >= 0 &&
        number < static_cast<int>(kNames.size())) {
        return static_cast<BuffType>(number);
    }
    return std::nullopt;
}

}  // namespace Quarn::Game
