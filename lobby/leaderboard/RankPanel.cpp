// RankPanel: the story or the tower leaderboard, fetched afresh at each opening.
#include "lobby/leaderboard/RankPanel.h"

#include <fmt/format.h>

#include <random>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "engine/ui/widgets/LoopListView.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkManager.h"
#include "framework/save/GameSave.h"
#include "lobby/leaderboard/RankItem.h"

namespace Quarn::UI {

// Asks for a leaderboard at each opening and shows it as a list plus the player's own row. The
// mode set by Setup decides which board OnOpenPanel requests, so Setup has to come before the
// opening it is meant for. The answer is converted to rows of one common interface and handed to
// ShowBoard, which stores them and then refreshes both parts. The list pulls its rows back through
// OnGetItemByIndex, which reads m_rankList, so the data must be stored before the list is told its
// count.
void RankPanel::Setup(const std::string& mode) {
    m_mode = mode == "Tower" ? RankMode::Tower : RankMode::Story;
}

void RankPanel::EnsureList() {
    // Not at creation: the template sets the list view after adding the panel.
    if (m_listReady) {
        return;
    }
    // The ready flag is set only once there is a list view, so a call made too early leaves the
    // next one free to try again.
    if (Engine::LoopListView* list = m_LoopListView.Get()) {
        m_listReady = true;
        // The list keeps this callback, so it holds a Ref and gives no row once the panel is gone.
        Engine::Ref<RankPanel> self = this;
        list->Initialize(0, [self](Engine::LoopListView& view, int index) -> Engine::LoopListItem* {
            RankPanel* live = self.Get();
            return live != nullptr ? live->OnGetItemByIndex(view, index) : nullptr;
        });
    }
}

void RankPanel::UploadStoryProgress(int chapter, int level) {
    Network::NetworkManager::Instance()->UploadStoryProgress(chapter, level, nullptr);
}

void RankPanel::UploadRandomTestStoryProgress() {
    // Being static, the generator is seeded once, at the first call; later calls carry on its
    // sequence instead of starting anew.
    static Engine::Random random{std::random_device{}()};
    const int first = random.Range(0, 32767);
    const int second = random.Range(0, 32767);
    const int nameNumber = random.Range(0, 32767);
    const int chapter = random.Range(1, 4);
    const int stage = random.Range(0, 60);
    Network::NetworkManager::Instance()->DebugUploadStoryProgress(
        fmt::format("Fake_{}_{}", first, second), fmt::format("AI_{}", nameNumber), chapter, stage,
        nullptr);
}

void RankPanel::OnOpenPanel() {
    EnsureList();
    // Both parts are hidden before the request goes out, so rows of an earlier board are not on
    // view while the new one is awaited.
    if (RankItem* own = m_selfRankItem.Get()) {
        own->GetSceneObject().SetActive(false);
    }
    if (Engine::LoopListView* list = m_LoopListView.Get()) {
        list->GetSceneObject().SetActive(false);
    }
    // The number is raised before the request is sent, so even an immediate answer finds its own
    // number current. After two openings that took 1 and 2, the answer holding 1 no longer equals
    // m_request and is ignored.
    const unsigned request = ++m_request;
    Engine::Ref<RankPanel> self = this;
    // The answer may come after the panel closed or went with its scene, or after a newer
    // request: then it is dropped.
    auto answer = [self, request](Rows rows, std::shared_ptr<const Network::IRankSelfData> own) {
        RankPanel* live = self.Get();
        if (live != nullptr && live->m_request == request) {
            live->ShowBoard(std::move(rows), std::move(own));
        }
    };
    Network::NetworkManager* network = Network::NetworkManager::Instance();
    if (m_mode == RankMode::Tower) {
        network->GetTowerLeaderboard([answer](const std::vector<Network::TowerRank>& list,
                                              const Network::TowerSelfRank& own) {
            // The entries arrive by reference, so each is copied into a shared object that the
            // panel can keep after the callback returns. Storing them as IRankData lets the code
            // from here on ignore which board it shows.
            Rows rows;
            for (const Network::TowerRank& row : list) {
                rows.push_back(std::make_shared<Network::TowerRank>(row));
            }
            answer(std::move(rows), std::make_shared<Network::TowerSelfRank>(own));
        });
    } else {
        network->GetStoryLeaderboard([answer](const std::vector<Network::StoryRank>& list,
                                              const Network::StorySelfRank& own) {
            Rows rows;
            for (const Network::StoryRank& row : list) {
                rows.push_back(std::make_shared<Network::StoryRank>(row));
            }
            answer(std::move(rows), std::make_shared<Network::StorySelfRank>(own));
        });
    }
}

void RankPanel::ShowBoard(Rows rows, std::shared_ptr<const Network::IRankSelfData> self) {
    m_rankList = std::move(rows);
    m_selfRank = std::move(self);
    InitListView();
    InitSelfItem();
}

void RankPanel::InitListView() {
    Engine::LoopListView* list = m_LoopListView.Get();
    if (list == nullptr) {
        return;
    }
    // Covers a list view that was assigned after the panel opened; it has to be initialized before
    // it gets a count.
    EnsureList();
    list->GetSceneObject().SetActive(true);
    list->SetListItemCount(static_cast<int>(m_rankList.size()), true);
    list->MovePanelToItemIndex(0);
    list->RefreshAllShownItems();
}

void RankPanel::InitSelfItem() {
    RankItem* own = m_selfRankItem.Get();
    if (own == nullptr) {
        return;
    }
    own->GetSceneObject().SetActive(true);
    std::string name;
    std::string id;
    if (const Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        name = save->PlayerName.Value().value_or("");
        id = save->UserID.Value().value_or("");
    }
    // Rank 0 and a missing own entry both show as "-", while rank 12 shows as "12". Name and id
    // come from the save rather than the answer, so an unranked player still sees them.
    const int rank = m_selfRank ? m_selfRank->GetRank() : 0;
    own->Setup(rank != 0 ? std::to_string(rank) : "-", name, id,
               m_selfRank ? m_selfRank->GetScore() : std::string());
}

Engine::LoopListItem* RankPanel::OnGetItemByIndex(Engine::LoopListView& listView, int index) {
    // The range is checked before the element is read, and a null entry gives no row either.
    if (index < 0 || index >= static_cast<int>(m_rankList.size()) || !m_rankList[index]) {
        return nullptr;
    }
    Engine::LoopListItem* row = listView.NewListViewItem(kRowTemplate);
    if (row == nullptr) {
        return nullptr;
    }
    if (auto* item = row->GetSceneObject().GetComponent<RankItem>()) {
        const Network::IRankData& data = *m_rankList[static_cast<std::size_t>(index)];
        // The rank shown is the position in the answer, so index 0 shows "1". Nothing is sorted
        // here: the order of m_rankList is the ranking.
        item->Setup(std::to_string(index + 1), data.GetName(), data.GetUserID(), data.GetScore());
    }
    return row;
}

}  // namespace Quarn::UI
