// TempBuffConfig: the visual effects of the timed-buff ability keys.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// A configuration asset: the effect template (a template key) the hero shows while a timed
/// buff of an ability key is active.
class TempBuffConfig {
public:
    struct TempBuffEffectData {
        std::string key;
        std::string effectPrefab;
    };
    std::vector<TempBuffEffectData> buffEffectList;

    /// The effect template of the first entry of that key; "" for none.
    std::string GetBuffEffect(std::string_view buffKey) const;

    /// Reads "buffEffectList", entries of "key" and "effectPrefab".
    static TempBuffConfig Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
