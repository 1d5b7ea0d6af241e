// The reward panels: the scrolls won are shown and granted once their panel closes, a preview
// grants nothing, and an item already granted is only shown.
#include <string>
#include <vector>

#include "TestScrolls.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/widgets/Button.h"
#include "framework/items/UIItem.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "scrolls/ScrollEvents.h"
#include "tests/run_ui/RunUiFixture.h"

namespace Quarn::Testing {
namespace {

// Sends reward events and compares what the panels show with what the bus recorder bus_ has noted,
// which tells a display from a grant. Opening and closing take time, so Settle runs after sending
// an event and again after closing, before results are read. The time scale shows whether the game
// is held: 0 while a won scroll is on show, 1 once the panel has gone. The scroll pointers in all_
// stay valid because scrolls_ owns their data.
class RewardPanelsTest : public RunUiFixture {
protected:
    RewardPanelsTest() {
        for (const char* name : {"Shield", "Berserk", "Phoenix"}) {
            scrolls_.push_back(MakeWeaponScroll(name, Game::ScrollType::Rare));
            all_.push_back(scrolls_.back().get());
        }
    }
    UI::UIGetEventPanel& Panel() { return *manager_->m_uiGetEventPanel; }
    // Keeps the cards whose object is active, since a panel may hold more cards than the current
    // reward uses.
    std::vector<UI::SelectScrollItem*> ShownCards() {
        std::vector<UI::SelectScrollItem*> shown;
        for (UI::SelectScrollItem* card : Panel().Cards()) {
            if (card->GetSceneObject().ActiveSelf()) {
                shown.push_back(card);
            }
        }
        return shown;
    }

    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList all_;
};

TEST_F(RewardPanelsTest, AScrollWonIsGrantedOnlyWhenItsPanelClosesAndTheGameResumesThen) {
    Bus::Send<Bus::GetAndShowScroll>(Bus::ScrollList{all_[0]});
    Settle();
    ASSERT_TRUE(manager_->m_uiGetEventPanel);
    ASSERT_EQ(ShownCards().size(), 1u);
    EXPECT_FALSE(ShownCards()[0]->selectBtn->Enabled())
        << "a reward card cannot be selected";
    EXPECT_EQ(bus_.Count("GetScroll"), 0);
    EXPECT_EQ(TimeScale(), 0.0f);

    Panel().CloseSelectPanel();
    Panel().CloseSelectPanel();  // a second press while closing grants nothing more
    Settle();
    ASSERT_EQ(bus_.Count("GetScroll"), 1);
    // back() is the last recorded event, so this also requires that nothing recorded follows the
    // grant. The lists compare by pointer: the very scroll that was sent must come back.
    EXPECT_EQ(std::any_cast<Bus::ScrollList>(bus_.payloads.back()[0]), Bus::ScrollList{all_[0]});
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RewardPanelsTest, APreviewShowsItsScrollsAndGrantsNothing) {
    Bus::Send<Bus::PreviewScroll>(Bus::ScrollList{all_[0], all_[1]});
    Settle();
    EXPECT_EQ(ShownCards().size(), 2u);
    Panel().CloseSelectPanel();
    Settle();
    EXPECT_EQ(bus_.Count("GetScroll"), 0);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RewardPanelsTest, ASecondRewardShowsOnlyItsOwnCards) {
    // Three cards are shown first, so the single reward that follows would reveal two leftovers if
    // they stayed active.
    Bus::Send<Bus::GetAndShowScroll>(all_);
    Settle();
    Panel().CloseSelectPanel();
    Settle();
    Bus::Send<Bus::GetAndShowScroll>(Bus::ScrollList{all_[2]});
    Settle();
    ASSERT_EQ(ShownCards().size(), 1u);
    EXPECT_EQ(ShownCards()[0]->uiItem->ScrollShown(), all_[2]);
    Panel().CloseSelectPanel();
    Settle();
    // Count is in events, not scrolls: the first reward granted three scrolls in one GetScroll,
    // the second one scroll in another.
    ASSERT_EQ(bus_.Count("GetScroll"), 2);
    EXPECT_EQ(std::any_cast<Bus::ScrollList>(bus_.payloads.back()[0]), Bus::ScrollList{all_[2]});
}

TEST_F(RewardPanelsTest, AnItemIsShownAndClosingGrantsNothing) {
    // The total is taken before the item is sent and must be the same at the end, which also
    // relies on the recorder not noting GetInGameItem itself.
    const int before = static_cast<int>(bus_.names.size());
    Bus::Send<Bus::GetInGameItem>(Common::QuarnItem("InGameGold", 40));
    Settle();
    ASSERT_TRUE(manager_->m_uiGetItemPanel);
    UI::UIGetItemPanel& panel = *manager_->m_uiGetItemPanel;
    ASSERT_TRUE(panel.IsOpen());
    ASSERT_TRUE(panel.m_uiItem->Item());
    EXPECT_EQ(panel.m_uiItem->Item()->ItemName(), "InGameGold");
    EXPECT_EQ(panel.m_uiItem->Item()->ItemAmount(), Framework::Decimal(40));
    panel.confirmBtn->Click();
    Settle();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(static_cast<int>(bus_.names.size()), before) << "nothing is sent on closing";
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RewardPanelsTest, ABadPayloadOpensNothing) {
    // The capture has to exist before the events are dispatched, or their messages would be
    // missed.
    Engine::LogCapture capture;
    for (const char* name : {"GetInGameItem", "GetAndShowScroll", "PreviewScroll"}) {
        // A string stands where an item or a scroll list is expected. Dispatching by name lets the
        // wrong type through, which the typed Send calls used elsewhere are not meant to do.
        Event::EventArgs wrong{std::string("40")};
        Bus().Dispatch(name, wrong);
    }
    // Waiting here gives a panel that was wrongly requested time to load, so the empty list below
    // is not just an early look.
    Settle();
    EXPECT_TRUE(manager_->LoadedPanelInstances().empty());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(capture.Contains("Invalid arguments for CreateGetItemPanel"));
    EXPECT_TRUE(capture.Contains("Invalid arguments for CreateGetEventPanel"));
}

}  // namespace
}  // namespace Quarn::Testing
