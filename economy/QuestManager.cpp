// QuestManager: counts the daily quests and milestone tracks from events all over the game.
#include "economy/QuestManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "economy/QuestName.h"
#include "engine/core/Log.h"
#include "framework/ads/AdManager.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"
#include "framework/vocab/Quest.h"
#include "lobby/ChallengeName.h"
#include "lobby/DailyChallengeManager.h"

namespace Quarn::QuarnQuest {

namespace {

// Pseudo-item id in the reward tables: DealWithQuestPoint pays these entries into the point
// counters, and ToItemsWithoutPoints drops them, so they never reach the save's item grant.
constexpr std::string_view kQuestPoint = "QuestPoint";

std::string Key(std::string_view id) {
    return std::string(id);
}

/// a + b held to the 32-bit range of the save's counters.
int SaturatingAdd(int a, std::int64_t b) {
    // The sum is formed in 64 bits and clamped before narrowing, so a full counter sticks instead
    // of wrapping: 2147483640 + 100 gives 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

}  // namespace

// Fetches the save for an operation that changes it, naming the operation in the error. The result
// may be null, so callers test it. The read-only queries call CurrentSave directly and so fall
// back without logging.
Common::GameSave* QuestManager::Save(std::string_view operation) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        Engine::Log::Error("QuestManager.{}: there is no save", operation);
    }
    return save;
}

void QuestManager::RefreshRedDot() {
    Bus::Send<Bus::UpdateRedDot>(std::string("Quest"));
}

// The static empty table gives the returned reference something that lives as long as the program,
// so queries made before Init find no rows instead of reading through a null m_app.
const QuestManager::QuestTable& QuestManager::Quests() const {
    static const QuestTable kNone;
    return m_app != nullptr ? m_app->QuestList() : kNone;
}

const QuestManager::RewardTable& QuestManager::Rewards() const {
    static const RewardTable kNone;
    return m_app != nullptr ? m_app->QuestRewardList() : kNone;
}

void QuestManager::Init(Main::PlayState& app) {
    m_app = &app;
    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(bus, this, &QuestManager::OnFirstLoginOfDay));
    subscriptions_.Add(Bus::Subscribe<Bus::NewWeek>(bus, this, &QuestManager::OnFirstLoginOfWeek));
    app.OnEnterGame.Add(this, &QuestManager::OnEnterGame);
    subscriptions_.Add(Bus::Subscribe<Bus::EnhanceGold>(bus, this, &QuestManager::OnEnhanceGold));
    subscriptions_.Add(Bus::Subscribe<Bus::DrawCard>(bus, this, &QuestManager::OnDrawCard));
    subscriptions_.Add(Bus::Subscribe<Bus::DrawPet>(bus, this, &QuestManager::OnDrawPet));
    subscriptions_.Add(Bus::Subscribe<Bus::OnPetUpgraded>(bus, this, &QuestManager::OnUpgradePet));
    // A sweep counts once the challenge manager has performed it: a refused one counts nothing.
    Game::DailyChallengeManager::Instance()->OnChallengeSwept.Add(this,
                                                                  &QuestManager::OnChallengeSwept);
    Main::AdManager::Instance()->OnADFinished.Add(this, &QuestManager::OnADFinished);
    // Without a save at this point m_staminaSave stays null, and OnUpdate then returns early. The
    // generation is stored with the pointer so that OnUpdate can detect a replaced record by
    // comparing numbers.
    if (Common::GameSave* save = Save("Init")) {
        save->CurrentStamina.OnValueDiff.Add(this, &QuestManager::OnStaminaChange);
        m_staminaSave = save;
        m_staminaGeneration = Common::GameSaveManager::Current()->SaveGeneration();
    }
}

void QuestManager::OnUpdate() {
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    if (m_staminaSave == nullptr || keeper == nullptr ||
        keeper->SaveGeneration() == m_staminaGeneration) {
        return;
    }
    // Stored before the record is examined, so a generation that brought no record, or the same
    // one, is looked at once and not again on later updates. The old subscription stays in place
    // in that case.
    m_staminaGeneration = keeper->SaveGeneration();
    Common::GameSave* current = keeper->SaveData();
    if (current == nullptr || current == m_staminaSave) {
        return;
    }
    // The handler leaves the old record before it joins the new one; otherwise a change to the
    // replaced record would still count as spending. The pointer moves last because the removal
    // needs the old one.
    m_staminaSave->CurrentStamina.OnValueDiff.Remove(this, &QuestManager::OnStaminaChange);
    current->CurrentStamina.OnValueDiff.Add(this, &QuestManager::OnStaminaChange);
    m_staminaSave = current;
}

// --- queries ------------------------------------------------------------------------------

int QuestManager::GetQuestCurrentGoal(std::string_view questID) const {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return 0;
    }
    if (questID == QuestName::Milestone_Daily) {
        return save->QuestPoint_Daily.Value();
    }
    if (questID == QuestName::Milestone_Weekly) {
        return save->QuestPoint_Weekly.Value();
    }
    return save->Quest_Goal.GetValueOrDefault(Key(questID));
}

int QuestManager::GetNormalQuestTargetGoal(std::string_view questID) const {
    const auto& quests = Quests();
    // The table's transparent comparator (std::less<>) accepts the string_view directly, so the
    // lookup builds no temporary string.
    const auto found = quests.find(questID);
    if (found == quests.end() || found->second.Milestones.empty()) {
        return 0;
    }
    // A normal quest keeps its goal as the first milestone: {3} gives 3. A row without milestones
    // was answered with 0 above, since front() on an empty vector is undefined.
    return found->second.Milestones.front();
}

std::vector<int> QuestManager::GetAllMileStoneTargetGoal(std::string_view milestoneID) const {
    const auto& quests = Quests();
    const auto found = quests.find(milestoneID);
    return found == quests.end() ? std::vector<int>{} : found->second.Milestones;
}

std::string QuestManager::GetQuestState(std::string_view questID, int targetGoal) const {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The received mark is tested before the progress, so a claimed goal stays HasReceived
    // whatever its counter says now. For an unclaimed goal of 20, progress 19 gives NotFinished
    // and 20 gives CanReceive.
    if (save != nullptr && save->CheckQuestReward(questID, targetGoal)) {
        return Key(QuestStateName::HasReceived);
    }
    if (GetQuestCurrentGoal(questID) < targetGoal) {
        return Key(QuestStateName::NotFinished);
    }
    return Key(QuestStateName::CanReceive);
}

QuestReward QuestManager::GetQuestReward(std::string_view questID) const {
    const auto& rewards = Rewards();
    const auto found = rewards.find(questID);
    if (found == rewards.end()) {
        Engine::Log::Error("reward list no quest ID {}", questID);
        return QuestReward{};
    }
    return found->second;
}

// Unlike GetQuestReward, an unknown id is not logged here; the claim code then simply has no pairs
// to pay.
QuestManager::RewardPairs QuestManager::GetCurrentQuestReward(std::string_view questID,
                                                              int targetGoal) const {
    const auto& rewards = Rewards();
    const auto found = rewards.find(questID);
    return found == rewards.end() ? RewardPairs{} : found->second.GetTargetGoalReward(targetGoal);
}

std::vector<std::string> QuestManager::GetAllQuestID() const {
    std::vector<std::string> ids;
    // Iterating the std::map yields the ids in ascending string order, not in the order the rows
    // were loaded.
    for (const auto& [id, quest] : Quests()) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<std::string> QuestManager::GetAllQuestID(
    const std::vector<std::string>& typeNames) const {
    std::vector<std::string> ids;
    for (const auto& [id, quest] : Quests()) {
        // Type names must match exactly, including case. An empty filter list matches nothing, so
        // it returns no ids rather than all of them.
        if (std::find(typeNames.begin(), typeNames.end(), quest.typeName) != typeNames.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

bool QuestManager::IsFullyCompleted(std::string_view questID) const {
    const auto& quests = Quests();
    const auto found = quests.find(questID);
    if (found == quests.end()) {
        Engine::Log::Error("no quest {}", questID);
        return false;
    }
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    int progress = 0;
    // A failed lookup of the counter answers false before the milestones are considered, so even a
    // row without milestones is not complete until its counter can be read.
    if (save == nullptr || !save->Quest_Goal.TryGetRawValue(Key(questID), progress)) {
        return false;
    }
    // A row without milestones has nothing left to reach.
    const std::vector<int>& milestones = found->second.Milestones;
    // Comparing with back() relies on the milestones being in ascending order. With {20, 40, 60},
    // progress 45 is not complete and 60 is.
    return milestones.empty() || progress >= milestones.back();
}

bool QuestManager::IsGoldEnhanceComplete(const Common::GameSave& save,
                                         const Game::EnhanceGoldConfig* table) {
    if (table == nullptr) {
        return false;
    }
    std::int64_t levels = 0;
    for (const auto& element : save.EnhanceGold.valueList) {
        levels += element->Value();
    }
    std::int64_t maxima = 0;
    for (const auto& row : table->enhanceDatas) {
        maxima += row.maxLevel;
    }
    // Totals are compared, not single rows: maxima of 10 and 20 need 30 levels in sum, so 10 + 19
    // is not complete and 10 + 20 is.
    return levels >= maxima;
}

std::optional<int> QuestManager::ItemListCount(const std::any& argument) {
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, which lets
    // the two list types be tried in turn. An empty list yields 0, distinct from nullopt for an
    // argument that is no list.
    if (const auto* shared = std::any_cast<ItemList>(&argument)) {
        return static_cast<int>(shared->size());
    }
    if (const auto* plain = std::any_cast<std::vector<Common::QuarnItem>>(&argument)) {
        return static_cast<int>(plain->size());
    }
    return std::nullopt;
}

// --- changes ------------------------------------------------------------------------------

void QuestManager::AddCurrentQuestGoal(std::string_view questID, int addAmount) {
    if (Common::GameSave* save = Save("AddCurrentQuestGoal")) {
        const std::string key = Key(questID);
        // Reads the old value, or the default for a new key, and writes the sum back, held to the
        // counter's range. The red dot event below is sent even when there is no save.
        save->Quest_Goal.Set(key,
                             SaturatingAdd(save->Quest_Goal.GetValueOrDefault(key), addAmount));
    }
    RefreshRedDot();
}

void QuestManager::SetCurrentQuestGoal(std::string_view questID, int amount) {
    if (Common::GameSave* save = Save("SetCurrentQuestGoal")) {
        // Overwrites the counter, so repeating the same call does not accumulate as
        // AddCurrentQuestGoal would.
        save->Quest_Goal.Set(Key(questID), amount);
    }
    RefreshRedDot();
}

void QuestManager::AddDailyQuestGoal() {
    Common::GameSave* save = Save("AddDailyQuestGoal");
    if (save == nullptr) {
        return;
    }
    AddCurrentQuestGoal(QuestName::Login_Daily, 1);
    const int towerTop =
        Game::DailyChallengeManager::Instance()->GetMaxLevel(Game::ChallengeName::Main);
    // A best score at or above the top level earns the attendance goal here, without a run being
    // entered: with a top of 100, a best of 100 adds 1 and 99 adds nothing.
    if (save->StageBestScore.GetValueOrDefault(Key(Game::ChallengeName::Main)) >= towerTop) {
        AddCurrentQuestGoal(QuestName::Challenge_Main_Attend, 1);
    }
    // Once the level total has reached the table's maximum, the Talent_Draw goal, otherwise
    // counted by OnEnhanceGold, is credited with the daily additions.
    if (IsGoldEnhanceComplete(*save, Res::ResourcesManager::Instance()->EnhanceGoldConfig())) {
        AddCurrentQuestGoal(QuestName::Talent_Draw, 1);
    }
}

void QuestManager::DealWithQuestPoint(const RewardPairs& rewards) {
    Common::GameSave* save = Save("DealWithQuestPoint");
    if (save == nullptr) {
        return;
    }
    // Each pair is truncated on its own before it is added: 10.9 pays 10 points, and two pairs of
    // 0.6 pay nothing. NaN and infinity count as 0.
    for (const auto& [item, amount] : rewards) {
        if (item != kQuestPoint) {
            continue;
        }
        // Truncated toward zero; an amount out of range (damaged table) is held to the range.
        const double whole = std::isfinite(amount) ? std::trunc(static_cast<double>(amount)) : 0.0;
        // The clamp has to precede the cast, because converting a double outside the range of int
        // is undefined behaviour in C++.
        const int points =
            static_cast<int>(std::clamp(whole, double(INT32_MIN), double(INT32_MAX)));
        // The same points go to both counters, which are reset separately: the daily one by
        // OnFirstLoginOfDay, the weekly one by OnFirstLoginOfWeek.
        save->QuestPoint_Daily.SetValue(SaturatingAdd(save->QuestPoint_Daily.Value(), points));
        save->QuestPoint_Weekly.SetValue(SaturatingAdd(save->QuestPoint_Weekly.Value(), points));
    }
}

// Keeps the order of the pairs and makes a new item for each one. A reward of nothing but points
// gives an empty list, which both TakeReward forms take as a sign to skip the grant and the
// dialog.
QuestManager::ItemList QuestManager::ToItemsWithoutPoints(const RewardPairs& pairs) {
    ItemList items;
    for (const auto& [item, amount] : pairs) {
        if (item != kQuestPoint) {
            items.push_back(
                std::make_shared<Common::QuarnItem>(item, Framework::Decimal::FromFloat(amount)));
        }
    }
    return items;
}

void QuestManager::ShowTakeRewardPanel(const ItemList& actualRewards) {
    std::vector<Common::QuarnItem> shown;
    shown.reserve(actualRewards.size());
    for (const auto& item : actualRewards) {
        // The dialog takes plain items, so each shared item is copied and the caller's list stays
        // untouched. The pointers are dereferenced unchecked, so none may be null.
        shown.push_back(*item);
    }
    Dialog::DialogManager::Instance()
        ->Show(
            Localization::QuarnLocalization::Get("QuestReward_Title"), "",
            [](Dialog::UIDialog* dialog) { dialog->ClosePanel(); }, std::move(shown))
        .Detach();
}

void QuestManager::GrantAndShow(const ItemList& items) {
    if (items.empty()) {
        return;
    }
    Common::GameSave* save = Save("TakeReward");
    if (save == nullptr) {
        return;
    }
    save->GetItems(items, Log::ResourceReason::Quest);
    ShowTakeRewardPanel(items);
}

void QuestManager::TakeReward(std::string_view questID, int maxGoal) {
    // Checked again at claim time, so a repeated claim is refused: after the first one the state
    // is HasReceived.
    if (GetQuestState(questID, maxGoal) != QuestStateName::CanReceive) {
        Engine::Log::Error("quest {} is not CanReceive State", questID);
        return;
    }
    Common::GameSave* save = Save("TakeReward");
    if (save == nullptr) {
        return;
    }
    const RewardPairs pairs = GetCurrentQuestReward(questID, maxGoal);
    ItemList items;
    // The grant checks every amount before it changes anything, so a refused grant leaves the
    // goal claimable and the points unpaid.
    try {
        items = ToItemsWithoutPoints(pairs);
        if (!items.empty()) {
            save->GetItems(items, Log::ResourceReason::Quest);
        }
    } catch (const std::exception& error) {
        Engine::Log::Error("quest {} reward of goal {} cannot be granted: {}", questID, maxGoal,
                           error.what());
        return;
    }
    // Points follow the item grant because the error path above returns without undoing anything;
    // paid earlier, they would remain after a refused grant.
    DealWithQuestPoint(pairs);
    if (!items.empty()) {
        ShowTakeRewardPanel(items);
    }
    // This mark makes GetQuestState answer HasReceived from now on. It is set for a points-only
    // reward too.
    save->SetQuestRewardReceived(questID, maxGoal);
    RefreshRedDot();
}

void QuestManager::TakeReward(std::string_view questID, const std::vector<int>& goals) {
    Common::GameSave* save = Save("TakeReward");
    if (save == nullptr) {
        return;
    }
    // Points are paid goal by goal, so they count toward the later goals of this call; they
    // are put back, and no goal is marked, when the combined grant is refused.
    const std::int32_t dailyPoints = save->QuestPoint_Daily.Value();
    const std::int32_t weeklyPoints = save->QuestPoint_Weekly.Value();
    ItemList combined;
    std::vector<int> claimed;
    try {
        for (int goal : goals) {
            // The state is read anew for each goal, so list order matters. With 20 points and
            // goals {20, 30}, where goal 20 pays 10 points, goal 30 becomes claimable in the same
            // call; as {30, 20} it would be passed over. Goals that cannot be claimed are skipped
            // without an error.
            if (GetQuestState(questID, goal) != QuestStateName::CanReceive) {
                continue;
            }
            const RewardPairs pairs = GetCurrentQuestReward(questID, goal);
            DealWithQuestPoint(pairs);
            for (auto& item : ToItemsWithoutPoints(pairs)) {
                combined.push_back(std::move(item));
            }
            claimed.push_back(goal);
        }
        // One grant covers all the collected items, so the goals succeed or fail together and a
        // single dialog shows the whole reward.
        if (!combined.empty()) {
            save->GetItems(combined, Log::ResourceReason::Quest);
        }
    } catch (const std::exception& error) {
        Engine::Log::Error("quest {} milestone rewards cannot be granted: {}", questID,
                           error.what());
        // Restores the values read before the loop, undoing the points of every goal handled so
        // far. The goals themselves need no undoing, as they are marked only after the grant.
        save->QuestPoint_Daily.SetValue(dailyPoints);
        save->QuestPoint_Weekly.SetValue(weeklyPoints);
        RefreshRedDot();
        return;
    }
    for (int goal : claimed) {
        save->SetQuestRewardReceived(questID, goal);
    }
    if (!combined.empty()) {
        ShowTakeRewardPanel(combined);
    }
    RefreshRedDot();
}

// --- handlers -----------------------------------------------------------------------------

void QuestManager::OnFirstLoginOfDay(Event::EventArgs& /*args*/) {
    if (Common::GameSave* save = Save("OnFirstLoginOfDay")) {
        // The maps stay the same objects (their subscribers keep listening) and announce the
        // clearing once each.
        save->Quest_Goal.Clear();
        save->QuestReward_Daily_Received.Clear();
        save->QuestPoint_Daily.SetValue(0);
        // Has to come after the clearing, which would otherwise wipe the login goal and the
        // credits for completed systems just added.
        AddDailyQuestGoal();
    }
    Bus::Send<Bus::RefreshQuestUI>();
}

void QuestManager::OnFirstLoginOfWeek(Event::EventArgs& /*args*/) {
    if (Common::GameSave* save = Save("OnFirstLoginOfWeek")) {
        // Only the weekly marks and points are reset. Quest_Goal belongs to the day boundary, so a
        // new week alone leaves the day's counters as they are.
        save->QuestReward_Weekly_Received.Clear();
        save->QuestPoint_Weekly.SetValue(0);
    }
    Bus::Send<Bus::RefreshQuestUI>();
}

// Attendance counts on entry, whatever the outcome of the run. Modes not listed here count toward
// no quest.
void QuestManager::OnEnterGame(Main::GameMode mode) {
    switch (mode) {
        case Main::GameMode::Sub1:
            AddCurrentQuestGoal(QuestName::Challenge_Sub1_Attend, 1);
            break;
        case Main::GameMode::Sub2:
            AddCurrentQuestGoal(QuestName::Challenge_Sub2_Attend, 1);
            break;
        case Main::GameMode::Sub3:
            AddCurrentQuestGoal(QuestName::Challenge_Sub3_Attend, 1);
            break;
        case Main::GameMode::Sub4:
            AddCurrentQuestGoal(QuestName::Challenge_Sub4_Attend, 1);
            break;
        case Main::GameMode::Main:
            AddCurrentQuestGoal(QuestName::Challenge_Main_Attend, 1);
            break;
        default:
            break;
    }
}

void QuestManager::OnEnhanceGold(Event::EventArgs& /*args*/) {
    AddCurrentQuestGoal(QuestName::Talent_Draw, 1);
}

void QuestManager::CountDraw(Event::EventArgs& args, std::string_view goal,
                             std::string_view operation) {
    // The list is looked for in the second argument and then, if that is no item list, in the
    // third, so an event needs at least two arguments.
    if (args.size() < 2) {
        Engine::Log::Error("Invalid arguments for {}", operation);
        return;
    }
    std::optional<int> count = ItemListCount(args[1]);
    if (!count && args.size() > 2) {
        count = ItemListCount(args[2]);
    }
    // Adds the number of entries, not their amounts: a list of ten items adds 10. If neither
    // argument is a list, 0 is added, which still creates the counter and refreshes the red dot.
    AddCurrentQuestGoal(goal, count.value_or(0));
}

void QuestManager::OnDrawCard(Event::EventArgs& args) {
    CountDraw(args, QuestName::Scroll_Draw, "OnDrawCard");
}

void QuestManager::OnDrawPet(Event::EventArgs& args) {
    CountDraw(args, QuestName::Pet_Draw, "OnDrawPet");
}

void QuestManager::OnUpgradePet(Event::EventArgs& /*args*/) {
    // Set rather than added, so the counter stays at 1 however many pets are upgraded that day.
    SetCurrentQuestGoal(QuestName::Pet_Upgrade, 1);
}

void QuestManager::OnChallengeSwept(std::string challengeId) {
    // The key is assembled to match the QuestName constants: "Sub1" gives "Challenge_Sub1_Attend",
    // the counter that OnEnterGame also raises. An id without such a constant would count under a
    // key of its own.
    AddCurrentQuestGoal("Challenge_" + challengeId + "_Attend", 1);
}

void QuestManager::OnADFinished() {
    AddCurrentQuestGoal(QuestName::AD_Watch, 1);
}

void QuestManager::OnStaminaChange(std::int64_t diff) {
    // A negative difference is spending, passed on as a positive amount: -5 counts 5. Gains are
    // ignored, so refilling stamina does not lower the quest's progress.
    if (diff < 0) {
        OnConsumeStamina(-diff);
    }
}

void QuestManager::OnConsumeStamina(std::int64_t amount) {
    if (amount > 0) {
        // Counters are 32-bit; a spend past that range counts as the largest.
        AddCurrentQuestGoal(QuestName::Stamina_Cost,
                            static_cast<int>(std::min<std::int64_t>(amount, INT32_MAX)));
    }
}

}  // namespace Quarn::QuarnQuest
