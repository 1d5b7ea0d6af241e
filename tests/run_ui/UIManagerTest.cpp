// Tests of the run panel controller: events open panels, the pause holds while any is open,
// bad payloads, failed loads and concurrent first loads.
#include <gtest/gtest.h>

#include "RunUiFixture.h"
#include "engine/core/LogCapture.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIRevivePanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "run_ui/UIYouAreDeadPanel.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::Testing {
namespace {

// Each test drives the controller through the event bus alone and then reads back three things:
// its panel references, the static list of opened panels and the world's time scale. SendEvent
// turns an event name into a typed send with a valid payload, and PanelOf maps the same name to
// the reference that event should fill. Settle has to run between a send and any check on a panel,
// since loading and fading take frames. Malformed payloads skip SendEvent and go straight to the
// dispatcher by name.
class UIManagerTest : public RunUiFixture {
protected:
    UIManagerTest() {
        for (const char* name : {"Berserk", "Phoenix", "Shield"}) {
            auto scroll = std::make_shared<Game::ScrollData>();
            scroll->Name = name;
            scroll->Config = std::make_shared<Game::BaseLevelScroll>(name);
            scrolls_.push_back(scroll);
            offer_.push_back(scroll.get());
        }
    }

    // Both end events map to the one game over panel, and a name that matches no branch falls
    // through to the revive panel. The result is null until that panel has loaded, so callers
    // check it before use.
    UI::UIPanel* PanelOf(const std::string& event) {
        if (event == "YouAreDead") {
            return manager_->m_uiYouAreDeadPanel.Get();
        }
        if (event == "GameOver" || event == "Victory") {
            return manager_->m_uiGameOverPanel.Get();
        }
        if (event == "StartSelectScroll") {
            return manager_->m_uiSelectEventPanel.Get();
        }
        if (event == "StartSelectWeapon") {
            return manager_->m_uiSelectWeaponPanel.Get();
        }
        return manager_->m_uiRevivePanel.Get();
    }

    // The flag sent with GameOver and Victory is what later shows up as isVictory on their shared
    // panel. An unmatched name sends OpenRevivePanel, the same fallback as in PanelOf, so the two
    // chains must change together.
    void SendEvent(const std::string& event) {
        if (event == "YouAreDead") {
            Bus::Send<Bus::YouAreDead>();
        } else if (event == "GameOver") {
            Bus::Send<Bus::GameOver>(false);
        } else if (event == "Victory") {
            Bus::Send<Bus::Victory>(true);
        } else if (event == "StartSelectScroll") {
            Bus::Send<Bus::StartSelectScroll>(offer_, Bus::ScrollTypeList{});
        } else if (event == "StartSelectWeapon") {
            Bus::Send<Bus::StartSelectWeapon>(offer_, Bus::ScrollTypeList{}, 1, 1);
        } else {
            Bus::Send<Bus::OpenRevivePanel>();
        }
    }

    // Owns the scrolls; offer_ holds the plain pointers taken from these in the same order, so
    // offer_[2] is Shield.
    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList offer_;
};

TEST_F(UIManagerTest, EachEventOpensItsPanelAndTheGameResumesWhenItCloses) {
    for (const std::string event : {"YouAreDead", "GameOver", "Victory", "StartSelectScroll",
                                    "StartSelectWeapon", "OpenRevivePanel"}) {
        SCOPED_TRACE(event);
        SendEvent(event);
        // No frame has run since the send, so the pause must be set while the event is being
        // dispatched.
        EXPECT_EQ(TimeScale(), 0.0f) << "the request pauses before the panel has loaded";
        Settle();
        UI::UIPanel* panel = PanelOf(event);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsOpen());
        EXPECT_EQ(UI::UIInGamePanel::OpenedPanels().size(), 1u);
        EXPECT_EQ(TimeScale(), 0.0f);
        // The death panel's closing ends the run when the hero is dead; it is alive here.
        panel->ClosePanel();
        Settle();
        EXPECT_FALSE(panel->IsOpen());
        EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
        EXPECT_EQ(TimeScale(), 1.0f) << "the run's speed is back once the last panel closed";
    }
    // Closing keeps the instance loaded: six events have opened panels by now, and one shared
    // panel leaves five.
    EXPECT_EQ(manager_->LoadedPanelInstances().size(), 5u) << "GameOver and Victory share one";
}

TEST_F(UIManagerTest, TwoStackedPanelsKeepThePauseUntilBothHaveClosed) {
    SendEvent("StartSelectScroll");
    Settle();
    SendEvent("OpenRevivePanel");
    Settle();
    ASSERT_EQ(UI::UIInGamePanel::OpenedPanels().size(), 2u);
    // The opened list goes from two to one here, and time may move again only when it reaches
    // zero.
    manager_->m_uiRevivePanel->ClosePanel();
    Settle();
    EXPECT_EQ(TimeScale(), 0.0f) << "the choice is still open";
    manager_->m_uiSelectEventPanel->ClosePanel();
    Settle();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(UIManagerTest, TheSameEventTwiceReopensOneInstanceListedOnce) {
    SendEvent("StartSelectScroll");
    Settle();
    UI::UISelectEventPanel* first = manager_->m_uiSelectEventPanel.Get();
    // This offer holds one scroll instead of three, so the check on currentEvents can tell the
    // second event from the first.
    Bus::Send<Bus::StartSelectScroll>(Bus::ScrollList{offer_[2]}, Bus::ScrollTypeList{});
    Settle();
    EXPECT_EQ(manager_->m_uiSelectEventPanel.Get(), first);
    EXPECT_EQ(first->currentEvents, Bus::ScrollList{offer_[2]}) << "the second event's offer";
    EXPECT_EQ(UI::UIInGamePanel::OpenedPanels().size(), 1u);
    first->ClosePanel();
    Settle();
    EXPECT_EQ(TimeScale(), 1.0f) << "one close resumes";
}

TEST_F(UIManagerTest, ConcurrentFirstLoadsOfOnePanelMakeOnePanel) {
    // The three sends run back to back with no frame between them, so the later requests arrive
    // while the first has had no frame to finish.
    SendEvent("GameOver");
    SendEvent("GameOver");
    SendEvent("Victory");
    Settle();
    EXPECT_EQ(manager_->LoadedPanelInstances().size(), 1u);
    ASSERT_NE(manager_->m_uiGameOverPanel.Get(), nullptr);
    EXPECT_TRUE(manager_->m_uiGameOverPanel->isVictory) << "opened again by the last event";
    EXPECT_EQ(UI::UIInGamePanel::OpenedPanels().size(), 1u);
}

TEST_F(UIManagerTest, PayloadsThatDoNotFitLogAndNeitherLoadNorPause) {
    struct Case {
        const char* event;
        Event::EventArgs args;
        const char* message;
    };
    // The cases cover missing arguments and wrong types. Types must match exactly: the int 1 is no
    // bool for GameOver, and 2.5f is no int for the last weapon argument.
    const std::vector<Case> cases = {
        {"GameOver", {}, "Invalid arguments for OpenGameOverPanel"},
        {"GameOver", {1}, "Invalid arguments for OpenGameOverPanel"},
        {"Victory", {std::string("true")}, "Invalid arguments for OpenGameOverPanel"},
        {"StartSelectScroll", {offer_}, "Invalid arguments for CreateSelectEventPanel"},
        {"StartSelectScroll", {1, 2}, "Invalid arguments for CreateSelectEventPanel"},
        {"StartSelectWeapon",
         {offer_, Bus::ScrollTypeList{}},
         "Invalid arguments for CreateSelectWeaponPanel"},
        {"StartSelectWeapon",
         {offer_, Bus::ScrollTypeList{}, 1},
         "Invalid arguments for CreateSelectWeaponPanel"},
        {"StartSelectWeapon",
         {offer_, Bus::ScrollTypeList{}, 1, 2.5f},
         "Invalid arguments for CreateSelectWeaponPanel"},
    };
    // Taken by copy because the table is const while bus handlers receive the payload by non-const
    // reference.
    for (Case c : cases) {
        SCOPED_TRACE(std::string(c.event) + " with " + std::to_string(c.args.size()));
        // A new capture for each case keeps an earlier case's identical message from satisfying
        // this one.
        Engine::LogCapture log;
        Bus().Dispatch(c.event, c.args);
        Settle();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message));
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_TRUE(manager_->LoadedPanelInstances().empty());
    }
}

TEST_F(UIManagerTest, APanelThatFailsToLoadLogsAndLeavesTheGameRunning) {
    // Must be set before the first GameOver, while no instance exists that could be reused.
    manager_->m_AssetRefuiGameOverPanel = "NoSuchPanel";
    Engine::LogCapture log;
    SendEvent("GameOver");
    Settle();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NoSuchPanel"));
    EXPECT_EQ(manager_->m_uiGameOverPanel.Get(), nullptr);
    EXPECT_EQ(TimeScale(), 1.0f) << "nothing opened, so nothing would ever resume the run";

    // Behind an open panel the failure keeps that panel's pause.
    SendEvent("StartSelectScroll");
    Settle();
    // The template name is still the bad one, so this load fails too, now with one panel in the
    // opened list.
    SendEvent("GameOver");
    Settle();
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(UIManagerTest, LeavingTheRunReleasesEveryPanelAndTheNextEventLoadsAnew) {
    SendEvent("StartSelectScroll");
    SendEvent("OpenRevivePanel");
    Settle();
    // A second reference to the same panel, kept to show that the object itself is destroyed and
    // not merely dropped by the controller.
    Engine::Ref<UI::UIRevivePanel> old = manager_->m_uiRevivePanel;
    Bus::Send<Bus::OnLeaveInGame>();
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(manager_->m_uiSelectEventPanel.Get(), nullptr);
    EXPECT_EQ(manager_->m_uiRevivePanel.Get(), nullptr);
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    SendEvent("OpenRevivePanel");
    Settle();
    EXPECT_NE(manager_->m_uiRevivePanel.Get(), nullptr);
    // Two panels were loaded before leaving; a count of one shows that neither stayed in the list.
    EXPECT_EQ(manager_->LoadedPanelInstances().size(), 1u);
}

TEST_F(UIManagerTest, TheRunScenesPanelLayerLoadsItsOwnTemplates) {
    // A registry that has never seen the run panels, as in a fresh app.
    Engine::TemplateRegistry fresh{world_};
    Content::RegisterDialogTemplates(fresh);
    Content::RegisterBuyButtonTemplates(fresh);
    // The fixture's controller goes first, with a frame to complete the removal, so that only the
    // new one answers the event. manager_ must not be used after this.
    manager_->GetSceneObject().Destroy();
    Frame();
    UI::UIManager& built =
        Content::BuildRunPanels(world_.GetSceneManager().ActiveScene(), fresh, nullptr);
    Bus::Send<Bus::OpenRevivePanel>();
    Settle();
    ASSERT_NE(built.m_uiRevivePanel.Get(), nullptr);
    EXPECT_TRUE(built.m_uiRevivePanel->IsOpen());
    EXPECT_EQ(built.m_uiRevivePanel->GetSceneObject().Parent()->Name(), "Panels");
    // The registry is local to this test, so the layer built with it is taken down before it goes
    // out of scope.
    built.GetSceneObject().Destroy();
    Frame();
}

}  // namespace
}  // namespace Quarn::Testing
