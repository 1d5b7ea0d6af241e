// UnlockSys: the lobby systems that open as the player progresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Lobby {

/// Named everywhere by the value's name: save keys, "Sys_" + name texts and icons.
enum class UnlockSys : std::int32_t {
    GoldUpgrade = 0,
    Store = 1,
    ScrollBook = 2,
    Challenge = 3,
    BlackMarket = 4,
    Quest = 5,
    Talent = 6,
    OfflineIncome = 7,
    FastPlay = 8,
    Flag = 9,
    Mount = 10,
    VIPCard = 11,
    ChapterRewards = 12,
    Rank = 13,
    Pet = 14,
};

/// The value's name ("" for a value outside the list).
std::string_view ToString(UnlockSys system);
/// The value of a name, or none.
std::optional<UnlockSys> UnlockSysFromName(std::string_view name);

}  // namespace Quarn::Lobby
