// TempBuffUIContainer: the icons of the timed-buff sources.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// A configuration asset: one icon (a sprite key) per timed-buff source name, read by the buff
/// icons of the run interface.
class TempBuffUIContainer {
public:
    struct TempBuffUIData {
        std::string sourceName;
        std::string icon;
    };
    std::vector<TempBuffUIData> tempBuffDatas;

    /// The icon of the first entry of that source; false (icon emptied, a console warning)
    /// when there is none.
    bool TryGetTempBuffIcon(std::string_view sourceName, std::string& icon) const;

    /// Reads "tempBuffDatas", entries of "sourceName" and "icon".
    static TempBuffUIContainer Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
