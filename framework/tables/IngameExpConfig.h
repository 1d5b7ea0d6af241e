// IngameExpConfig: the experience needed for each in-run level.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The in-run experience table: entry i is what level i + 1 needs. Read-only after loading.
class IngameExpConfig {
public:
    std::vector<std::int32_t> requireExpList;

    /// Reads the table from its file's document, noting what it skips.
    static IngameExpConfig Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
