// QuestPanel: the lobby's quest panel, the daily quests and the two activity tracks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/questpanel/MilestoneQuestUI.h"
#include "economy/questpanel/QuestUIEntry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"

namespace Quarn::UI {

/// Opened by the hub on "OpenQuest". Lists the daily quests (claimable first, then those under
/// way, then the claimed ones) with a claim or go button each, and above them the daily and
/// weekly tracks; everything is rebuilt on the frame after "RefreshQuestUI" and after a claim.
class QuestPanel : public UIPanel {
public:
    struct QuestEntryData {
        std::string id;
        int curGoal = 0;
        int targetGoal = 0;
        std::string rewardID;
        float rewardAmount = 0.0f;
        std::string state;
    };
    static constexpr int kDailyScale = 120;
    static constexpr int kWeeklyScale = 700;

    Engine::Ref<Engine::Text> resetLabel;
    Engine::Ref<Engine::SceneObject> entryRoot;
    /// Makes one quest row under the root (the row template).
    std::function<QuestUIEntry*(Engine::SceneObject& parent)> entryTemplate;
    Engine::Ref<MilestoneQuestUI> milestoneDaily;
    Engine::Ref<MilestoneQuestUI> milestoneWeekly;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void InitQuest();
    void InitMilestoneQuest();
    void InitNormalQuest();
    static std::vector<QuestEntryData> GetNormalQuestData();
    void UpdateMilestone();
    /// The page a quest's go button leads to.
    static void OnGoQuest(const std::string& questID);
    void OnClickNormalQuestReceive(const std::string& questID, int targetGoal);
    void RefreshQuestUI(Event::EventArgs& args);

protected:
    void OnOpenPanel() override;

private:
    static std::vector<std::string> GetMilestoneReceiveState(const std::string& milestoneID,
                                                             const std::vector<int>& goals);
    bool m_needRefresh = false;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::UI
