// A restart from the end panel, in the run scene on the shipped data: a new run's level and
// experience, the book's preset equipped once, what the restart does not redo left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/GameSave.h"
#include "run/PlayerData.h"
#include "run/exp/ExpManager.h"
#include "run_ui/UIGameOverPanel.h"
#include "scrolls/ScrollManager.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

// Plays in the real run scene and restarts by pressing the panel's own button, so the path from
// the button to the run manager is covered as well as the restart itself.
class RunRestartTest : public RunWiringFixture {
public:
    // The handlers are public because the test body belongs to a derived class, and C++ does not
    // let it form a pointer such as &RunRestartTest::OnHeard to a protected member.
    void OnHeard(Event::EventArgs&) { ++heardGameStart; }
    void OnWeaponOffer(Event::EventArgs&) { ++weaponOffers; }

protected:
    // Puts the scroll in slot 0 of preset 0 and makes that preset current. The preset is created
    // first when the save has none, since front() needs an element.
    static void EquipPreset(Common::GameSave& save, const std::string& name) {
        if (save.ScrollBook_Preset.empty()) {
            save.ScrollBook_Preset.push_back(std::make_unique<Common::IntTextMap>());
        }
        save.ScrollBook_Preset.front()->Set(0, name);
        save.ScrollBook_Preset_CurrentIdx.SetValue(0);
    }
    Game::ExpManager& Exp() { return *Game::ExpManager::Instance(); }
    /// Experience up to the next level, as the drops award it.
    void GainALevel() {
        const Game::ExpData& now = Exp().CurExpData();
        // Awards what is missing plus half a point, to land just over the limit. With a limit of
        // 10 and 4 collected it gives 6.5, which makes 10.5.
        Exp().GetExp.Invoke(static_cast<float>(now.levelExpLimit) - now.levelCurExp + 0.5f);
    }
    /// Ends the run as a loss and presses the end panel's restart button.
    void RestartFromTheEndPanel() {
        Bus::Send<Bus::GameOver>(false);
        UI::UIManager* panels = Panels();
        ASSERT_NE(panels, nullptr);
        ASSERT_TRUE(driver->RunUntil(
            [panels] {
                // The panel pointer can still be null while waiting, so it is tested before IsOpen
                // is called.
                return panels->m_uiGameOverPanel.Get() != nullptr &&
                       panels->m_uiGameOverPanel->IsOpen();
            },
            200));
        driver->RunFrames(30);
        Engine::Button* restart = nullptr;
        // The button is found by its object's name, so renaming "Restart" in the panel makes the
        // check below fail.
        for (Engine::Button* button :
             panels->m_uiGameOverPanel->GetSceneObject().GetComponentsInChildren<Engine::Button>(
                 false)) {
            if (button->GetSceneObject().Name() == "Restart") {
                restart = button;
            }
        }
        ASSERT_NE(restart, nullptr) << "the end panel has its restart button";
        restart->Click();
        // Lets frames pass after the click, so callers look at the state once the restart has had
        // time to run.
        driver->RunFrames(30);
    }

    int heardGameStart = 0;
    int weaponOffers = 0;
    Event::SubscriptionList heard;
};

// Builds up a run that differs from a new one in level, experience and owned scrolls, then checks
// that the restart removes all of it and equips the book's scroll exactly once.
TEST_F(RunRestartTest, ARestartFromTheEndPanelIsANewRunWithTheBookEquippedOnce) {
    // The preset is written into the save by a callback given to StartRun, so the run's start-up
    // already finds it there.
    StartRun(11, [](Main::MainManager& root) {
        EquipPreset(*root.GameSaveManager()->SaveData(), "AttackPowerUp");
    });
    // Subscribed once the run is up, so the start-up's own "GameStart" is not counted and the
    // expected number after the restart is 0. The cast gives the subscription the class that
    // declares the handler, as the test body is a class derived from it.
    heard.Add(Bus::Subscribe<Bus::GameStart>(static_cast<RunRestartTest*>(this),
                                             &RunRestartTest::OnHeard));
    heard.Add(Bus::Subscribe<Bus::StartSelectWeapon>(static_cast<RunRestartTest*>(this),
                                                     &RunRestartTest::OnWeaponOffer));
    Game::PlayerData& sheet = Run().m_PlayerData();
    EXPECT_FLOAT_EQ(sheet.NormalAtk_FinalAtkMultiplier.Value(), 1.05f) << "a fresh run";

    GainALevel();
    GainALevel();
    EXPECT_EQ(Exp().CurExpData().level, 3);
    EXPECT_EQ(weaponOffers, 2) << "each level-up offers its weapons";
    // The player takes the offers as their panels open.
    for (int frame = 0; frame < 300; ++frame) {
        AnswerOpenChoices();
        driver->RunFrames(1);
    }
    const Game::ScrollManager& scrolls = *Game::ScrollManager::Instance();
    // Makes sure the run really owns weapon scrolls before the restart. Without this, the later
    // check for a single scroll would prove little.
    EXPECT_GT(scrolls.GetValidScrollAmount(Game::ScrollType::Arrow) +
                  scrolls.GetValidScrollAmount(Game::ScrollType::Sword),
              0)
        << "the offers were taken";

    RestartFromTheEndPanel();
    EXPECT_FALSE(Panels()->m_uiGameOverPanel->IsOpen());
    Game::PlayerData& fresh = Run().m_PlayerData();
    EXPECT_FLOAT_EQ(fresh.NormalAtk_FinalAtkMultiplier.Value(), 1.05f)
        << "the book's preset is equipped once, not twice";
    // Checks the list as well as the multiplier: one entry, triggered once. A weapon scroll left
    // from the first run would raise the size, and a second grant of the preset would raise
    // ActiveTimes.
    ASSERT_EQ(scrolls.ValidScrollList().size(), 1u) << "only the book's scroll is owned";
    EXPECT_EQ(scrolls.ValidScrollList().front().ActiveTimes, 1);
    EXPECT_EQ(Exp().CurExpData().level, 1) << "a new run starts at level 1";
    EXPECT_FLOAT_EQ(Exp().CurTotalExp(), 0.0f);
    EXPECT_EQ(heardGameStart, 0) << "\"GameStart\" belongs to the scene's start-up only";

    // Drops the two offers counted in the first run, so the 1 expected below belongs to the new
    // run.
    weaponOffers = 0;
    GainALevel();
    EXPECT_EQ(Exp().CurExpData().level, 2);
    EXPECT_EQ(weaponOffers, 1) << "the first level-up of the new run offers weapons again";
}

}  // namespace
}  // namespace Quarn::Testing
