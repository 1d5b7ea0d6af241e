// BuffData and BuffKeyData: the rows of a weighted random-buff table.
#pragma once

#include <string>
#include <vector>

namespace Quarn::Game {

/// One possible value of a table row: drawn by its weight, it gives the buff of buffKey with
/// buffValue, labelled by the colour named buffColor ("Default", "Green", "Blue", "Orange",
/// "Red").
struct BuffData {
    int weight = 0;
    std::string buffKey;
    float buffValue = 0.0f;
    std::string buffColor;

    /// A new entry with the same four fields.
    BuffData Clone() const { return *this; }
    /// The hex text ("104EFF") of the colour named buffColor; "" for a name that is none.
    std::string GetBuffColorHex() const;
    /// The level (1 to 4, -1 for "Default") of the colour named buffColor; -1 for a name that
    /// is none.
    int GetBuffLevel() const;

    /// The choices of an authoring tool for buffKey: the hero sheet's attribute names, then "".
    static std::vector<std::string> getAbilities();
    /// The choices for buffColor: the colour names, then "".
    static std::vector<std::string> getBuffColors();
};

/// One key row of a table: drawn by weight; once the hero's attribute of buffKey reaches
/// limit (when limit is above 0) the row is left out of draws; its value is drawn from
/// valueList by the entries' own weights.
struct BuffKeyData {
    int weight = 0;
    std::string buffKey;
    int limit = 0;
    std::vector<BuffData> valueList;

    /// A new row with the same weight, key and limit and copies of its value entries.
    BuffKeyData Clone() const { return *this; }

    /// The choices of an authoring tool for buffKey: the hero sheet's attribute names, then
    /// the save record's field names, then "".
    static std::vector<std::string> getAbilities();
};

}  // namespace Quarn::Game
