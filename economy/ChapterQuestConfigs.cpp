// ChapterQuestConfigs: the data asset holding every chapter quest row.
#include "economy/ChapterQuestConfigs.h"

#include <map>
#include <nlohmann/json.hpp>

#include "framework/tables/RowReader.h"
#include "framework/tables/TableLoader.h"

namespace Quarn::QuarnQuest {
namespace {

// A borrowed pointer, null until SetCurrent is called; nothing here frees it.
const ChapterQuestConfigs* g_current = nullptr;

}  // namespace

ChapterQuestConfigs ChapterQuestConfigs::Load(const nlohmann::ordered_json& document,
                                              Game::TableSource& source) {
    ChapterQuestConfigs table;
    Game::RowReader root(document, "", source);
    root.ReadRows("items", [&table](Game::RowReader& row) {
        Game::ChapterQuestData data;
        // Declared inside the row handler, so each row starts from 0 and cannot inherit the amount
        // of the row before.
        std::int32_t amount = 0;
        row.Read("mode", data.mode)
            .Read("conditions", data.conditions)
            .Read("rewardId", data.rewardId)
            .Read("rewardAmount", amount);
        data.rewardAmount = amount;
        table.items.push_back(std::move(data));
    });
    return table;
}

const ChapterQuestConfigs* ChapterQuestConfigs::LoadShared(
    const std::filesystem::path& dataFolder) {
    // One table per folder for the process: the app root keeps a plain pointer to it.
    static std::map<std::filesystem::path, std::shared_ptr<ChapterQuestConfigs>> shared;
    // The first request for a folder inserts a null entry here, and the reference lets the code
    // below fill it in place.
    std::shared_ptr<ChapterQuestConfigs>& table = shared[dataFolder];
    if (!table) {
        table = Game::TableLoader::LoadFile<ChapterQuestConfigs>(dataFolder / "tables" /
                                                                 "chapter_quest.json");
        if (!table) {
            // A failed load is cached as an empty table, so callers get a non-null pointer and the
            // file is not tried again for that folder.
            table = std::make_shared<ChapterQuestConfigs>();
        }
    }
    return table.get();
}

void ChapterQuestConfigs::SetCurrent(const ChapterQuestConfigs* table) {
    // Takes no ownership: the table must outlive its use as the current one. LoadShared does not
    // call this, so loading alone leaves Rows unchanged.
    g_current = table;
}

const ChapterQuestConfigs* ChapterQuestConfigs::Current() {
    return g_current;
}

const std::vector<Game::ChapterQuestData>& ChapterQuestConfigs::Rows() {
    static const std::vector<Game::ChapterQuestData> none;
    // Without a current table this refers to a static empty vector, so callers can loop without a
    // null check. Otherwise the reference lives only as long as the table.
    return g_current != nullptr ? g_current->items : none;
}

}  // namespace Quarn::QuarnQuest
