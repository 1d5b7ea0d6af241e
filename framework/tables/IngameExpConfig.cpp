// IngameExpConfig: the experience needed for each in-run level.
#include "framework/tables/IngameExpConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

IngameExpConfig IngameExpConfig::Load(const nlohmann::ordered_json& document, TableSource& source) {
    IngameExpConfig table;
    RowReader root(document, "", source);
    root.Read("requireExpList", table.requireExpList);
    return table;
}

}  // namespace Quarn::Game
