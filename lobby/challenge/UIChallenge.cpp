// UIChallenge: the lobby's challenge page, the tower's card, the four daily cards and the rank.
#include "lobby/challenge/UIChallenge.h"

#include <algorithm>
#include <any>

#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkManager.h"
#include "framework/save/GameSave.h"
#include "lobby/ChallengeName.h"
#include "lobby/DailyChallengeManager.h"

namespace Quarn::Lobby {

// Keeps the challenge page's cards in line with the save through one flag. Bus events set the
// flag, and the next update or enable rebuilds the tower card and the daily cards from best levels
// and ticket counts, so several events before that cost one rebuild. The rank takes a separate
// path: enabling the page requests the leaderboard, and the reply fills the label.
void UIChallenge::OnStart() {
    OnRefreshInfo();
    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    subscriptions_.Add(Bus::Subscribe<Bus::OnGetProduct>(bus, this, &UIChallenge::OnGetProduct));
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(bus, this, &UIChallenge::SetNeedRefresh));
    subscriptions_.Add(
        Bus::Subscribe<Bus::UpdateChallengeInfo>(bus, this, &UIChallenge::SetNeedRefresh));
}

// Ends the bus subscriptions, which point at this page, so that no event calls into it after its
// destruction.
void UIChallenge::OnDestroy() {
    subscriptions_.Clear();
}

void UIChallenge::OnEnable() {
    // The reply can arrive after the page is gone, so the callback holds a reference and checks it
    // instead of capturing the bare pointer.
    Engine::Ref<UIChallenge> self(this);
    Network::NetworkManager::Instance()->GetTowerLeaderboard(
        [self](const std::vector<Network::TowerRank>& list, const Network::TowerSelfRank& rank) {
            if (UIChallenge* page = self.Get()) {
                page->InitRank(list, rank);
            }
        });
    if (needRefresh) {
        OnRefreshInfo();
    }
}

void UIChallenge::OnUpdate() {
    if (needRefresh) {
        OnRefreshInfo();
    }
}

void UIChallenge::OnRefreshInfo() {
    needRefresh = false;
    SetupPermanentChallenge(std::string(Game::ChallengeName::Main));
    for (std::size_t i = 0; i < Game::ChallengeName::Daily.size(); ++i) {
        CreateDailyChallenge(i, std::string(Game::ChallengeName::Daily[i]));
    }
}

// A best of 3 out of 10 gives 4; a best of 10 stays at 10, since there is no level after it.
int UIChallenge::NextLevel(const std::string& id) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const int best = save != nullptr ? save->StageBestScore.GetValueOrDefault(id, 0) : 0;
    return std::min(best + 1, Game::DailyChallengeManager::Instance()->GetMaxLevel(id));
}

void UIChallenge::SetupPermanentChallenge(const std::string& id) {
    if (ChallengeItem* item = permanentChallenge.Get()) {
        item->Setup(id, NextLevel(id));
    }
}

void UIChallenge::CreateDailyChallenge(std::size_t sn, const std::string& id) {
    // The index is checked before the element is read. A missing card is logged and skipped, so
    // the remaining cards are still set up.
    if (sn >= dailyChallenges.size() || dailyChallenges[sn].Get() == nullptr) {
        Engine::Log::Error("UIChallenge: no card number {} for {}", sn, id);
        return;
    }
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const Common::LoggedLong* tickets = save != nullptr ? save->Challenge_Ticket(id) : nullptr;
    dailyChallenges[sn]->SetupDaily(id, NextLevel(id), tickets != nullptr ? tickets->Value() : 0);
}

void UIChallenge::InitRank(const std::vector<Network::TowerRank>& list,
                           const Network::TowerSelfRank& self) {
    m_rankList = list;
    // A rank of 0 or less counts as no rank and leaves the label unchanged.
    if (self.rank > 0 && m_rankTxt.Get() != nullptr) {
        m_rankTxt->SetText(std::to_string(self.rank));
    }
}

void UIChallenge::SetNeedRefresh(Event::EventArgs& /*args*/) {
    needRefresh = true;
}

void UIChallenge::OnGetProduct(Event::EventArgs& args) {
    // The pointer form of any_cast yields null for a wrong type instead of throwing, so missing
    // and mistyped arguments both end in the error below.
    const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (key == nullptr) {
        Engine::Log::Error("Invalid arguments for UIChallenge.OnGetProduct");
        return;
    }
    if (*key == "card_lifetime") {
        needRefresh = true;
    }
}

}  // namespace Quarn::Lobby
