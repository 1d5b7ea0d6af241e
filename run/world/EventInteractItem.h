// EventInteractItem: the authored content of an event area.
#pragma once

#include <string>

namespace Quarn::Game {

/// An event-area content asset, named by the event rows' AreaConfigName. This first version
/// carries what the selection and the layout need: the asset's name and its length along z.
struct EventInteractItem {
    std::string name;
    float totalLength = 8.0f;
};

}  // namespace Quarn::Game
