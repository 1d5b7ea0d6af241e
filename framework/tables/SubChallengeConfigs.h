// SubChallengeConfigs: the levels of the four daily challenges.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// A text key with a 32-bit value (a reward item and its amount, a buff key and its value).
struct StringIntPair {
    std::string Key;
    std::int32_t Value = 0;
};

/// One challenge level: its difficulty factor, its reward items and the buffs it puts on the
/// hero.
struct ChallengeData {
    std::int32_t Hard = 0;
    std::vector<StringIntPair> Rewards;
    std::vector<StringIntPair> Skills;
};

/// The daily challenge table: four lists, row i of each being challenge level i + 1. `ByName`
/// maps "Sub1".."Sub4" to their lists, always exactly those four keys, built at its first read.
/// Main thread only.
class SubChallengeConfigs {
public:
    std::vector<ChallengeData> Sub1;
    std::vector<ChallengeData> Sub2;
    std::vector<ChallengeData> Sub3;
    std::vector<ChallengeData> Sub4;

    /// Reads the table from its file's document, noting what it skips.
    static SubChallengeConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
    /// The four lists by challenge name.
    const std::map<std::string, std::vector<ChallengeData>, std::less<>>& ByName() const;

private:
    mutable std::optional<std::map<std::string, std::vector<ChallengeData>, std::less<>>> byName_;
};

}  // namespace Quarn::Game
