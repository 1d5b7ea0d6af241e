// TempBuffConfig: effect look-up by ability key.
#include "run/buffs/TempBuffConfig.h"

#include <nlohmann/json.hpp>

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Fills a list of key and effect rows from a JSON document and searches it from the front, so the
// earlier of two rows with one key wins.
std::string TempBuffConfig::GetBuffEffect(std::string_view buffKey) const {
    for (const TempBuffEffectData& data : buffEffectList) {
        if (data.key == buffKey) {
            return data.effectPrefab;
        }
    }
    return {};
}

TempBuffConfig TempBuffConfig::Load(const nlohmann::ordered_json& document, TableSource& source) {
    TempBuffConfig config;
    RowReader root(document, "", source);
    root.ReadRows("buffEffectList", [&config](RowReader& row) {
        // This reference holds only until the next row is appended, so it must not be kept beyond
        // the callback.
        TempBuffEffectData& data = config.buffEffectList.emplace_back();
        row.Read("key", data.key).Read("effectPrefab", data.effectPrefab);
    });
    return config;
}

}  // namespace Quarn::Game
