// ChapterQuestManager: judges the chapter's quests at the end of each run of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/ChapterQuestData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quarn::Game {

class GameManager;

/// A component of the run scene. Every open quest of the finished run's chapter whose
/// conditions all hold becomes claimable; the others get an explicit open entry. The state
/// operations are static so the lobby shares them.
class ChapterQuestManager : public Engine::Component {
public:
    enum class QuestState : std::int32_t { Received = 0, NotCompleted = 1, CanReceive = 2 };

    struct ChapterQuest {
        std::string mode;
        std::string questId;
        std::vector<std::pair<std::string, std::function<bool(int)>>> conditions;
        std::string rewardId;
        std::int64_t rewardAmount = 0;
    };

    /// The run it listens to (default: the scene's run manager).
    Engine::Ref<GameManager> gameManager;
    std::vector<ChapterQuest> quests;

    static std::string GetChapterQuestId(const std::string& mode,
                                         const std::vector<std::string>& conditions);
    static int GetQuestState(const std::string& questId);
    static void SetChapterQuestState(const std::string& questId, int state);
    static int GetTalentLevel(const std::string& talentKey);
    /// The quests of the rows, as the run judges them.
    static std::vector<ChapterQuest> Build(const std::vector<ChapterQuestData>& rows);

    /// The end-of-run judgement.
    void OnGameFinish(const std::string& mode, int passLevel);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Ref<GameManager> heard_;
};

}  // namespace Quarn::Game
