// BuffConfig: one authored weighted random-buff table, with the colours that label its buffs.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/tables/RowReader.h"
#include "framework/tables/TableSource.h"
#include "run/buffs/BuffData.h"

namespace Quarn::Game {

/// A configuration asset: the key rows a random buff is drawn from (a weapon family's flag-gate
/// or buff-chest table) and the refresh price of the dormant choice pickup. The run draws from
/// copies of it (BuffConfigData); the asset itself is never changed.
class BuffConfig {
public:
    /// The colour names and their hex texts.
    struct BuffColor {
        static constexpr std::string_view Default = "FFFFFF";
        static constexpr std::string_view Green = "00FF00";
        static constexpr std::string_view Blue = "104EFF";
        static constexpr std::string_view Orange = "FF5D00";
        static constexpr std::string_view Red = "DB0611";
    };
    /// The level each colour stands for.
    struct BuffLevel {
        static constexpr int Default = -1;
        static constexpr int Green = 1;
        static constexpr int Blue = 2;
        static constexpr int Orange = 3;
        static constexpr int Red = 4;
    };
    /// One named colour.
    struct NamedColor {
        std::string_view name;
        std::string_view hex;
        int level;
    };
    /// The five colours in their authored order.
    static constexpr std::array<NamedColor, 5> kColors = {{
        {"Default", BuffColor::Default, BuffLevel::Default},
        {"Blue", BuffColor::Blue, BuffLevel::Blue},
        {"Green", BuffColor::Green, BuffLevel::Green},
        {"Orange", BuffColor::Orange, BuffLevel::Orange},
        {"Red", BuffColor::Red, BuffLevel::Red},
    }};
    /// The colour of that exact name, or nothing.
    static std::optional<NamedColor> FindColor(std::string_view name);

    int RefreshCost = 0;
    std::vector<BuffKeyData> buffList;

    /// Reads a table from its authored object ("RefreshCost", "buffList" of rows with
    /// "weight", "buffKey", "limit" and "valueList" of entries with "weight", "buffKey",
    /// "buffValue", "buffColor"). A negative weight reads as 0, a limit on a key that is no
    /// attribute of the hero sheet reads as no limit, and a row no value of which can be drawn
    /// is kept but noted; each with a console line naming the member.
    static BuffConfig Load(const nlohmann::ordered_json& document, TableSource& source);
    /// Reads a table from the object a reader stands over (a table nested in another asset).
    static BuffConfig Read(RowReader& reader);
};

}  // namespace Quarn::Game
