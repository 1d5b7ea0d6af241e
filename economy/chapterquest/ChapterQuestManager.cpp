// ChapterQuestManager: judges the chapter's quests at the end of each run of it.
#include "economy/chapterquest/ChapterQuestManager.h"

#include <charconv>

#include "economy/ChapterQuestConfigs.h"
#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "run/GameManager.h"

namespace Quarn::Game {
namespace {

// Turns quest rows into quests whose conditions are predicates over an int, and at the end of a
// run makes the open quests of that mode claimable when the conditions it judges hold. Build makes
// the ids and predicates once, at creation; OnGameFinish later picks the value each predicate is
// given. Quest state lives in the current save under the quest's id, so the static accessors need
// no instance. The listener added in OnStart is removed in OnDestroy from the same remembered run.
constexpr std::int32_t kOpen =
    static_cast<std::int32_t>(ChapterQuestManager::QuestState::NotCompleted);

}  // namespace

std::string ChapterQuestManager::GetChapterQuestId(const std::string& mode,
                                                   const std::vector<std::string>& conditions) {
    // The id is the save key, so it depends on the text and order of the conditions: mode "Normal"
    // with "PassLevel_10" and "SwordTalent_3" gives "Normal#PassLevel_10,SwordTalent_3". Rewording
    // or reordering a row gives a new id, which starts open.
    std::string id = mode + "#";
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        id += (i == 0 ? "" : ",") + conditions[i];
    }
    return id;
}

int ChapterQuestManager::GetQuestState(const std::string& questId) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The default has to be given: Received is 0, so a zero default would make an unknown quest
    // read as claimed.
    return save != nullptr ? save->ChapterQuest_State.GetValueOrDefault(questId, kOpen) : kOpen;
}

void ChapterQuestManager::SetChapterQuestState(const std::string& questId, int state) {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->ChapterQuest_State.Set(questId, state);
    }
}

int ChapterQuestManager::GetTalentLevel(const std::string& talentKey) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr ? save->Talents.GetValueOrDefault(talentKey, 0) : 0;
}

std::vector<ChapterQuestManager::ChapterQuest> ChapterQuestManager::Build(
    const std::vector<ChapterQuestData>& rows) {
    std::vector<ChapterQuest> built;
    for (const ChapterQuestData& row : rows) {
        ChapterQuest quest;
        quest.mode = row.mode;
        quest.questId = GetChapterQuestId(row.mode, row.conditions);
        quest.rewardId = row.rewardId;
        quest.rewardAmount = row.rewardAmount;
        for (const std::string& condition : row.conditions) {
            // "PassLevel_10" splits into type "PassLevel" and goal 10. Without an underscore, find
            // gives npos and substr takes the whole text as the type.
            const std::size_t cut = condition.find('_');
            const std::string type = condition.substr(0, cut);
            if (type == "FinishAll") {
                std::vector<std::string> others;
                for (const ChapterQuestData& other : rows) {
                    bool finishAll = false;
                    for (const std::string& text : other.conditions) {
                        finishAll = finishAll || text == "FinishAll";
                    }
                    // Leaving out quests that have a FinishAll condition keeps such a quest from
                    // waiting for itself.
                    if (other.mode == row.mode && !finishAll) {
                        others.push_back(GetChapterQuestId(other.mode, other.conditions));
                    }
                }
                // The ids are captured by value because the predicate outlives this loop. It reads
                // the states when called, ignores its argument, and counts a claimable quest as
                // finished as well as a claimed one.
                quest.conditions.emplace_back(type, [others](int) {
                    for (const std::string& id : others) {
                        if (GetQuestState(id) == kOpen) {
                            return false;
                        }
                    }
                    return true;
                });
                continue;
            }
            // Stays -1 when the condition has no underscore, so a value of 0 or more meets it.
            int argument = -1;
            if (cut != std::string::npos) {
                const std::string text = condition.substr(cut + 1);
                const std::size_t next = text.find('_');
                const std::string number = text.substr(0, next);
                const auto [end, error] =
                    std::from_chars(number.data(), number.data() + number.size(), argument);
                // Both checks are needed: "10a" parses without an error but stops before the end,
                // while an empty or overflowing number sets the error.
                if (error != std::errc() || end != number.data() + number.size()) {
                    // A goal that cannot be read is never met, rather than met by any value.
                    Engine::Log::Error("ChapterQuestManager: condition '{}' of {} has no number",
                                       condition, quest.questId);
                    quest.conditions.emplace_back(type, [](int) { return false; });
                    continue;
                }
            }
            quest.conditions.emplace_back(type,
                                          [argument](int value) { return value >= argument; });
        }
        built.push_back(std::move(quest));
    }
    return built;
}

void ChapterQuestManager::OnCreate() {
    quests = Build(QuarnQuest::ChapterQuestConfigs::Rows());
}

void ChapterQuestManager::OnStart() {
    GameManager* run = gameManager.Get();
    if (run == nullptr && GameManager::IsExist()) {
        run = GameManager::Instance();
    }
    if (run != nullptr) {
        run->OnGameFinishEvent.Add(this, &ChapterQuestManager::OnGameFinish);
        // Remembered apart from gameManager, so that OnDestroy removes the listener from this run
        // even if gameManager is set to another one later.
        heard_ = run;
    }
}

void ChapterQuestManager::OnDestroy() {
    if (GameManager* run = heard_.Get()) {
        run->OnGameFinishEvent.Remove(this, &ChapterQuestManager::OnGameFinish);
    }
}

void ChapterQuestManager::OnGameFinish(const std::string& mode, int passLevel) {
    for (const ChapterQuest& quest : quests) {
        // A quest already claimable or claimed is passed over, so a later, weaker run cannot take
        // a reward back. States are written as the loop goes, so a FinishAll quest sees the fresh
        // states of the rows before it.
        if (quest.mode != mode || GetQuestState(quest.questId) != kOpen) {
            continue;
        }
        bool met = true;
        for (const auto& [type, predicate] : quest.conditions) {
            // FinishAll keeps this 0, as its predicate does not look at the value.
            int value = 0;
            if (type.find("PassLevel") != std::string::npos) {
                value = passLevel;
            } else if (type.find("ArrowTalent") != std::string::npos) {
                value = GetTalentLevel("Talent_Arrow");
            } else if (type.find("SwordTalent") != std::string::npos) {
                value = GetTalentLevel("Talent_Sword");
            } else if (type.find("FinishAll") == std::string::npos) {
                continue;
            }
            met = met && predicate(value);
        }
        SetChapterQuestState(quest.questId, met ? static_cast<int>(QuestState::CanReceive) : kOpen);
    }
    // Sent after the loop, so that listeners find the states of this run already stored.
    Bus::Send<Bus::UpdateRedDot>(std::string("Battle.ChapterQuest"));
}

}  // namespace Quarn::Game
