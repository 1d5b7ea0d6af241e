// The leaderboards as the lobby opens them, read from the local server: rows in rank order with
// their progress, the player's own row, server names shown without their tags, and reports.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "engine/ui/widgets/LoopListView.h"
#include "framework/events/BusEvents.h"
#include "framework/online/NetworkManager.h"
#include "lobby/MainPanelController.h"
#include "lobby/leaderboard/RankItem.h"
#include "lobby/leaderboard/RankPanel.h"
#include "lobby/settings/SettingPanel.h"
#include "tests/lobby/periphery/PeripheryFixture.h"

namespace Quarn::Testing {
namespace {

class RankPanelTest : public PeripheryFixture {
protected:
    // Stores a story entry under a freely chosen id, so a test can add rivals as well as the
    // player. It returns only after the upload's callback has run, so a board opened afterwards
    // can include the entry. The flag is a local captured by reference, which is why the wait
    // belongs in this method.
    void Upload(const std::string& id, const std::string& name, int chapter, int stage) {
        bool done = false;
        Network::NetworkManager::Instance()->DebugUploadStoryProgress(id, name, chapter, stage,
                                                                      [&] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
    }
    UI::RankPanel* Panel() { return Hub().m_RankPanel.Get(); }
    /// The shown rows' (rank, name, progress) texts, in list order.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        UI::RankPanel* panel = Panel();
        Engine::LoopListView& list = *panel->m_LoopListView;
        for (int i = 0; i < list.ItemCount(); ++i) {
            // The list may hold no item for an index that is not on show. Such rows are skipped,
            // so the result can be shorter than ItemCount.
            if (Engine::LoopListItem* row = list.GetShownItemByIndex(i)) {
                auto* item = row->GetSceneObject().GetComponent<UI::RankItem>();
                rows.push_back(item->m_playerRank->GetText() + "|" + item->m_playerName->GetText() +
                               "|" + item->m_playerProgress->GetText());
            }
        }
        return rows;
    }
    // The own row's active state serves as the sign that the board's answer has arrived, since an
    // open panel alone may still be waiting. ActiveSelf ignores the parents, so IsOpen is checked
    // too. The null check comes first because the hub may not have a panel yet.
    bool Shown() {
        return Panel() != nullptr && Panel()->IsOpen() &&
               Panel()->m_selfRankItem->GetSceneObject().ActiveSelf();
    }
};

TEST_F(RankPanelTest, TheStoryBoardShowsRanksProgressAndTheOwnRow) {
    // This has to precede Enter, which hands the list to the bus recorder before it loads the
    // lobby.
    listened.push_back("OpenReportPanel");
    Enter();
    Upload("p-1", "Bo", 3, 12);
    // Stage 40 is higher than Bo's 12, yet chapter 2 must rank below chapter 3: the chapter
    // decides first. The tags in the name are there to test how it is displayed.
    Upload("p-2", "<b>Cy</b>", 2, 40);
    Bus::Send<Bus::OpenStoryRank>();
    ASSERT_TRUE(StepUntil([&] { return Shown(); }));
    driver->RunFrames(2);
    // These bytes are expected right after each opening angle bracket, so the name no longer
    // contains the plain tags that were uploaded.
    const std::string zw = "\xE2\x80\x8B";
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"1|Bo|3 - 12", "2|<" + zw + "b>Cy<" + zw + "/b>|2 - 40"}));
    UI::RankItem& own = *Panel()->m_selfRankItem;
    EXPECT_EQ(own.m_playerRank->GetText(), "-") << "no place yet";
    EXPECT_EQ(own.m_playerName->GetText(), kPlayerName);

    // The second row reports its player with both names and ids, its tags defused.
    auto* second = Panel()->m_LoopListView->GetShownItemByIndex(1);
    ASSERT_NE(second, nullptr);
    second->GetSceneObject().GetComponent<UI::RankItem>()->Report();
    ASSERT_EQ(Count("OpenReportPanel"), 1);
    // The count above guarantees that an entry exists. The cast needs the argument to be exactly a
    // std::string and throws for any other type.
    const auto& args = bus.entries.back().args;
    EXPECT_EQ(std::any_cast<std::string>(args[0]),
              "Player Ada(player-7) report player <" + zw + "b>Cy<" + zw + "/b>(p-2).");
}

TEST_F(RankPanelTest, AFinishedChapterGivesTheOwnRowAndTheTowerBoardShowsOnlyTowerRows) {
    Enter();
    Upload(kPlayerId, kPlayerName, 1, 10);  // what the end panel sends for a finished chapter
    Bus::Send<Bus::OpenStoryRank>();
    ASSERT_TRUE(StepUntil([&] { return Shown(); }));
    // The upload used the id that Enter wrote to the save, so the sole entry is recognised as the
    // player's own.
    EXPECT_EQ(Panel()->m_selfRankItem->m_playerRank->GetText(), "1");
    EXPECT_EQ(Panel()->m_selfRankItem->m_playerProgress->GetText(), "1 - 10");

    bool uploaded = false;
    Network::NetworkManager::Instance()->UploadTowerProgress(7, [&] { uploaded = true; });
    ASSERT_TRUE(StepUntil([&] { return uploaded; }));
    // The story board is still open with its own row showing, so this also checks that switching
    // boards hides the old result. The player now has an entry of each kind, 1 - 10 and 7, and
    // only the latter may appear.
    Bus::Send<Bus::OpenTowerRank>();
    // The local server may answer within the next frame, so the hidden state is read before it.
    EXPECT_FALSE(Shown()) << "hidden until the answer";
    ASSERT_TRUE(StepUntil([&] { return Shown(); }));
    driver->RunFrames(2);
    EXPECT_EQ(Panel()->Mode(), UI::RankPanel::RankMode::Tower);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|Ada|7"}));
    EXPECT_EQ(Panel()->m_selfRankItem->m_playerProgress->GetText(), "7");
}

TEST_F(RankPanelTest, AFailedRequestLeavesThePanelEmpty) {
    Enter();
    // The server must run until Enter is done, because Enter downloads the configuration from it.
    server->Stop();
    Bus::Send<Bus::OpenStoryRank>();
    // A fixed number of frames is used because the expected outcome is that nothing appears, which
    // leaves no condition to wait for.
    driver->RunFrames(30);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Panel()->m_LoopListView->GetSceneObject().ActiveSelf());
}

TEST_F(RankPanelTest, TheDeveloperActionsPutTheirEntriesOnTheStoryBoard) {
    Enter();
    Bus::Send<Bus::OpenStoryRank>();
    ASSERT_TRUE(StepUntil([&] { return Shown(); }));
    UI::RankPanel& panel = *Panel();
    // Reachable only with debug controls: a release build has no button for them.
    EXPECT_EQ(panel.GetSceneObject().FindChild("Frame/AddTestEntry") != nullptr,
              UI::SettingPanel::kDebugBuild);
    panel.UploadStoryProgress(2, 7);
    panel.UploadRandomTestStoryProgress();
    std::vector<std::string> rows;
    // Neither upload above reports its completion here, so the board is closed and reopened until
    // it lists both entries. Each round overwrites rows, and the checks below read the round that
    // succeeded.
    ASSERT_TRUE(StepUntil([&] {
        panel.ClosePanel();
        driver->RunFrames(20);
        Bus::Send<Bus::OpenStoryRank>();
        if (!StepUntil([&] { return Shown(); })) {
            return false;
        }
        driver->RunFrames(2);
        rows = Rows();
        return rows.size() == 2;
    }));
    int made = 0;
    for (const std::string& row : rows) {
        // The rank is left out of the match because the rival's random progress can place it above
        // or below 2 - 7.
        if (row.find("|Ada|2 - 7") != std::string::npos) {
            continue;
        }
        ++made;
        // Cuts the row at its bars: "1|AI_x|3 - 25" becomes "AI_x|3 - 25", then "3 - 25", and
        // finally chapter 3 and stage 25. The offset of 3 skips the " - " separator.
        const std::string name = row.substr(row.find('|') + 1);
        EXPECT_EQ(name.rfind("AI_", 0), 0u) << row;
        const std::string progress = name.substr(name.find('|') + 1);
        const int chapter = std::stoi(progress.substr(0, progress.find(" - ")));
        const int stage = std::stoi(progress.substr(progress.find(" - ") + 3));
        // The upper bounds are exclusive: chapters 1 to 3 and stages 0 to 59.
        EXPECT_TRUE(chapter >= 1 && chapter < 4) << row;
        EXPECT_TRUE(stage >= 0 && stage < 60) << row;
    }
    // With two rows in all, a count of one also proves that the player's own entry was matched
    // exactly once.
    EXPECT_EQ(made, 1) << "one made-up rival beside the player's own entry";
}

}  // namespace
}  // namespace Quarn::Testing
