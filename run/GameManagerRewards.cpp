// GameManager: the end-of-run rewards, paid once per run into the save.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "run/GameManager.h"

namespace Quarn::Game {

// Picks the reward rule by mode, grants the result into the save and remembers it, so that a
// repeated call returns the same list without granting again. A daily challenge pays on victory
// only and costs a ticket, Main adds up its levels, and the other modes ask the app root. The two
// challenge methods grant by themselves and don't check for an earlier payment, so they should be
// reached through GetGameOverRewards.
GameManager::RewardList GameManager::GetGameOverRewards(bool isVictory) {
    if (m_paidRewards) {
        Engine::Log::Warning("GameManager: the run's rewards were paid already");
        return *m_paidRewards;
    }
    const std::string reason = "GameOver_" + Main::ToString(_curMode);
    const int mode = static_cast<int>(_curMode);
    RewardList rewards;
    if (mode >= static_cast<int>(Main::GameMode::Sub1) &&
        mode <= static_cast<int>(Main::GameMode::Sub4)) {
        rewards = GetSubChallengeReward(isVictory, reason);
    } else if (_curMode == Main::GameMode::Main) {
        rewards = GetMainChellengeReward(isVictory, reason);
    } else if (app_ != nullptr) {
        rewards = app_->GetGameOverRewards(_curMode, GetCurrentLevel(), Framework::Decimal(1));
        if (m_saveData != nullptr) {
            m_saveData->GetItems(rewards, reason);
        }
    }
    // An empty result counts as paid too, so a lost daily challenge isn't worked out again.
    m_paidRewards = rewards;
    return rewards;
}

GameManager::RewardList GameManager::GetSubChallengeReward(bool isVictory,
                                                           const std::string& reason) {
    if (!isVictory || app_ == nullptr || m_saveData == nullptr) {
        return {};
    }
    RewardList rewards = app_->GetDailyChallengeReward(_curMode, GetCurrentLevel());
    m_saveData->GetItems(rewards, reason);
    // The ticket is spent here, past the early return, so a defeat costs none.
    if (auto* ticket = m_saveData->Challenge_Ticket(Main::ToString(_curMode))) {
        ticket->Add(-1, reason);
    }
    return rewards;
}

GameManager::RewardList GameManager::GetMainChellengeReward(bool isVictory,
                                                            const std::string& reason) {
    // A defeat leaves out the level being played: from start level 3, ending on level 5 pays 3 to
    // 5 on victory and 3 to 4 on defeat. Losing on the start level pays nothing.
    const int last = isVictory ? GetCurrentLevel() : GetCurrentLevel() - 1;
    RewardList merged;
    for (int level = GetStartLevel(); level <= last; ++level) {
        for (const auto& item : Main::PlayState::GetMainChallengeReward(level)) {
            // Items of the same name are added together, so 10 and 15 of one item are granted as a
            // single 25.
            auto same = std::find_if(merged.begin(), merged.end(), [&](const auto& kept) {
                return kept->ItemName() == item->ItemName();
            });
            if (same == merged.end()) {
                merged.push_back(item);
            } else {
                (*same)->SetItemAmount((*same)->ItemAmount() + item->ItemAmount());
            }
        }
    }
    if (m_saveData != nullptr) {
        m_saveData->GetItems(merged, reason);
    }
    return merged;
}

}  // namespace Quarn::Game
