// QuestConfig: the quest definitions, looked up by quest id.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/vocab/Quest.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The quest table. `QuestList` maps each quest id to its row, built at its first read: rows
/// without an id are left out and a later row replaces an earlier one with the same id. Once
/// built it is returned as is. Main thread only (the first read builds the map).
class QuestConfig {
public:
    std::vector<QuarnQuest::Quest> questList;

    /// Reads the table from its file's document, noting what it skips.
    static QuestConfig Load(const nlohmann::ordered_json& document, TableSource& source);
    /// The map from quest id to quest.
    const std::map<std::string, QuarnQuest::Quest, std::less<>>& QuestList() const;

private:
    mutable std::optional<std::map<std::string, QuarnQuest::Quest, std::less<>>> questMap_;
};

}  // namespace Quarn::Game
