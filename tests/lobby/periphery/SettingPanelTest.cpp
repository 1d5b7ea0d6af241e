// The settings panel as the lobby opens it: what it shows of the stored preferences, what a
// choice changes at once, what a restart keeps, the links it opens and the debug delete.
// It also carries the device's advertising identifier under the version.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/services/Browser.h"
#include "engine/services/Clipboard.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/events/BusEvents.h"
#include "framework/online/MainConfig.h"
#include "framework/playstate/PlayState.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/MainPanelController.h"
#include "lobby/settings/SettingPanel.h"
#include "lobby/shop/UIResourcesBar.h"
#include "tests/lobby/periphery/PeripheryFixture.h"
#include "tests/support/DecoyPlayState.h"

namespace Quarn::Testing {
namespace {

// Opens the settings panel the way the lobby does and calls its click handlers directly. Open
// sends OpenSetting over the bus, runs frames and hands back the panel the hub holds; the tests
// then read the outcome from the panel's objects, the stored preferences, the audio manager, the
// world's frame rate and the save. What must count at start-up is stored before Enter. The static
// debugControls switch is shared by the whole process, so TearDown puts it back. A panel reference
// is good only for the app it came from and must not be used once that app is rebuilt.
class SettingPanelTest : public PeripheryFixture {
protected:
    // Without this, a switch set by one test would decide what the debug delete does in the next.
    void TearDown() override {
        UI::SettingPanel::debugControls = UI::SettingPanel::kDebugBuild;
        PeripheryFixture::TearDown();
    }
    UI::SettingPanel& Open() {
        Bus::Send<Bus::OpenSetting>();
        driver->RunFrames(30);
        UI::SettingPanel* panel = Hub().m_SettingPanel.Get();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // A control whose reference is null counts as off, the same as one that is hidden. Checking
    // each pair for one side on and the other off therefore also proves that the lit control
    // exists.
    static bool On(const Engine::Ref<Engine::SceneObject>& object) {
        return object.Get() != nullptr && object->ActiveSelf();
    }
    // Looked up on each call, so after a rebuild it gives the new app's store and not the old
    // one's.
    Engine::Preferences& Prefs() { return *Main::PlayState::Instance()->services.preferences; }
};

TEST_F(SettingPanelTest, NothingStoredShowsTheDefaultsAndAStoredRateOf45ShowsThe30Control) {
    // Written before Enter so that the lobby finds the value already stored when it comes up.
    SetPreferences([](Engine::Preferences& prefs) { prefs.SetInt("FPS", 45); });
    Enter([](Common::GameSave& save) { save.UserID.SetValue("ab-12-cd"); });
    UI::SettingPanel& panel = Open();
    EXPECT_TRUE(On(panel.m_vfxBtnOn) && !On(panel.m_vfxBtnOff));
    EXPECT_TRUE(On(panel.m_fpsBtn30) && !On(panel.m_fpsBtn60)) << "45 is not 60";
    EXPECT_TRUE(On(panel.m_musicBtnOn) && !On(panel.m_musicBtnOff));
    EXPECT_TRUE(On(panel.m_soundBtnOn) && !On(panel.m_soundBtnOff));
    EXPECT_TRUE(On(panel.m_vibrationBtnOn) && !On(panel.m_vibrationBtnOff));
    // With no quality stored, index 2 alone is lit.
    for (std::size_t i = 0; i < panel.m_qualityBtns.size(); ++i) {
        EXPECT_EQ(On(panel.m_qualityBtns[i]), i == 2) << i;
    }
    // The save holds "ab-12-cd"; the panel shows it without the hyphens, and the copy button below
    // hands out that same shown form.
    EXPECT_EQ(panel.m_playerID->GetText(), "ab12cd");
    EXPECT_EQ(panel.m_langBtnText->GetText(), "English");
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(On(panel.m_transfer), config->transfer_enable()) << "shown exactly when enabled";

    const auto* gaid = panel.GetSceneObject().GetComponentInChildren<Lobby::GAIDShower>();
    ASSERT_NE(gaid, nullptr);
    EXPECT_EQ(gaid->GAIDText->GetText(), "not mobile") << "the advertising identifier of a desktop";

    panel.OnClickUserID();
    EXPECT_EQ(panel.clipboard->GetText(), "ab12cd");
    EXPECT_EQ(Toasts().back(), "Player ID copied.");
}

TEST_F(SettingPanelTest, ChoicesApplyAtOnceAndHoldAcrossARestart) {
    Enter();
    UI::SettingPanel& panel = Open();
    // The argument says whether music is on, but the stored key says whether it is muted, so false
    // is kept as MusicMute 1. The VFXOn and VibrationOn keys below run the other way and keep off
    // as 0.
    panel.OnClickMusic(false);
    EXPECT_TRUE(Audio::AudioManager::Instance()->IsMusicMute()) << "muted at once";
    EXPECT_EQ(Prefs().GetInt("MusicMute"), 1);
    EXPECT_TRUE(On(panel.m_musicBtnOff));
    panel.OnClickSound(false);
    panel.OnClickFPS(30);
    EXPECT_EQ(World().TargetFrameRate(), 30);
    panel.OnClickVFX(false);
    panel.OnClickVibration(false);
    panel.OnClickQuality(0);
    driver->RunFrames(2);

    // From here on the panel reference is dead. The new app is started without opening the
    // settings again, so the frame rate and the mutes must come from start-up reading the
    // preferences.
    driver.reset();
    app.reset();
    Build();
    app->Start();
    driver->RunFrames(5);
    EXPECT_EQ(World().TargetFrameRate(), 30);
    EXPECT_TRUE(Audio::AudioManager::Instance()->IsMusicMute());
    EXPECT_TRUE(Audio::AudioManager::Instance()->IsSoundMute());
    Engine::Preferences& prefs = Prefs();
    // Each fallback differs from the value expected: a choice that was never written would read as
    // 1, 1 and 2 and fail here.
    EXPECT_EQ(prefs.GetInt("VFXOn", 1), 0);
    EXPECT_EQ(prefs.GetInt("VibrationOn", 1), 0);
    EXPECT_EQ(prefs.GetInt("QualityLevel", 2), 0);
}

TEST_F(SettingPanelTest, OnlyWebLinksOpen) {
    Enter();
    UI::SettingPanel& panel = Open();
    Engine::Browser* browser = Main::PlayState::Instance()->services.browser;
    ASSERT_NE(browser, nullptr);
    const std::string before = browser->LastOpenedUrl();
    panel.OnClickPrivacy();
    panel.OnClickTerms();
    panel.OnOpenStore();
    const std::string opened = browser->LastOpenedUrl();
    // No address is fixed here: either nothing was opened, or what was opened last is a web link.
    EXPECT_TRUE(opened.empty() || Engine::Browser::IsWebLink(opened)) << opened;
    EXPECT_FALSE(Engine::Browser::IsWebLink("javascript:alert(1)"));
    EXPECT_FALSE(Engine::Browser::IsWebLink("file:///etc/passwd"));
}

TEST_F(SettingPanelTest, TheDebugDeleteIsUnreachableWithoutDebugControls) {
    Enter();
    UI::SettingPanel& panel = Open();
    // Compared with the build flag instead of a fixed answer, so the test holds in debug and
    // release builds alike.
    EXPECT_EQ(panel.GetSceneObject().FindChild("Frame/DeleteData") != nullptr,
              UI::SettingPanel::kDebugBuild);
    // A marker: it would be gone if either of the two calls below got through. The second one
    // skips the button's handler, so the delete itself has to refuse as well.
    Prefs().SetInt("FPS", 30);
    UI::SettingPanel::debugControls = false;
    panel.OnClickDeleteData();
    panel.DeleteAllAndQuit();
    EXPECT_EQ(Prefs().GetInt("FPS"), 30) << "refused: nothing is deleted";
    EXPECT_NE(Save().UserID.Value(), std::nullopt);

    // Set by hand so that the delete that does go through is also tested in a build without debug
    // controls.
    UI::SettingPanel::debugControls = true;
    panel.DeleteAllAndQuit();
    EXPECT_FALSE(Prefs().HasKey("FPS")) << "every preference is gone";
    EXPECT_EQ(Common::GameSaveManager::CurrentSave(), nullptr);
}

// The panel's template hands it the app's localization and the app root's keeper: decoys in
// the locators (texts in another locale, a play state without a keeper) change neither the
// language it shows nor the save its debug delete clears.
TEST_F(SettingPanelTest, ItShowsTheLocaleAndClearsTheKeeperItsTemplateHandsIn) {
    Enter();
    UI::SettingPanel& panel = Open();
    std::filesystem::create_directories(root / "decoy-texts");
    WriteFile("decoy-texts/de.json", R"({"Default": {"Common_OK": "Gut"}})");
    Engine::Localization decoyTexts(root / "decoy-texts");
    decoyTexts.Initialize("de");
    Engine::Localization* appTexts = Localization::QuarnLocalization::Service();
    // The decoy is in the locator just while the event makes the panel redraw its language; a
    // panel that asked the locator would then leave "English". The app's texts go back at once, as
    // the decoy is a local that ends with the test.
    Localization::QuarnLocalization::SetService(&decoyTexts);
    Bus::Send<Bus::OnLangChanged>();
    Localization::QuarnLocalization::SetService(appTexts);
    EXPECT_EQ(panel.m_langBtnText->GetText(), "English");

    DecoyPlayState decoy(*Main::PlayState::Instance());
    UI::SettingPanel::debugControls = true;
    // A delete that looked for the keeper through the play state would find none, and the app's
    // save would still be loaded.
    panel.DeleteAllAndQuit();
    EXPECT_EQ(Common::GameSaveManager::CurrentSave(), nullptr) << "the app's save is cleared";
}

}  // namespace
}  // namespace Quarn::Testing
