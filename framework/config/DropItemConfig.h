// DropItemConfig: the object templates of a run's pick-up drops.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Item {

/// The drop templates of a run, as template keys: one pick-up template per droppable item
/// (the item manager takes the first whose object name is the item name), and the gold and
/// experience drops. Held by the run's item manager; no operations.
class DropItemConfig {
public:
    std::vector<std::string> items;
    std::string gold;
    std::string exp;

    /// Reads the asset from its file's document, noting what it skips.
    static DropItemConfig Load(const nlohmann::ordered_json& document, Game::TableSource& source);
};

}  // namespace Quarn::Item
