// SubChallengeConfigs: the levels of the four daily challenges.
#include "framework/tables/SubChallengeConfigs.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

namespace {

// Reads the four challenge lists and offers them by name. Load fills each list through ReadLevels,
// which calls ReadPairs for the two pair lists nested in a row. ByName builds its map from the
// lists on the first call and returns that same map afterwards.
void ReadPairs(RowReader& row, std::string_view key, std::vector<StringIntPair>& pairs) {
    row.ReadRows(key, [&pairs](RowReader& element) {
        StringIntPair pair;
        element.Read("Key", pair.Key).Read("Value", pair.Value);
        pairs.push_back(std::move(pair));
    });
}

void ReadLevels(RowReader& root, std::string_view key, std::vector<ChallengeData>& levels) {
    root.ReadRows(key, [&levels](RowReader& row) {
        ChallengeData data;
        row.Read("Hard", data.Hard);
        ReadPairs(row, "Rewards", data.Rewards);
        ReadPairs(row, "Skills", data.Skills);
        levels.push_back(std::move(data));
    });
}

}  // namespace

SubChallengeConfigs SubChallengeConfigs::Load(const nlohmann::ordered_json& document,
                                              TableSource& source) {
    SubChallengeConfigs table;
    RowReader root(document, "", source);
    ReadLevels(root, "Sub1", table.Sub1);
    ReadLevels(root, "Sub2", table.Sub2);
    ReadLevels(root, "Sub3", table.Sub3);
    ReadLevels(root, "Sub4", table.Sub4);
    return table;
}

const std::map<std::string, std::vector<ChallengeData>, std::less<>>& SubChallengeConfigs::ByName()
    const {
    // The map holds copies, so a change to Sub1 to Sub4 after the first call does not show in it.
    // This const method fills byName_ without a lock, which is why two threads must not call it at
    // once.
    if (!byName_) {
        byName_.emplace();
        byName_->emplace("Sub1", Sub1);
        byName_->emplace("Sub2", Sub2);
        byName_->emplace("Sub3", Sub3);
        byName_->emplace("Sub4", Sub4);
    }
    return *byName_;
}

}  // namespace Quarn::Game
