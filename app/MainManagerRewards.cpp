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

void Add(MainManager::RewardList& list, const char* name, Decimal amount) {
    list.push_back(std::make_shared<Common::QuarnItem>(name, Decimal::RoundHalfEven(amount)));
}

// The game clock when it runs, else the device's UTC time.
std::int64_t NowSeconds() {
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

MainManager::RewardList MainManager::GetGameOverRewards(const StageRewardHelper::Source& source,
                                                        GameMode mode, int lastLevel,
                                                        Decimal ratio) const {
    using H = StageRewardHelper;
    const float r1 = source.random->Value();
    const float r2 = source.random->Value();
    const int k = r2 < 0.001f ? 5 : (r1 < 0.01f ? 2 : 1);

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
    if (save != nullptr && save->Card_Lifetime.Value() > 0) {
        lifetimeGold = gold * ratio * half;
    }
    if (save != nullptr && save->Card_Month_Timestamp.Value() > NowSeconds()) {
        monthGold = gold * ratio * half;
    }

    RewardList list;
    const Decimal zero;
    if (gold > zero) {
        Add(list, "Currency_Gold", gold * ratio);
    }
    if (lifetimeGold > zero) {
        Add(list, "Currency_Gold", lifetimeGold);
    }
    if (monthGold > zero) {
        Add(list, "Currency_Gold", monthGold);
    }
    if (tickets >= 1) {
        Add(list, "Currency_ScrollTicket_Epic", Decimal(tickets) * ratio);
    }
    if (dust * k >= 1) {
        Add(list, "Currency_ScrollDust", Decimal(dust * k) * ratio);
    }
    if (leaves * k >= 1) {
        Add(list, "Currency_FlagLeaf", Decimal(leaves * k) * ratio);
    }
    if (stones >= 1) {
        Add(list, "Currency_FlagStone", Decimal(stones) * ratio);
    }
    if (food * k >= 1) {
        Add(list, "Currency_PetFood", Decimal(food * k) * ratio);
    }
    if (coins * k >= 1) {
        Add(list, "Currency_PetGachaCoin", Decimal(coins * k) * ratio);
    }
    return list;
}

MainManager::RewardList MainManager::GetMainChallengeReward(int level) {
    RewardList list;
    Add(list, "Currency_Gold", Decimal(level / 2 * 100 + 100));
    const auto clamp = [](int value, int low, int high) {
        return std::max(std::min(value, high), low);
    };
    // A 32-bit square that wraps, as the reward rule's integer arithmetic does.
    const auto square = static_cast<std::int32_t>(static_cast<std::uint32_t>(level) *
                                                  static_cast<std::uint32_t>(level));
    switch (level % 10) {
        case 0:
            Add(list, "Currency_ScrollTicket_Epic", Decimal(clamp(level / 10, 5, 10)));
            Add(list, "Currency_FlagStone", Decimal(1));
            break;
        case 1:
        case 3:
        case 6:
        case 8:
            Add(list, "Currency_ScrollDust", Decimal(level / 5 * 10 + 100));
            break;
        case 2:
            Add(list, "Currency_ScrollTicket_Normal", Decimal(level > 100 ? 5 : 2));
            break;
        case 4:
        case 9:
            Add(list, "Currency_ScrollStone", Decimal(clamp(level / 10 + square / 1000, 10, 300)));
            break;
        case 5:
            Add(list, "Currency_ScrollTicket_Normal", Decimal(clamp(level / 10, 2, 5)));
            break;
        case 7:
            Add(list, "Currency_ScrollTicket_Normal", Decimal(level > 100 ? 5 : 3));
            break;
        default:
            break;  // a negative level has no second item
    }
    return list;
}

MainManager::RewardList MainManager::GetDailyChallengeReward(GameMode mode, int level) const {
    Engine::Log::Info("GetDailyChallengeReward: {} {}", ToString(mode), level);
    RewardList list;
    const auto& table = SubChallengeSetting();
    const auto rows = table.find(ToString(mode));
    if (rows == table.end() || level < 1 || static_cast<std::size_t>(level) > rows->second.size()) {
        Engine::Log::Error("GetDailyChallengeReward: the challenge table has no level {} of {}",
                           level, ToString(mode));
        return list;
    }
    for (const auto& reward : rows->second[static_cast<std::size_t>(level - 1)].Rewards) {
        list.push_back(std::make_shared<Common::QuarnItem>(reward.Key, Decimal(reward.Value)));
    }
    return list;
}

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

MainManager::RewardList MainManager::GetDailyChallengeReward(int level) const {
    if (!m_gameStartPack) {
        Engine::Log::Error("GetDailyChallengeReward: no run is being started or played");
        return {};
    }
    return GetDailyChallengeReward(m_gameStartPack->Mode(), level);
}

}  // namespace Quarn::Main
