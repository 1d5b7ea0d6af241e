// UIChallenge: the lobby's challenge page, the tower's card, the four daily cards and the rank.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/online/NetworkRecords.h"
#include "lobby/challenge/ChallengeItem.h"

namespace Quarn::Lobby {

/// Keeps the cards in step with the save: they are set up at start, on the first frame after
/// "NewDay", "UpdateChallengeInfo" or a lifetime card grant, and on enable when such a refresh
/// is pending. Each enable asks the server for the tower board and shows the player's own rank
/// when one came back; a failed request leaves the label as it was.
class UIChallenge : public Engine::Component {
public:
    Engine::Ref<ChallengeItem> permanentChallenge;
    /// "Sub1".."Sub4", in that order.
    std::vector<Engine::Ref<ChallengeItem>> dailyChallenges;
    Engine::Ref<Engine::Text> m_rankTxt;

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Clears the pending refresh and sets up the five cards again.
    void OnRefreshInfo();
    void SetupPermanentChallenge(const std::string& id);
    void CreateDailyChallenge(std::size_t sn, const std::string& id);
    /// The tower board's answer.
    void InitRank(const std::vector<Network::TowerRank>& list, const Network::TowerSelfRank& self);
    void SetNeedRefresh(Event::EventArgs& args);
    /// "OnGetProduct" [key]: the lifetime card changes every ticket count.
    void OnGetProduct(Event::EventArgs& args);

    bool NeedRefresh() const { return needRefresh; }
    const std::vector<Network::TowerRank>& RankList() const { return m_rankList; }

private:
    /// min(best + 1, the challenge's level count).
    static int NextLevel(const std::string& id);

    bool needRefresh = false;
    std::vector<Network::TowerRank> m_rankList;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
