// AreaNodeTypeIconSelector: the picture of each area event type.
#pragma once

#include <string>
#include <vector>

#include "run/world/EventType.h"

namespace Quarn::UI {

/// One picture per event type, authored as a list; the first row of a type counts.
class AreaNodeTypeIconSelector {
public:
    struct TypeIconData {
        Game::EventType type = Game::EventType::Undefined;
        std::string sprite;
    };
    std::vector<TypeIconData> iconDatas;

    /// The picture key of the type, or null when no row names it.
    const std::string* GetIconByAreaType(Game::EventType type) const;
};

}  // namespace Quarn::UI
