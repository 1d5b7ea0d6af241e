// EnhanceGoldConfig: the abilities gold enhancement raises, and its choice of the next one.
#include "framework/tables/EnhanceGoldConfig.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "framework/save/GameSave.h"
#include "framework/tables/RowReader.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Game {

// Loads the gold enhancement rows, names them and chooses which ability an upgrade raises. A
// choice takes two steps on the same save: GetCandidates lists the rows open now, and
// GetUpgradeTargetIdx draws one of them by weight. Both measure progress by TotalLevel plus one,
// the total the upgrade would reach. The save is only read here, so storing the raised level is
// left to the caller.
std::string EnhanceGoldConfig::EnhanceData::DisplayName() const {
    if (localizationKey.empty()) {
        return Localization::QuarnLocalization::Get("Ability_" + ability);
    }
    return Localization::QuarnLocalization::Get(localizationKey);
}

EnhanceGoldConfig EnhanceGoldConfig::Load(const nlohmann::ordered_json& document,
                                          TableSource& source) {
    EnhanceGoldConfig table;
    RowReader root(document, "", source);
    root.ReadRows("enhanceDatas", [&table](RowReader& row) {
        EnhanceData data;
        row.Read("localizationKey", data.localizationKey)
            .Read("ability", data.ability)
            .Read("value", data.value)
            .Read("maxLevel", data.maxLevel)
            .Read("unit", data.unit)
            .ReadObject("chance", [&data](RowReader& chance) {
                chance.Read("firstLevel", data.chance.firstLevel)
                    .Read("everyNLevel", data.chance.everyNLevel);
                // Written as a negated test so that a NaN is replaced too, which `<= 0` would let
                // through.
                if (!(data.chance.everyNLevel > 0.0f)) {
                    chance.Source().Warn(chance.Path(), "everyNLevel must be above 0; 1 is used");
                    data.chance.everyNLevel = 1.0f;
                }
            });
        table.enhanceDatas.push_back(std::move(data));
    });
    return table;
}

// Returns the row's `value`, not its `unit` text key. A result of 0 can also come from a row whose
// value is 0.
float EnhanceGoldConfig::FindAbilityUnit(const std::string& key) const {
    for (const EnhanceData& data : enhanceDatas) {
        if (data.ability == key) {
            return data.value;
        }
    }
    return 0.0f;
}

std::int64_t EnhanceGoldConfig::TotalLevel(const Common::GameSave& save) {
    std::int64_t total = 0;
    for (const auto& level : save.EnhanceGold.valueList) {
        total += level->Value();
    }
    return total;
}

std::vector<int> EnhanceGoldConfig::GetCandidates(const Common::GameSave& save) const {
    std::int64_t total = TotalLevel(save);
    std::vector<int> candidates;
    for (std::size_t i = 0; i < enhanceDatas.size(); ++i) {
        const EnhanceData& data = enhanceDatas[i];
        std::int32_t level = save.EnhanceGold.GetValueOrDefault(data.ability, 0);
        // The upgrade being chosen counts towards the total, so a firstLevel of 10 opens the row
        // once the save's total is 9.
        if (level < data.maxLevel && total + 1 >= data.chance.firstLevel) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    return candidates;
}

// Gives back an entry of `candidate`, which is an index into `enhanceDatas`, not a position within
// `candidate`.
int EnhanceGoldConfig::GetUpgradeTargetIdx(const std::vector<int>& candidate,
                                           const Common::GameSave& save,
                                           Engine::Random& random) const {
    auto totalNext = static_cast<float>(TotalLevel(save) + 1);
    std::vector<float> weights;
    weights.reserve(candidate.size());
    for (int index : candidate) {
        if (index < 0 || static_cast<std::size_t>(index) >= enhanceDatas.size()) {
            // The entry still gets a weight, because `weights` and `candidate` are walked by the
            // same index below.
            weights.push_back(0.0f);  // not a row of this table: it can only win a zero draw
            continue;
        }
        const EnhanceData& data = enhanceDatas[static_cast<std::size_t>(index)];
        std::int32_t level = save.EnhanceGold.GetValueOrDefault(data.ability, 0);
        if (level == 0) {
            weights.push_back(10000.0f);
            continue;
        }
        float l = static_cast<float>(level);
        float f = static_cast<float>(data.chance.firstLevel);
        float n = data.chance.everyNLevel;
        // The row's next due point is n * l + f. The weight is 100 when totalNext reaches it, 0
        // from n levels earlier, and grows by 100 for each n levels past it. With n = 5, l = 2 and
        // f = 10 the due point is 20, so a totalNext of 18 gives (5 - 2) * 100 / 5 = 60.
        float weight = ((n - ((n * l + f) - totalNext)) * 100.0f) / n;
        // A row more than n levels ahead of its due point comes out negative, which would make the
        // running sum fall during the draw.
        weights.push_back(std::max(weight, 0.0f));
    }
    float total = 0.0f;
    for (float weight : weights) {
        total += weight;
    }
    float r = random.Range(0.0f, total);
    float running = 0.0f;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        running += weights[i];
        // Weights 60 and 40 split the range at 60: a draw of 45 takes the first candidate, 75 the
        // second. As the test is `>=`, a draw of 0 takes the first candidate even if its weight is
        // 0.
        if (running >= r) {
            return candidate[i];
        }
    }
    return -1;
}

}  // namespace Quarn::Game
