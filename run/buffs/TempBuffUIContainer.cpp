// TempBuffUIContainer: icon look-up by source name.
#include "run/buffs/TempBuffUIContainer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/tables/RowReader.h"

namespace Quarn::Game {

bool TempBuffUIContainer::TryGetTempBuffIcon(std::string_view sourceName, std::string& icon) const {
    for (const TempBuffUIData& data : tempBuffDatas) {
        if (data.sourceName == sourceName) {
            icon = data.icon;
            return true;
        }
    }
    // A caller may reuse one string across look-ups; clearing it on a miss keeps the previous
    // source's icon from being taken for this one.
    icon.clear();
    Engine::Log::Warning("{}, no temp buff icons", sourceName);
    return false;
}

TempBuffUIContainer TempBuffUIContainer::Load(const nlohmann::ordered_json& document,
                                              TableSource& source) {
    TempBuffUIContainer container;
    RowReader root(document, "", source);
    root.ReadRows("tempBuffDatas", [&container](RowReader& row) {
        // The row is appended before its fields are read, so they land directly in the stored
        // entry. The reference is good only until the next append may move the vector's storage,
        // hence each row takes a fresh one.
        TempBuffUIData& data = container.tempBuffDatas.emplace_back();
        row.Read("sourceName", data.sourceName).Read("icon", data.icon);
    });
    return container;
}

}  // namespace Quarn::Game
