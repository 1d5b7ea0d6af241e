// IdleIncome: what the lobby's idle store holds: the time collected and its gold and dust.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/save/QuarnItem.h"
#include "framework/values/DateTime.h"

namespace Quarn::Common {
class GameSave;
}

namespace Quarn::Lobby {

/// Gold accrues per minute at the save's rate (raised by its bonus) and scroll dust at 2 % of
/// that, for at most the save's cap of seconds since the last collection. Seconds are whole and
/// 64-bit, so a record from year 1 (a new save) reads as far past the cap rather than wrapping;
/// a clock behind the last collection reads as nothing collected.
class IdleIncome {
public:
    using Clock = std::function<Framework::DateTime()>;
    using Items = std::vector<std::shared_ptr<Common::QuarnItem>>;

    /// The clock the idle store reads (tests); none goes back to the game clock.
    static void SetClock(Clock clock);
    static Framework::DateTime Now();

    /// Whole seconds from since to now; negative when now is earlier.
    static std::int64_t ElapsedSeconds(const Framework::DateTime& now,
                                       const Framework::DateTime& since);
    /// The seconds that count: the elapsed ones, at least 0 and at most the save's cap.
    static std::int64_t CappedSeconds(const Common::GameSave& save, const Framework::DateTime& now);
    /// The gold (and dust when above 0) of that many seconds; empty when the gold is below 1.
    static Items GetOfflineRewards(const Common::GameSave& save, std::int64_t offlineSeconds);
    /// The gold alone of that many seconds (negative seconds give a negative or zero amount).
    static std::int64_t GoldFor(const Common::GameSave& save, std::int64_t offlineSeconds);
    /// "hh:mm:ss" with every whole hour kept (30 hours read "30:00:00").
    static std::string FormatSeconds(std::int64_t seconds);
    /// Whether the idle store has been unlocked.
    static bool IsUnlocked(const Common::GameSave& save);

private:
    static Clock& ClockSlot();
};

}  // namespace Quarn::Lobby
