// AreaNodeTypeIconSelector: the picture of each area event type.
#include "run_ui/map/AreaNodeTypeIconSelector.h"

namespace Quarn::UI {

const std::string* AreaNodeTypeIconSelector::GetIconByAreaType(Game::EventType type) const {
    for (const TypeIconData& row : iconDatas) {
        if (row.type == type) {
            return &row.sprite;
        }
    }
    return nullptr;
}

}  // namespace Quarn::UI
