// ChallengePanel: the panel of one challenge, where the player picks a level and plays, sweeps
// or refills a ticket by advertisement.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "framework/playstate/PlayState.h"

namespace Quarn::Common {
class UIItem;
}
namespace Quarn::Game {
struct StringIntPair;
}

namespace Quarn::UI {

/// Loaded once by the lobby's hub and reused; each opening computes the level range from the
/// save (up to the level after the best one, never past the challenge's last). The tower shows
/// its level's rewards and a start button that a cleared level greys out; a daily challenge
/// shows its skills, tickets, a sweep of the best level, and an advertisement refill when the
/// tickets are gone and refills are left today. Starts and sweeps go over the bus to the
/// challenge manager, which checks the tickets again.
class ChallengePanel : public UIPanel {
public:
    // --- set by the template --------------------------------------------------------------
    Engine::Ref<Engine::Text> m_title;
    Engine::Ref<Engine::Image> m_challengeIcon;
    Engine::Ref<Engine::Text> m_difficultyText;
    Engine::Ref<Engine::SceneObject> m_rewardRoot;
    Engine::Ref<Engine::SceneObject> m_remainGroup;
    Engine::Ref<Engine::Text> m_remainTimesText;
    Engine::Ref<Engine::Image> m_ticketIcon;
    Engine::Ref<BuyButton::UIBuyButton> m_adBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_challengeBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_fastClearBtn;
    Engine::Ref<Engine::SceneObject> m_nextBtn;
    Engine::Ref<Engine::SceneObject> m_prevBtn;
    Engine::Ref<Engine::SceneObject> m_skillRoot;
    std::vector<Engine::Ref<Engine::Text>> m_skill;
    /// Sprite keys of each challenge's picture and each daily challenge's ticket.
    std::map<std::string, std::string, std::less<>> m_challengePictures;
    std::map<std::string, std::string, std::less<>> m_ticketPictures;
    /// Makes one reward view under the reward root (the item template).
    std::function<Common::UIItem*(Engine::SceneObject& parent)> m_itemFactory;
    /// The app root whose challenge table and rewards the panel shows (none: a daily challenge
    /// shows no skills and no rewards).
    Main::PlayState* app = nullptr;

    /// Picks the challenge to show at the level after its best one (the hub opens the panel
    /// right after; the opening sets the panel up).
    void SetChallenge(const std::string& challengeId);
    void SetupUI();
    void OnNextDifficulty();
    void OnPrevDifficulty();
    void onClickChallenge();
    void onClickSweep();
    /// The advertisement's reward: one ticket for one of today's refills.
    void onClickAd();
    void OnInfo();
    void OnUpdateChallengeInfo(Event::EventArgs& args);

    void OnCreate() override;
    void OnDestroy() override;

    const std::string& ChallengeId() const { return m_challengeId; }
    int CurrentDifficulty() const { return m_currentDifficulty; }
    int MaxDifficulty() const { return m_maxDifficulty; }

protected:
    void OnOpenPanel() override;

private:
    void SetupSkills();
    void SetupPictures();
    void SetupRewards(const Main::PlayState::RewardList& rewards);
    void SetupTowerButtons();
    void SetupDailyButtons();
    Main::PlayState::RewardList Rewards() const;
    /// The skills of the level shown (none for the tower or a level outside the table).
    const std::vector<Game::StringIntPair>& LevelSkills() const;

    std::string m_challengeId;
    int m_currentDifficulty = 1;
    int m_maxDifficulty = 1;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::UI
