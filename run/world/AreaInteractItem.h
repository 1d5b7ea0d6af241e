// AreaInteractItem: the authored content of a base (path) area.
#pragma once

#include <string>

namespace Quarn::Game {

/// A base-area content asset, named by the base-area rows' AreaConfigName. This first version
/// carries what the selection and the layout need: the asset's name and its length along z.
struct AreaInteractItem {
    std::string name;
    float totalLength = 50.0f;
};

}  // namespace Quarn::Game
