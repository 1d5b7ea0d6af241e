// UnlockSys: the lobby systems that open as the player progresses.
#include "lobby/unlock/UnlockSys.h"

#include <array>

namespace Quarn::Lobby {
namespace {

// Converts between system values and their names through one table indexed by the enum's number.
// The place of a name has to equal its value, 0 to 14, or both directions give the wrong system.
// The search by name is exact, case included.
constexpr std::array<std::string_view, 15> kNames = {
    "GoldUpgrade", "Store",   "ScrollBook",     "Challenge", "BlackMarket",
    "Quest",       "Talent",  "OfflineIncome",  "FastPlay",  "Flag",
    "Mount",       "VIPCard", "ChapterRewards", "Rank",      "Pet"};

}  // namespace

std::string_view ToString(UnlockSys system) {
    // A negative value becomes a very large index in this cast, so the single upper bound below
    // covers both ends.
    const auto index = static_cast<std::size_t>(system);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<UnlockSys> UnlockSysFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<UnlockSys>(i);
        }
    }
    return std::nullopt;
}

}  // namespace Quarn::Lobby
