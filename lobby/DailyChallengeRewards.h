// DailyChallengeRewards: the reward items of one daily-challenge level.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/QuarnItem.h"

namespace Quarn::Game {

struct ChallengeData;

/// Reads a daily challenge level's `Rewards` from the app root's challenge table. The sweep
/// needs only the daily challenges (the tower has no tickets, so it is never swept).
class DailyChallengeRewards {
public:
    using ItemList = std::vector<std::shared_ptr<Common::QuarnItem>>;
    /// The challenge levels of "Sub1".."Sub4", as the app root holds them.
    using Table = std::map<std::string, std::vector<ChallengeData>, std::less<>>;

    /// One item per (Key, Value) reward pair of the level's row in table, in row order; none
    /// (with a console error) for an id other than "Sub1".."Sub4" or a level outside the table.
    static std::optional<ItemList> Get(const Table& table, std::string_view challengeId, int level);
};

}  // namespace Quarn::Game
