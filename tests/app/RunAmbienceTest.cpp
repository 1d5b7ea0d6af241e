// The run scene's ambient loop follows the game clock (a meeting's panel that stops the run holds
// it, and closing the panel lets it play on) and the player's sound switch.
#include <gtest/gtest.h>

#include "content/audio/RunAmbience.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Preferences.h"
#include "framework/audio/AudioManager.h"
#include "framework/events/BusEvents.h"
#include "run/GameManager.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/pause/UIPauseMenuPanel.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"

namespace Quarn::Testing {
namespace {

class RunAmbienceTest : public RunSceneFixture {
protected:
    /// The run's ambient source, once a Normal run has started on the shipped data.
    Engine::AudioSource* StartRun() {
        dataFolder = ShippedRunWorld::DataRoot();  // the shipped clips
        StartPastLogin();
        PlayUntilStarted();
        Engine::SceneObject* object =
            World().GetSceneManager().ActiveScene().FindObject("LaneAmbience");
        return object != nullptr ? object->GetComponent<Engine::AudioSource>() : nullptr;
    }
};

TEST_F(RunAmbienceTest, TheLaneAmbienceHoldsWhileAMeetingsPanelStopsTheRun) {
    Engine::AudioSource* ambience = StartRun();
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

TEST_F(RunAmbienceTest, TheLaneAmbienceIsSilentWhileTheSoundsAreSwitchedOff) {
    const struct {
        const char* name;
        int stored;  // "SoundMute" as the settings left it
    } cases[] = {{"sounds on", 0}, {"sounds off", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPreferences([&c](Engine::Preferences& prefs) { prefs.SetInt("SoundMute", c.stored); });
        Engine::AudioSource* ambience = StartRun();
        ASSERT_NE(ambience, nullptr);
        driver->RunFrames(2);
        EXPECT_EQ(ambience->Mute(), c.stored == 1);
        EXPECT_TRUE(ambience->IsPlaying()) << "muted or not, the loop runs on";

        // The pause menu's switch turns every sound, the ambience with them.
        Bus::Send<Bus::PauseMenu>();  // the bar's pause button
        driver->RunFrames(30);
        auto* panels =
            static_cast<UI::UIManager*>(Game::GameManager::Instance()->m_UIManager.Get());
        ASSERT_TRUE(panels->m_uiPauseMenuPanel);
        Audio::AudioManager& audio = *Audio::AudioManager::Instance();
        const bool allMuted = audio.IsMute();  // the switch turns both by this
        panels->m_uiPauseMenuPanel->OnClickAudio();
        driver->RunFrames(1);
        ASSERT_EQ(audio.IsSoundMute(), !allMuted);
        EXPECT_EQ(ambience->Mute(), !allMuted);
        panels->m_uiPauseMenuPanel->OnClickAudio();
        driver->RunFrames(1);
        ASSERT_EQ(audio.IsSoundMute(), allMuted);
        EXPECT_EQ(ambience->Mute(), allMuted);
        EXPECT_TRUE(ambience->IsPaused()) << "held by the open menu, not stopped by the switch";
        driver.reset();
        app.reset();
    }
}

}  // namespace
}  // namespace Quarn::Testing
