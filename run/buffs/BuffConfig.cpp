// BuffConfig: reading an authored random-buff table.
#include "run/buffs/BuffConfig.h"

#include <nlohmann/json.hpp>

#include "run/PlayerData.h"

namespace Quarn::Game {

namespace {

// Weights below 0 would let a walk pick a row before its turn and shrink the draw total; they
// count as 0, which leaves the row out.
int ReadWeight(RowReader& reader) {
    int weight = 0;
    reader.Read("weight", weight);
    if (weight < 0) {
        reader.Source().Warn(reader.Path() + ".weight", "a negative weight counts as 0");
        weight = 0;
    }
    return weight;
}

BuffData ReadValue(RowReader& reader) {
    BuffData value;
    value.weight = ReadWeight(reader);
    reader.Read("buffKey", value.buffKey)
        .Read("buffValue", value.buffValue)
        .Read("buffColor", value.buffColor);
    return value;
}

BuffKeyData ReadRow(RowReader& reader) {
    BuffKeyData row;
    row.weight = ReadWeight(reader);
    reader.Read("buffKey", row.buffKey).Read("limit", row.limit);
    reader.ReadRows("valueList",
                    [&row](RowReader& entry) { row.valueList.push_back(ReadValue(entry)); });
    // A limit is checked against the hero's attribute of that name; a key the sheet lacks
    // (or holds as a 64-bit number) could never be compared.
    if (row.limit > 0 && !PlayerData::HasAttribute(row.buffKey)) {
        reader.Source().Warn(reader.Path() + ".limit",
                             "the limit names no attribute of the hero sheet and is ignored");
        row.limit = 0;
    }
    int valueWeights = 0;
    for (const BuffData& value : row.valueList) {
        valueWeights += value.weight;
    }
    if (row.weight > 0 && valueWeights <= 0) {
        reader.Source().Warn(reader.Path() + ".valueList",
                             "no value can be drawn; a draw of this row gives no buff");
    }
    return row;
}

}  // namespace

std::optional<BuffConfig::NamedColor> BuffConfig::FindColor(std::string_view name) {
    for (const NamedColor& color : kColors) {
        if (color.name == name) {
            return color;
        }
    }
    return std::nullopt;
}

BuffConfig BuffConfig::Load(const nlohmann::ordered_json& document, TableSource& source) {
    RowReader root(document, "", source);
    return Read(root);
}

BuffConfig BuffConfig::Read(RowReader& reader) {
    BuffConfig config;
    reader.Read("RefreshCost", config.RefreshCost);
    reader.ReadRows("buffList",
                    [&config](RowReader& row) { config.buffList.push_back(ReadRow(row)); });
    return config;
}

}  // namespace Quarn::Game
