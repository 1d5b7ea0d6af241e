// QuestPanel: the lobby's quest panel, the daily quests and the two activity tracks.
#include "economy/questpanel/QuestPanel.h"

#include <algorithm>

#include "economy/QuestManager.h"
#include "economy/QuestName.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/widgets/CountDownText.h"

namespace Quarn::UI {

using QuarnQuest::QuestManager;
using QuarnQuest::QuestName;
using QuarnQuest::QuestStateName;

// The subscription lasts only while the panel is enabled. OnDisable must clear it, since it refers
// to this object.
void QuestPanel::OnEnable() {
    subscriptions_.Add(Bus::Subscribe<Bus::RefreshQuestUI>(*Event::Dispatcher::Instance(), this,
                                                           &QuestPanel::RefreshQuestUI));
}

void QuestPanel::OnDisable() {
    subscriptions_.Clear();
}

// Merges the refresh requests made since the last update into one rebuild. Claim handlers run
// inside a button press of a view that the rebuild destroys, so they raise the flag and leave the
// work to this point.
void QuestPanel::OnUpdate() {
    if (m_needRefresh) {
        // Cleared before the rebuild, so that a request raised during it is kept for the next
        // update.
        m_needRefresh = false;
        InitQuest();
    }
}

// Builds at once instead of raising the flag, so the panel does not open with old content.
void QuestPanel::OnOpenPanel() {
    InitQuest();
}

void QuestPanel::RefreshQuestUI(Event::EventArgs& /*args*/) {
    m_needRefresh = true;
}

void QuestPanel::InitQuest() {
    if (Engine::Text* label = resetLabel.Get()) {
        auto* countdown = label->GetSceneObject().GetComponent<CountDownText>();
        // The countdown is added to the label on the first build and reused later; adding one each
        // time would leave several writing to the same label.
        if (countdown == nullptr) {
            countdown = &label->GetSceneObject().AddComponent<CountDownText>();
        }
        countdown->Setup(Framework::TimeManager::Instance()->GetGameTomorrow(),
                         Localization::QuarnLocalization::Get("DailyQuestReset_Text"));
    }
    InitMilestoneQuest();
    InitNormalQuest();
}

// Gives one state per goal in the order of the goals, because the track matches states to its
// rewards by index.
std::vector<std::string> QuestPanel::GetMilestoneReceiveState(const std::string& milestoneID,
                                                              const std::vector<int>& goals) {
    std::vector<std::string> states;
    for (int goal : goals) {
        states.push_back(QuestManager::Instance()->GetQuestState(milestoneID, goal));
    }
    return states;
}

void QuestPanel::InitMilestoneQuest() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Without a save there are no points to show. The tracks stay as they are, while InitQuest
    // still goes on to the quest rows.
    if (save == nullptr) {
        return;
    }
    struct Track {
        MilestoneQuestUI* ui;
        std::string id;
        int points;
        int scale;
    };
    // The points are copied here, so a later change in the save reaches the bars only through
    // another rebuild.
    const Track tracks[] = {{milestoneDaily.Get(), std::string(QuestName::Milestone_Daily),
                             save->QuestPoint_Daily.Value(), kDailyScale},
                            {milestoneWeekly.Get(), std::string(QuestName::Milestone_Weekly),
                             save->QuestPoint_Weekly.Value(), kWeeklyScale}};
    for (const Track& track : tracks) {
        if (track.ui == nullptr) {
            continue;
        }
        const QuarnQuest::QuestReward reward = QuestManager::Instance()->GetQuestReward(track.id);
        // Must be set before SetUp, which builds the title's key from it and passes it to the
        // reward views.
        track.ui->milestoneQuestID = track.id;
        track.ui->SetUp(track.points, track.scale, reward,
                        GetMilestoneReceiveState(track.id, reward.goalList),
                        [this] { UpdateMilestone(); });
    }
}

// Called by a track after a claim, while the pressed reward's handler is still running.
void QuestPanel::UpdateMilestone() {
    m_needRefresh = true;
}

std::vector<QuestPanel::QuestEntryData> QuestPanel::GetNormalQuestData() {
    QuestManager* quests = QuestManager::Instance();
    std::vector<QuestEntryData> list;
    for (const std::string& id : quests->GetAllQuestID()) {
        // The activity tracks share the id list with the daily quests but have their own widgets,
        // so they get no row.
        if (id.starts_with("Milestone_")) {
            continue;
        }
        QuestEntryData data;
        data.id = id;
        data.curGoal = quests->GetQuestCurrentGoal(id);
        data.targetGoal = quests->GetNormalQuestTargetGoal(id);
        data.state = quests->GetQuestState(id, data.targetGoal);
        const QuarnQuest::QuestReward reward = quests->GetQuestReward(id);
        // A row has room for one reward, so only the first is taken. If either list is empty, the
        // id stays empty and the amount 0.
        if (!reward.rewardIDList.empty() && !reward.rewardAmountList.empty()) {
            data.rewardID = reward.rewardIDList.front();
            data.rewardAmount = reward.rewardAmountList.front();
        }
        list.push_back(std::move(data));
    }
    // A lower rank stands higher in the list. A state that is neither claimable nor unfinished
    // ranks 2, together with the claimed ones.
    const auto rank = [](const std::string& state) {
        return state == QuestStateName::CanReceive    ? 0
               : state == QuestStateName::NotFinished ? 1
                                                      : 2;
    };
    // The stable sort keeps the manager's order within a rank: A claimed, B unfinished, C
    // claimable, D unfinished becomes C, B, D, A.
    std::stable_sort(list.begin(), list.end(),
                     [&](const QuestEntryData& a, const QuestEntryData& b) {
                         return rank(a.state) < rank(b.state);
                     });
    return list;
}

void QuestPanel::InitNormalQuest() {
    Engine::SceneObject* root = entryRoot.Get();
    if (root == nullptr || !entryTemplate) {
        return;
    }
    // The old rows are hidden first so they take no part in the display while their destruction is
    // pending.
    for (Engine::SceneObject* child : root->Children()) {
        child->SetActive(false);
        child->Destroy();
    }
    for (const QuestEntryData& data : GetNormalQuestData()) {
        if (QuestUIEntry* entry = entryTemplate(*root)) {
            // Both handlers capture the panel by plain pointer, so the rows must not outlive it.
            entry->Setup(
                data.id, data.curGoal, data.targetGoal, data.rewardID, data.rewardAmount,
                data.state,
                [this](const std::string& id, int goal) { OnClickNormalQuestReceive(id, goal); },
                [this](const std::string& id) {
                    // The panel makes way for the page it leads to (or just closes).
                    ClosePanel();
                    OnGoQuest(id);
                });
        }
    }
}

void QuestPanel::OnClickNormalQuestReceive(const std::string& questID, int targetGoal) {
    // The goal is the one the row was drawn with, handed back by its claim button.
    QuestManager::Instance()->TakeReward(questID, targetGoal);
    m_needRefresh = true;
}

void QuestPanel::OnGoQuest(const std::string& questID) {
    if (questID == QuestName::Scroll_Draw || questID == QuestName::AD_Watch) {
        Bus::Send<Bus::GoStore>();
    } else if (questID == QuestName::Pet_Draw || questID == QuestName::Pet_Upgrade) {
        Bus::Send<Bus::GoPet>();
    } else if (questID.starts_with("Challenge_") && questID.ends_with("_Attend")) {
        // Testing both ends of the id lets one branch serve the attend quest of any challenge,
        // whatever stands between them.
        Bus::Send<Bus::GoChallenge>();
    } else if (questID == QuestName::Talent_Draw) {
        // An id that matches no branch sends nothing.
        Bus::Send<Bus::GoTalent>();
    }
}

}  // namespace Quarn::UI
