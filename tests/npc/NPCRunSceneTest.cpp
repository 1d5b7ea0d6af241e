// The characters' panels in the real run scene: one controller opens them, as it opens every
// run panel.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "framework/events/BusEvents.h"
#include "run/GameManager.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "tests/app/RunSceneFixture.h"

namespace Quarn::Testing {
namespace {

class NPCRunSceneTest : public RunSceneFixture {};

TEST_F(NPCRunSceneTest, AMeetingOpensOnePanelFromTheRunPanelController) {
    StartPastLogin();
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    // The game manager holds the controller under another type, so it is cast. A null pointer
    // stays null through the cast, and the next line catches it.
    UI::UIManager* manager =
        static_cast<UI::UIManager*>(Game::GameManager::Instance()->m_UIManager.Get());
    ASSERT_NE(manager, nullptr);

    Bus::Send<Bus::MeetMerchant>(2);
    // The panel takes some frames to load, so the wait allows up to 120. The first half of the
    // condition keeps IsOpen from being called on a panel that is not there yet.
    ASSERT_TRUE(driver->RunUntil(
        [manager] { return manager->m_uiMerchantPanel && manager->m_uiMerchantPanel->IsOpen(); },
        120));
    // The extra 30 frames give a second panel time to appear before the panels are counted.
    driver->RunFrames(30);
    EXPECT_EQ(manager->m_uiMerchantPanel->level, 2);
    EXPECT_EQ(UI::UIInGamePanel::OpenedPanels().size(), 1U) << "no second panel for one meeting";
    EXPECT_EQ(manager->LoadedPanelInstances().size(), 1U);
    EXPECT_EQ(World().GetTime().timeScale, 0.0f);

    manager->m_uiMerchantPanel->OnLeave();
    // Closing is given 60 frames before the pause is checked to be over.
    driver->RunFrames(60);
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    EXPECT_EQ(World().GetTime().timeScale, 1.0f);
}

}  // namespace
}  // namespace Quarn::Testing
