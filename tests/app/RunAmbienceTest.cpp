// The run scene's ambient loop follows the game clock: a meeting's panel that stops the run holds
// it, and closing the panel lets it play on.
#include <gtest/gtest.h>

#include "content/audio/RunAmbience.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"
#include "run/GameManager.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/enemy/ShippedRunWorld.h"

namespace Quarn::Testing {
namespace {

class RunAmbienceTest : public RunSceneFixture {};

TEST_F(RunAmbienceTest, TheLaneAmbienceHoldsWhileAMeetingsPanelStopsTheRun) {
    dataFolder = ShippedRunWorld::DataRoot();  // the shipped clips
    StartPastLogin();
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    Engine::SceneObject* object =
        World().GetSceneManager().ActiveScene().FindObject("LaneAmbience");
    ASSERT_NE(object, nullptr);
    auto* ambience = object->GetComponent<Engine::AudioSource>();
    ASSERT_NE(ambience, nullptr);
    ASSERT_NE(ambience->Clip(), nullptr) << "the shipped clip " << Content::kLaneAmbienceClip;
    EXPECT_TRUE(ambience->Loop());
    EXPECT_TRUE(ambience->IsPlaying()) << "it starts with the run";

    auto* panels = static_cast<UI::UIManager*>(Game::GameManager::Instance()->m_UIManager.Get());
    ASSERT_NE(panels, nullptr);
    Bus::Send<Bus::MeetMerchant>(1);
    ASSERT_TRUE(driver->RunUntil(
        [panels] { return panels->m_uiMerchantPanel && panels->m_uiMerchantPanel->IsOpen(); },
        120));
    driver->RunFrames(30);
    ASSERT_EQ(World().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(ambience->IsPaused());
    EXPECT_FALSE(ambience->IsPlaying());

    panels->m_uiMerchantPanel->OnClickExit();
    driver->RunFrames(60);
    ASSERT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    ASSERT_EQ(World().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(ambience->IsPaused());
    EXPECT_TRUE(ambience->IsPlaying()) << "the loop plays on after the panel";
}

}  // namespace
}  // namespace Quarn::Testing
