// QuestConfig: the quest definitions, looked up by quest id.
#include "framework/tables/QuestConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Reads the quests into a list and indexes them by id on demand. QuestList copies the rows into
// its map at the first call, so questList has to be complete by then: later changes to it don't
// reach the map.
QuestConfig QuestConfig::Load(const nlohmann::ordered_json& document, TableSource& source) {
    QuestConfig table;
    RowReader root(document, "", source);
    root.ReadRows("questList", [&table](RowReader& row) {
        QuarnQuest::Quest quest;
        row.Read("QuestID", quest.QuestID)
            .Read("Milestones", quest.Milestones)
            .Read("typeName", quest.typeName);
        table.questList.push_back(std::move(quest));
    });
    return table;
}

const std::map<std::string, QuarnQuest::Quest, std::less<>>& QuestConfig::QuestList() const {
    if (!questMap_) {
        questMap_.emplace();
        for (const QuarnQuest::Quest& quest : questList) {
            if (!quest.QuestID.empty()) {
                // A plain insert would keep the earlier row of a repeated id.
                questMap_->insert_or_assign(quest.QuestID, quest);
            }
        }
    }
    return *questMap_;
}

}  // namespace Quarn::Game
