// MainManager: the reward lists of a finished story chapter, the tower and the daily challenges.
#include <algorithm>
#include <chrono>

#include "app/MainManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/clock/TimeManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/save/QuarnItem.h"
#include "framework/tables/SubChallengeConfigs.h"

namespace Quarn::Main {

namespace {

using Framework::Decimal;

// The game clock when it runs, else the device's UTC time.
std::int64_t NowSeconds() {
    // The existence test lets the month card check below work even while there is no TimeManager
    // to ask.
    if (Framework::TimeManager::IsExist()) {
        return Framework::TimeManager::Instance()->GetCurrentTimestamp();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace

MainManager::RewardList MainManager::GetGameOverRewards(GameMode mode, int lastLevel,
                                                        Decimal ratio) const {
    return GetGameOverRewards(StageRewardHelper::AppSource(), mode, lastLevel, ratio);
}

// Collects the amounts first and turns them into list entries afterwards. The source must carry a
// random generator, because it is used without a null check, while a missing mode table only makes
// chapter lengths count as 0. For a challenge mode the amounts are all 0, so the list comes back
// empty.
MainManager::RewardList MainManager::GetGameOverRewards(const StageRewardHelper::Source& source,
                                                        GameMode mode, int lastLevel,
                                                        Decimal ratio) const {
    using H = StageRewardHelper;
    // Both bonus draws are taken even when the first would decide nothing, so the drop helpers
    // below find the random sequence at the same position either way.
    const float r1 = source.random->Value();
    const float r2 = source.random->Value();
    // The rarer bonus is tested first and wins when both hit: r1 = 0.005 with r2 = 0.0005 gives 5,
    // not 2 or 10. The factor applies to dust, leaves, pet food and pet coins, but not to gold,
    // tickets or flag stones.
    const int k = r2 < 0.001f ? 5 : (r1 < 0.01f ? 2 : 1);

    // These calls share one random sequence, so changing their order changes what a given seed
    // pays. Gold draws nothing.
    const Decimal gold = H::GetVictoryGold(source, mode, lastLevel);
    const int tickets = H::GetDropTicket(source, mode, lastLevel);
    const int dust = H::GetDropDust(source, mode, lastLevel);
    const int leaves = H::GetDropLeaf(source, mode);
    const int food = H::GetDropPetFood(source, mode);
    const int coins = H::GetDropPetGachaCoin(source, mode);
    const int stones = H::GetDropFlagStone(source, mode, lastLevel);

    const Common::GameSave* save = nullptr;
    if (const Common::GameSaveManager* keeper = m_gameDataManager.Get()) {
        save = keeper->SaveData();
    }
    const Decimal half = *Decimal::Parse("0.5");
    Decimal lifetimeGold;
    Decimal monthGold;
    // Each card adds half of the scaled gold and the two add up independently: 970 gold at ratio 1
    // gives 485 for either card, 1940 in total with both.
    if (save != nullptr && save->Card_Lifetime.Value() > 0) {
        lifetimeGold = gold * ratio * half;
    }
    // The month card counts only while its end lies strictly after the present second.
    if (save != nullptr && save->Card_Month_Timestamp.Value() > NowSeconds()) {
        monthGold = gold * ratio * half;
    }

    RewardList list;
    const Decimal zero;
    if (gold > zero) {
        AddReward(list, "Currency_Gold", gold * ratio);
    }
    if (lifetimeGold > zero) {
        AddReward(list, "Currency_Gold", lifetimeGold);
    }
    if (monthGold > zero) {
        AddReward(list, "Currency_Gold", monthGold);
    }
    // The thresholds here and below look at the amount before the ratio is applied, so 1 ticket at
    // ratio 0.5 is still listed, as 0.5.
    if (tickets >= 1) {
        AddReward(list, "Currency_ScrollTicket_Epic", Decimal(tickets) * ratio);
    }
    if (dust * k >= 1) {
        AddReward(list, "Currency_ScrollDust", Decimal(dust * k) * ratio);
    }
    if (leaves * k >= 1) {
        AddReward(list, "Currency_FlagLeaf", Decimal(leaves * k) * ratio);
    }
    if (stones >= 1) {
        AddReward(list, "Currency_FlagStone", Decimal(stones) * ratio);
    }
    if (food * k >= 1) {
        AddReward(list, "Currency_PetFood", Decimal(food * k) * ratio);
    }
    if (coins * k >= 1) {
        AddReward(list, "Currency_PetGachaCoin", Decimal(coins * k) * ratio);
    }
    return list;
}

MainManager::RewardList MainManager::GetDailyChallengeReward(GameMode mode, int level) const {
    Engine::Log::Info("GetDailyChallengeReward: {} {}", ToString(mode), level);
    RewardList list;
    const auto& table = SubChallengeSetting();
    const auto rows = table.find(ToString(mode));
    // Levels count from 1. Without the lower bound, level 0 would pass the size test and then
    // index before the first row; with three rows, levels 1 to 3 read rows 0 to 2.
    if (rows == table.end() || level < 1 || static_cast<std::size_t>(level) > rows->second.size()) {
        Engine::Log::Error("GetDailyChallengeReward: the challenge table has no level {} of {}",
                           level, ToString(mode));
        return list;
    }
    for (const auto& reward : rows->second[static_cast<std::size_t>(level - 1)].Rewards) {
        // New item objects are made on each call, so changing a returned item leaves the table as
        // it is.
        list.push_back(std::make_shared<Common::QuarnItem>(reward.Key, Decimal(reward.Value)));
    }
    return list;
}

// An unknown id gives nullopt, whereas a known daily id whose level is missing gives an empty
// list; callers can tell the two cases apart.
std::optional<MainManager::RewardList> MainManager::GetDailyChallengeReward(
    std::string_view challengeId, int level) const {
    if (challengeId == "Main") {
        return GetMainChallengeReward(level);
    }
    constexpr std::pair<std::string_view, GameMode> kDaily[] = {{"Sub1", GameMode::Sub1},
                                                                {"Sub2", GameMode::Sub2},
                                                                {"Sub3", GameMode::Sub3},
                                                                {"Sub4", GameMode::Sub4}};
    for (const auto& [id, mode] : kDaily) {
        if (challengeId == id) {
            return GetDailyChallengeReward(mode, level);
        }
    }
    Engine::Log::Error("ChallengePanel.SetupUI: Invalid challengeId {}", challengeId);
    return std::nullopt;
}

// Takes the mode from the current start pack, so it gives an empty list when there is none.
MainManager::RewardList MainManager::GetDailyChallengeReward(int level) const {
    if (!m_gameStartPack) {
        Engine::Log::Error("GetDailyChallengeReward: no run is being started or played");
        return {};
    }
    return GetDailyChallengeReward(m_gameStartPack->Mode(), level);
}

}  // namespace Quarn::Main
