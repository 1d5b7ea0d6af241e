// The characters' panels through the frame loop: a meeting opens its panel with the level or
// the offer and pauses the run; a trade with nothing to offer opens nothing and takes nothing.
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "framework/vocab/ScrollType.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "tests/run_ui/RunUiFixture.h"

namespace Quarn::Testing {
namespace {

// The tests send meeting events and let frames pass with Settle until the panels have loaded. The
// time scale shows whether the run is paused: 0 while a panel is open or loading, 1 otherwise.
class NPCPanelTest : public RunUiFixture {
protected:
    NPCPanelTest() {
        for (const char* name : {"Berserk", "Shield"}) {
            auto scroll = std::make_shared<Game::ScrollData>();
            scroll->Name = name;
            scroll->Config = std::make_shared<Game::BaseLevelScroll>(name);
            // The fixture owns the scrolls here, while the offer holds plain pointers to them, so
            // the offer is valid only as long as this list keeps its entries.
            scrolls_.push_back(scroll);
            offer_.push_back(scroll.get());
        }
        Frame();
    }

    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList offer_;
};

TEST_F(NPCPanelTest, EachLevelledMeetingOpensItsPanelWithTheLevelAndLeavingResumes) {
    struct Case {
        const char* name;
        void (*send)(int);
        UI::UINPCLevelPanel* (*panel)(UI::UIManager&);
    };
    // Lambdas without captures turn into the plain function pointers of Case. The return type is
    // spelled out because each Get gives a different panel type and the pointer type requires the
    // common base.
    const Case cases[] = {
        {"angel", [](int l) { Bus::Send<Bus::MeetAngel>(l); },
         [](UI::UIManager& c) -> UI::UINPCLevelPanel* { return c.m_uiAngelPanel.Get(); }},
        {"devil", [](int l) { Bus::Send<Bus::MeetDevil>(l); },
         [](UI::UIManager& c) -> UI::UINPCLevelPanel* { return c.m_uiDevilPanel.Get(); }},
        {"merchant", [](int l) { Bus::Send<Bus::MeetMerchant>(l); },
         [](UI::UIManager& c) -> UI::UINPCLevelPanel* { return c.m_uiMerchantPanel.Get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send(3);
        EXPECT_EQ(TimeScale(), 0.0f) << "the meeting pauses before the panel has loaded";
        Settle();
        // Fetched after Settle, because the panel does not exist until it has loaded.
        UI::UINPCLevelPanel* panel = c.panel(*manager_);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsOpen());
        EXPECT_EQ(panel->level, 3);
        EXPECT_EQ(panel->levelLabel->GetText(), "Level 3");
        EXPECT_EQ(TimeScale(), 0.0f);
        panel->OnLeave();
        Settle();
        EXPECT_FALSE(panel->IsOpen());
        // Back at 1 before the next meeting is sent; a pause left over from this one would let the
        // next case pass its first check without pausing.
        EXPECT_EQ(TimeScale(), 1.0f);
    }
    // Leaving closes a panel but keeps its instance, so its title can still be read.
    EXPECT_EQ(manager_->m_uiAngelPanel->titleLabel->GetText(), "Angel");
}

TEST_F(NPCPanelTest, TheBlacksmithGrantsTheOneScrollTakenAndLeavingTakesNothing) {
    Bus::Send<Bus::MeetBlackSmith>(offer_, Bus::ScrollTypeList{Game::ScrollType::Weapon});
    Settle();
    UI::UIBlackSmithPanel* panel = manager_->m_uiBlackSmithPanel.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->currentOffer, offer_);
    // The offer has two scrolls, so slots 0 and 1 are shown and slot 2 is the first hidden one.
    EXPECT_TRUE(panel->offerSlots[1]->ActiveSelf());
    EXPECT_FALSE(panel->offerSlots[2]->ActiveSelf()) << "slots beyond the offer are hidden";
    // Two takes with no frame between them: the first one counts, so the scroll granted must be
    // offer_[1] and the second call must do nothing.
    panel->OnTake(1);
    panel->OnTake(0);
    Settle();
    ASSERT_EQ(bus_.Count("GetScroll"), 1) << "one scroll per trade";
    EXPECT_EQ(std::any_cast<Bus::ScrollList>(bus_.payloads.back()[0]), Bus::ScrollList{offer_[1]});
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);

    Bus::Send<Bus::MeetBlackSmith>(offer_, Bus::ScrollTypeList{Game::ScrollType::Weapon});
    Settle();
    ASSERT_TRUE(panel->IsOpen()) << "the same panel opens again";
    panel->OnLeave();
    Settle();
    // The count of 1 is still the one from the first trade.
    EXPECT_EQ(bus_.Count("GetScroll"), 1) << "leaving takes nothing";
}

TEST_F(NPCPanelTest, ATradeWithNothingToOfferOrABadPayloadOpensNothingAndPausesNothing) {
    Engine::LogCapture capture;
    Bus::Send<Bus::MeetBlackSmith>(Bus::ScrollList{}, Bus::ScrollTypeList{});
    // A list that holds only a null scroll counts as nothing to offer, just like the empty list
    // before it.
    Bus::Send<Bus::MeetBlackSmith>(Bus::ScrollList{nullptr}, Bus::ScrollTypeList{});
    // These payloads are dispatched by name to get past the typed Send: the first has a string
    // where the level is a number, and the second lacks the list of scroll types.
    Event::EventArgs wrong{std::string("3")};
    Bus().Dispatch("MeetAngel", wrong);
    Event::EventArgs shortPayload{offer_};
    Bus().Dispatch("MeetBlackSmith", shortPayload);
    // Checked before any frame has run, since a meeting pauses the run at once.
    EXPECT_EQ(TimeScale(), 1.0f);
    Settle();
    EXPECT_TRUE(manager_->LoadedPanelInstances().empty());
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    EXPECT_EQ(bus_.Count("GetScroll"), 0);
    EXPECT_TRUE(capture.Contains("Invalid arguments for OpenAngelPanel"));
    EXPECT_TRUE(capture.Contains("Invalid arguments for CreateBlackSmithPanel"));
}

}  // namespace
}  // namespace Quarn::Testing
