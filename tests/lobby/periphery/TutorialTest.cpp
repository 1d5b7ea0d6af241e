// The lobby's guided steps as the lobby scene and its start-up run them: a fresh account is
// shown the start button, its first run opens the gold upgrades and their step, the pointer's
// target is the only place a touch gets through, each step is taught once per account (also
// after a restart), and a missing target ends the step instead of blocking the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/BusEvents.h"
#include "lobby/MainPanelController.h"
#include "lobby/settings/SettingPanel.h"
#include "lobby/tutorial/TutorialManager.h"
#include "lobby/tutorial/TutorialPanel.h"
#include "lobby/unlock/UnlockPanel.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIManager.h"
#include "tests/lobby/periphery/PeripheryFixture.h"

namespace Quarn::Testing {
namespace {

class TutorialTest : public PeripheryFixture {
protected:
    void SetUp() override {
        PeripheryFixture::SetUp();
        withDisplay = true;
        listened.push_back("OpenTutorialPanel");
    }
    /// An account that has never opened a system: the fixture's usual gold upgrade undone.
    static void Fresh(Common::GameSave& save) { save.SystemLock.Clear(); }
    /// The first story run, started with PLAY, lost on its second level and left with Home, as
    /// the game-over panel does it.
    void LoseTheFirstRunOnLevelTwo() {
        Press("PlayButton");
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        EXPECT_TRUE(Tutorial::TutorialManager::Instance()->ActiveStep().empty())
            << "starting the run ended the step";
        ASSERT_TRUE(driver->RunUntil(
            [] { return Game::GameManager::IsExist() && Game::GameManager::Instance()->isInited; },
            200));
        Game::GameManager& run = *Game::GameManager::Instance();
        auto* panels = static_cast<UI::UIManager*>(run.m_UIManager.Get());
        run.m_WorldGenerator->curLevel = 2;
        Bus::Send<Bus::GameOver>(false);
        ASSERT_TRUE(driver->RunUntil(
            [panels] {
                return panels->m_uiGameOverPanel.Get() != nullptr &&
                       panels->m_uiGameOverPanel->IsOpen();
            },
            200));
        panels->m_uiGameOverPanel->OnHome();
        ASSERT_TRUE(RunUntilScene("Lobby"));
    }
    Tutorial::TutorialPanel* Panel() { return Hub().m_TutorialPanel.Get(); }
    bool PanelOpen() { return Panel() != nullptr && Panel()->IsOpen(); }
    bool Recorded(const std::string& key) {
        const auto& record = Save().TutorialRecord;
        return std::find(record.begin(), record.end(), key) != record.end();
    }
    /// Closes the system announcement on screen.
    void CloseAnnouncement() {
        ASSERT_TRUE(driver->RunUntil(
            [&] { return Hub().m_UnlockPanel.Get() != nullptr && Hub().m_UnlockPanel->IsOpen(); },
            120));
        driver->RunFrames(30);
        Hub().m_UnlockPanel->OnClickNext();
    }
    Engine::UiSystem& Ui() { return *Engine::UiSystem::For(World()); }
    /// The screen point at the middle of the object's rectangle.
    glm::vec2 Middle(Engine::SceneObject& object) {
        auto& rect = *object.GetComponent<Engine::RectTransform>();
        return *Ui().LocalToScreen(rect, rect.GetRect().center());
    }
    /// Whether the pointer is drawn on the object: the middle of its rectangle lies inside the
    /// object's.
    bool PointerOn(Engine::SceneObject& object) {
        Engine::RectTransform& pointer = *Panel()->m_pointer;
        const std::optional<glm::vec2> screen =
            Ui().LocalToScreen(pointer, pointer.GetRect().center());
        auto& rect = *object.GetComponent<Engine::RectTransform>();
        const std::optional<glm::vec2> local =
            screen ? Ui().ScreenToLocal(rect, *screen) : std::nullopt;
        return local && rect.GetRect().Contains(*local);
    }
    /// Whether the panel's blocker lets a touch at point through to what lies below; the UI
    /// system then hands it to the control there.
    bool PassesAt(glm::vec2 point) {
        return !Panel()->m_filter->IsRaycastLocationValid(point, nullptr);
    }
};

TEST_F(TutorialTest, AFreshAccountIsShownTheStartButtonThenAfterItsFirstRunTheGoldStep) {
    Enter(&TutorialTest::Fresh);
    Tutorial::TutorialManager& tutorial = *Tutorial::TutorialManager::Instance();
    // Nothing is sent by the test: the lobby's start-up asks for the step by itself.
    ASSERT_TRUE(StepUntil([&] { return PanelOpen(); }));
    EXPECT_EQ(tutorial.ActiveStep(), "StartBtn");
    EXPECT_TRUE(Recorded("StartBtn"));
    EXPECT_FALSE(Recorded("GoldUpgrade"));
    EXPECT_EQ(Count("UnlockSys"), 0) << "no system is announced before the first run";
    driver->RunFrames(30);
    Engine::SceneObject& start = *Object("PlayButton");
    ASSERT_EQ(Panel()->CurrentTarget(), start.GetComponent<Engine::Image>());
    EXPECT_TRUE(PointerOn(start)) << "the pointer is drawn on the start button";
    EXPECT_TRUE(PassesAt(Middle(start)));
    EXPECT_FALSE(PassesAt(Middle(*Object("EnhanceButton")))) << "everything else is blocked";

    // The first run ends the step; coming back with a distance of 1 opens the gold upgrades,
    // and their step follows the announcement.
    ASSERT_NO_FATAL_FAILURE(LoseTheFirstRunOnLevelTwo());
    EXPECT_EQ(Save().StageBestScore.GetValueOrDefault("Normal", 0), 1);
    ASSERT_NO_FATAL_FAILURE(CloseAnnouncement());
    EXPECT_EQ(Hub().m_UnlockPanel->CurrentKey(), Lobby::UnlockSys::GoldUpgrade);
    ASSERT_TRUE(driver->RunUntil([&] { return PanelOpen(); }, 200));
    EXPECT_EQ(tutorial.ActiveStep(), "GoldUpgrade");
    EXPECT_EQ(Panel()->CurrentTarget(), Object("EnhanceButton")->GetComponent<Engine::Image>());
    EXPECT_TRUE(PointerOn(*Object("EnhanceButton")));
    EXPECT_EQ(Count("OpenTutorialPanel"), 2);

    // Both are kept in the stored record: a restart shows neither.
    Enter();
    EXPECT_TRUE(Recorded("StartBtn"));
    EXPECT_TRUE(Recorded("GoldUpgrade"));
    driver->RunFrames(120);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Count("OpenTutorialPanel"), 2);
}

TEST_F(TutorialTest, TheFirstGoldEnhancementIsTaughtOnceWithTouchesOnlyAtThePointer) {
    Enter([](Common::GameSave& save) {
        save.SystemLock.Set("Store", 1);  // the start button was shown long ago
        save.SystemLock.Set("GoldUpgrade", 0);
        save.StageBestScore.Set("Normal", 1);  // a first run reached the distance
    });
    CloseAnnouncement();
    ASSERT_TRUE(driver->RunUntil([&] { return PanelOpen(); }, 200));
    EXPECT_TRUE(Recorded("GoldUpgrade"));
    Engine::SceneObject& enhance = *Object("EnhanceButton");
    Engine::SceneObject& battlePlay = *Object("PlayButton");
    ASSERT_EQ(Panel()->CurrentTarget(), enhance.GetComponent<Engine::Image>());
    driver->RunFrames(30);  // the panel takes input once it has faded in
    EXPECT_TRUE(PassesAt(Middle(enhance))) << "the target takes its touch";
    EXPECT_FALSE(PassesAt(Middle(battlePlay))) << "everything else is blocked";
    EXPECT_TRUE(Panel()->m_filter->GetSceneObject().GetComponent<Engine::Image>()->raycastTarget);

    Press("EnhanceButton");
    driver->RunFrames(3);
    Engine::SceneObject& upgrade = *Object("UpgradeButton");
    ASSERT_EQ(Panel()->CurrentTarget(), upgrade.GetComponent<Engine::Image>())
        << "the pointer moved on to the upgrade button";
    EXPECT_TRUE(PointerOn(upgrade));
    EXPECT_FALSE(PassesAt(Middle(enhance)));
    EXPECT_TRUE(PassesAt(Middle(upgrade)));
    Bus::Send<Bus::EnhanceGold>();  // a gold enhancement was bought
    driver->RunFrames(30);
    EXPECT_FALSE(PanelOpen());

    // Never again, also after a restart.
    Enter();
    EXPECT_TRUE(Recorded("GoldUpgrade"));
    Bus::Send<Bus::Tutorial_GoldUpgrade>();
    driver->RunFrames(30);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(TutorialTest, TheStartButtonIsTaughtOnceAndTheEnhancementAskedMeanwhileComesFirst) {
    Enter([](Common::GameSave& save) {
        save.SystemLock.Set("Store", 1);
        save.SystemLock.Set("GoldUpgrade", 0);
        save.StageBestScore.Set("Normal", 1);
    });
    Tutorial::TutorialManager& tutorial = *Tutorial::TutorialManager::Instance();
    // What the start-up sends on an account without open systems, while the gold upgrade's
    // announcement is still on screen.
    Bus::Send<Bus::Tutorial_StartBtn>();
    CloseAnnouncement();
    ASSERT_TRUE(driver->RunUntil([&] { return PanelOpen(); }, 200));
    EXPECT_EQ(tutorial.ActiveStep(), "GoldUpgrade");
    EXPECT_FALSE(Recorded("StartBtn")) << "waiting for the enhancement step";
    Press("EnhanceButton");
    driver->RunFrames(3);
    Bus::Send<Bus::EnhanceGold>();
    ASSERT_TRUE(driver->RunUntil([&] { return tutorial.ActiveStep() == "StartBtn"; }, 120));
    ASSERT_TRUE(driver->RunUntil([&] { return PanelOpen(); }, 60));
    driver->RunFrames(30);
    Engine::SceneObject& start = *Object("PlayButton");
    EXPECT_EQ(Panel()->CurrentTarget(), start.GetComponent<Engine::Image>());
    EXPECT_TRUE(PassesAt(Middle(start)));
    EXPECT_FALSE(PassesAt(Middle(*Object("EnhanceButton"))));

    // A run being started ends the step.
    Bus::Send<Bus::OnLeaveLobby>();
    driver->RunFrames(2);
    EXPECT_TRUE(tutorial.ActiveStep().empty());
    EXPECT_TRUE(Recorded("StartBtn"));

    // After a restart the same request shows nothing.
    Enter();
    Bus::Send<Bus::Tutorial_StartBtn>();
    driver->RunFrames(60);
    EXPECT_TRUE(Recorded("StartBtn"));
    EXPECT_TRUE(Tutorial::TutorialManager::Instance()->ActiveStep().empty());
    EXPECT_FALSE(PanelOpen());
}

TEST_F(TutorialTest, AMissingTargetEndsTheStepWithAConsoleErrorAndBlocksNothing) {
    Enter();
    Object("PlayButton")->Destroy();
    driver->RunFrames(1);
    Engine::LogCapture log;
    Bus::Send<Bus::Tutorial_StartBtn>();
    driver->RunFrames(40);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "❌ 找不到指定的教學目標：Start"));
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(Recorded("StartBtn")) << "recorded: not offered again";
    EXPECT_TRUE(Tutorial::TutorialManager::Instance()->ActiveStep().empty());
    EXPECT_FALSE(Panel() != nullptr && Panel()->GetSceneObject().ActiveInHierarchy())
        << "no blocker is left over the lobby";

    Bus::Send<Bus::OpenTutorialPanel>(std::string("NoSuchStep"));
    driver->RunFrames(40);
    EXPECT_FALSE(PanelOpen()) << "an unknown step opens and closes at once";

    Engine::LogCapture bad;
    Event::EventArgs args{std::string("Start")};
    Event::Dispatcher::Instance()->Dispatch("RegisterTutorialTarget", args);
    EXPECT_TRUE(bad.Contains(Engine::LogLevel::Error, "Invalid arguments for AddTutorialTarget"));
}

TEST_F(TutorialTest, TheDeveloperActionsTeachTheGoldStepAgain) {
    Enter([](Common::GameSave& save) {
        save.SystemLock.Set("Store", 1);
        save.TutorialRecord = {"StartBtn", "GoldUpgrade", "AppReview"};
    });
    Tutorial::TutorialManager& tutorial = *Tutorial::TutorialManager::Instance();
    tutorial.DebugStartTutorialGoldUpgrade();
    ASSERT_TRUE(driver->RunUntil([&] { return PanelOpen(); }, 200));
    EXPECT_EQ(tutorial.ActiveStep(), "GoldUpgrade");
    EXPECT_EQ(Save().TutorialRecord, (std::vector<std::string>{"GoldUpgrade"}))
        << "the whole record was emptied, the review's entry too";
    Press("EnhanceButton");
    driver->RunFrames(3);
    Bus::Send<Bus::EnhanceGold>();
    driver->RunFrames(30);
    ASSERT_FALSE(PanelOpen());

    // The announcement first, then the step.
    tutorial.DebugUnlockGoldUpgrade();
    ASSERT_NO_FATAL_FAILURE(CloseAnnouncement());
    EXPECT_EQ(Hub().m_UnlockPanel->CurrentKey(), Lobby::UnlockSys::GoldUpgrade);
    ASSERT_TRUE(driver->RunUntil([&] { return PanelOpen(); }, 200));
    EXPECT_EQ(tutorial.ActiveStep(), "GoldUpgrade");

    // Their buttons are debug controls of the settings panel: a release build has none.
    Bus::Send<Bus::OpenSetting>();
    driver->RunFrames(30);
    ASSERT_NE(Hub().m_SettingPanel.Get(), nullptr);
    Engine::SceneObject& settings = Hub().m_SettingPanel->GetSceneObject();
    EXPECT_EQ(settings.FindChild("Frame/TutorialAgain") != nullptr, UI::SettingPanel::kDebugBuild);
    EXPECT_EQ(settings.FindChild("Frame/UnlockAgain") != nullptr, UI::SettingPanel::kDebugBuild);
}

}  // namespace
}  // namespace Quarn::Testing
