// ChapterQuestConfigs: the data asset holding every chapter quest row.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "economy/ChapterQuestData.h"
#include "framework/tables/TableSource.h"

namespace Quarn::QuarnQuest {

/// The chapter quest table: every row in editor order. The app root holds it and hands the
/// list out as its ChapterQuestDatas; the lobby and the run read it through Current.
class ChapterQuestConfigs {
public:
    std::vector<Game::ChapterQuestData> items;

    /// Reads the table ({"items": [{mode, conditions, rewardId, rewardAmount}, ...]}).
    static ChapterQuestConfigs Load(const nlohmann::ordered_json& document,
                                    Game::TableSource& source);
    /// Reads "tables/chapter_quest.json" of the data folder once per process and keeps it; an
    /// empty table, with a console error, when the file is missing.
    static const ChapterQuestConfigs* LoadShared(const std::filesystem::path& dataFolder);

    /// The table the game reads (none: no chapter quests).
    static void SetCurrent(const ChapterQuestConfigs* table);
    static const ChapterQuestConfigs* Current();
    /// The rows of the current table (empty without one).
    static const std::vector<Game::ChapterQuestData>& Rows();
};

}  // namespace Quarn::QuarnQuest
