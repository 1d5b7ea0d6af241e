// QuestManager: counts the daily quests and milestone tracks from events all over the game.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/QuarnItem.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/vocab/GameMode.h"
#include "framework/vocab/QuestReward.h"

namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Game {
class EnhanceGoldConfig;
}
namespace Quarn::Main {
class PlayState;
}

namespace Quarn::QuarnQuest {

struct Quest;

/// The app-wide quest counter: daily quests and the daily and weekly milestone tracks. It
/// counts progress under goal keys in the save's `Quest_Goal` from events raised all over the
/// lobby and the run start, answers state queries for the quest panel and the red dots, clears
/// progress at the day and week boundaries and grants quest rewards. It keeps no state of its
/// own: everything lives in the save and in the quest and quest reward tables of the app root
/// it was started with (before its start it knows no quest).
///
/// A draw event ("DrawCard", "DrawPet") carries its item list as
/// `std::vector<std::shared_ptr<Common::QuarnItem>>` (the granting form); a list of plain
/// `Common::QuarnItem` is counted the same. Main thread only.
class QuestManager : public Framework::GlobalSingleton<QuestManager> {
public:
    using RewardPairs = std::vector<std::pair<std::string, float>>;
    using ItemList = std::vector<std::shared_ptr<Common::QuarnItem>>;

    /// Subscribes the goal handlers, at every call (the login calls it once per app run, with
    /// the app root it runs under, whose quest tables the manager reads from then on):
    /// "NewDay", "NewWeek", app's OnEnterGame, "EnhanceGold", "DrawCard", "DrawPet",
    /// "OnPetUpgraded", the challenge manager's performed sweeps, the ad manager's OnADFinished and
    /// the save's CurrentStamina difference. Nothing is unsubscribed later.
    void Init(Main::PlayState& app);
    /// Moves the stamina subscription to a record that replaced the one it was made on (a
    /// later login reads the save anew, a device transfer brings another), so spending keeps
    /// counting once the handlers were subscribed.
    void OnUpdate() override;

    // --- queries (read only) --------------------------------------------------------------
    /// Progress of a quest: the quest points for the milestone tracks, else its goal counter.
    int GetQuestCurrentGoal(std::string_view questID) const;
    /// The single goal of a normal quest; 0 for an unknown id.
    int GetNormalQuestTargetGoal(std::string_view questID) const;
    /// Every milestone value of a track; empty for an unknown id.
    std::vector<int> GetAllMileStoneTargetGoal(std::string_view milestoneID) const;
    /// "HasReceived", "NotFinished" or "CanReceive".
    std::string GetQuestState(std::string_view questID, int targetGoal) const;
    /// The quest's reward row; an empty row (with an error) for an unknown id.
    QuestReward GetQuestReward(std::string_view questID) const;
    /// The (item, amount) pairs paid for one goal; empty for an unknown id.
    RewardPairs GetCurrentQuestReward(std::string_view questID, int targetGoal) const;
    /// Every quest id of the table, in its order.
    std::vector<std::string> GetAllQuestID() const;
    /// The quest ids whose type name is one of the given.
    std::vector<std::string> GetAllQuestID(const std::vector<std::string>& typeNames) const;
    /// Whether the counter has reached the quest's last milestone.
    bool IsFullyCompleted(std::string_view questID) const;

    // --- changes --------------------------------------------------------------------------
    /// Adds to a goal counter (creating it) and refreshes the "Quest" red dot.
    void AddCurrentQuestGoal(std::string_view questID, int addAmount);
    /// Sets a goal counter (creating it) and refreshes the "Quest" red dot.
    void SetCurrentQuestGoal(std::string_view questID, int amount);
    /// The daily additions: "Login_Daily", and the two goals of completed systems.
    void AddDailyQuestGoal();
    /// Claims one goal of a normal quest.
    void TakeReward(std::string_view questID, int maxGoal);
    /// Claims every claimable goal of a milestone track, in list order.
    void TakeReward(std::string_view questID, const std::vector<int>& goals);
    /// Adds the "QuestPoint" amounts of the pairs (truncated) to the daily and weekly points.
    void DealWithQuestPoint(const RewardPairs& rewards);
    /// Shows the granted items in the quest reward dialog.
    void ShowTakeRewardPanel(const ItemList& actualRewards);

    // --- handlers (public for the bus and tests) ------------------------------------------
    void OnFirstLoginOfDay(Event::EventArgs& args);
    void OnFirstLoginOfWeek(Event::EventArgs& args);
    void OnEnterGame(Main::GameMode mode);
    void OnEnhanceGold(Event::EventArgs& args);
    void OnDrawCard(Event::EventArgs& args);
    void OnDrawPet(Event::EventArgs& args);
    void OnUpgradePet(Event::EventArgs& args);
    /// A sweep the challenge manager performed (never one it refused).
    void OnChallengeSwept(std::string challengeId);
    void OnADFinished();
    void OnStaminaChange(std::int64_t diff);
    void OnConsumeStamina(std::int64_t amount);

    /// The entry count of a draw event's item list argument; none when it is no item list.
    static std::optional<int> ItemListCount(const std::any& argument);
    /// Whether every gold enhancement of the table is at its maximum level (the sum of the save's
    /// levels reaches the sum of the rows' maxima); false without a table.
    static bool IsGoldEnhanceComplete(const Common::GameSave& save,
                                      const Game::EnhanceGoldConfig* table);

private:
    using QuestTable = std::map<std::string, Quest, std::less<>>;
    using RewardTable = std::map<std::string, QuestReward, std::less<>>;
    /// The app root's tables; empty ones before Init.
    const QuestTable& Quests() const;
    const RewardTable& Rewards() const;
    static Common::GameSave* Save(std::string_view operation);
    /// Counts a draw event's list under the goal (shared by the scroll and pet draws).
    void CountDraw(Event::EventArgs& args, std::string_view goal, std::string_view operation);
    /// The pairs as items without the "QuestPoint" pseudo-items.
    static ItemList ToItemsWithoutPoints(const RewardPairs& pairs);
    void GrantAndShow(const ItemList& items);
    static void RefreshRedDot();

    // The app root handed to Init; it outlives every manager of the app.
    const Main::PlayState* m_app = nullptr;
    // The record whose stamina is watched and the keeper's generation it was current in.
    // Replaced records stay alive in their keeper, so the pointer never dangles.
    Common::GameSave* m_staminaSave = nullptr;
    std::uint64_t m_staminaGeneration = 0;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::QuarnQuest
