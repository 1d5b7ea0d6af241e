// RankPanel: the story or the tower leaderboard, fetched afresh at each opening.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/online/NetworkRecords.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class LoopListView;
class LoopListItem;
}  // namespace Engine

namespace Quarn::UI {

class RankItem;

/// A recycled list of the board's rows (rank, name, progress) and the player's own row. Each
/// opening asks the game server for the board of the current mode; until the answer arrives,
/// and for ever when the request fails, the list and the own row stay hidden. Only the answer
/// to the latest request is shown, so a slow story answer never fills a tower board opened
/// after it.
class RankPanel : public UIPanel {
public:
    enum class RankMode { Story = 0, Tower = 1 };
    using Rows = std::vector<std::shared_ptr<const Network::IRankData>>;

    /// The row template's name in the list view.
    static constexpr const char* kRowTemplate = "RankItem";

    Engine::Ref<Engine::LoopListView> m_LoopListView;
    Engine::Ref<RankItem> m_selfRankItem;

    /// "Story" or "Tower"; any other text gives Story.
    void Setup(const std::string& mode);
    RankMode Mode() const { return m_mode; }
    const Rows& RankList() const { return m_rankList; }

    /// What an answer does: keeps the rows and the own entry and shows them.
    void ShowBoard(Rows rows, std::shared_ptr<const Network::IRankSelfData> self);
    void InitListView();
    void InitSelfItem();
    Engine::LoopListItem* OnGetItemByIndex(Engine::LoopListView& listView, int index);

    /// Developer actions (debug controls only, never the panel's flow): the player's story
    /// progress sent as given, and a made-up rival ("Fake_a_b", "AI_c") at a random chapter
    /// 1..3 and stage 0..59, to fill a board while laying it out.
    void UploadStoryProgress(int chapter, int level);
    void UploadRandomTestStoryProgress();

protected:
    void OnOpenPanel() override;

private:
    void EnsureList();

    bool m_listReady = false;
    RankMode m_mode = RankMode::Story;
    Rows m_rankList;
    std::shared_ptr<const Network::IRankSelfData> m_selfRank;
    unsigned m_request = 0;
};

}  // namespace Quarn::UI
