// How every lobby page and panel looks as a player opens it, drawn offscreen from the game's
// lobby scene: the shared layout check finds no fault on it (the
// PNGs are kept under QUARN_LOBBY_SHOTS when that is set, to be looked at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/DisplayStack.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/events/BusEvents.h"
#include "framework/panels/UIPanel.h"
#include "tests/lobby/look/LookFixture.h"
#include "tests/support/LayoutCheck.h"

namespace Quarn::Testing {
namespace {

class LobbyPanelsLookTest : public LookFixture {};

TEST_F(LobbyPanelsLookTest, EveryPageKeepsItsControlsApartAndItsTextsInside) {
    Enter([](Common::GameSave& save) { save.Currency_Gem.Set(12345, "Test"); });
    struct Shot {
        const char* button;
        const char* page;
    };
    const Shot shots[] = {{"StoreButton", "StorePage"},
                          {"SettingsButton", "SettingsPage"},
                          {"EnhanceButton", "EnhancePage"},
                          {"ChallengeButton", "ChallengePage"},
                          {"ScrollBookButton", "ScrollBookPage"}};
    for (const Shot& shot : shots) {
        Press(shot.button);
        driver->RunFrames(20);
        Engine::SceneObject* page = Object(shot.page);
        ASSERT_NE(page, nullptr) << shot.page;
        ASSERT_TRUE(page->ActiveInHierarchy()) << shot.page;
        ExpectTidy(*page, shot.page, Shoot(shot.page));
    }
}

TEST_F(LobbyPanelsLookTest, EveryPanelKeepsItsControlsApartAndItsTextsInside) {
    Enter([](Common::GameSave& save) { save.Currency_Gem.Set(12345, "Test"); });
    struct Shot {
        const char* name;
        std::function<void()> open;
    };
    const auto press = [this](const char* page, const char* button) {
        return [this, page, button] {
            Press(page);
            Press(button);
        };
    };
    const Shot shots[] = {
        {"black-market", press("StoreButton", "BlackMarketButton")},
        {"scroll-store", press("StoreButton", "ScrollStoreButton")},
        {"stamina", press("BattleButton", "AddStaminaButton")},
        {"vip-cards", press("BattleButton", "VipCardButton")},
        {"sale-pack", press("BattleButton", "PackButton")},
        {"rename", press("BattleButton", "RenameButton")},
        {"story-ranks", press("BattleButton", "StoryRankButton")},
        {"tower-ranks", press("BattleButton", "TowerRankButton")},
        {"quests", press("BattleButton", "QuestButton")},
        {"pets", press("BattleButton", "PetButton")},
        {"settings", press("SettingsButton", "SettingsPanelButton")},
        {"language", press("SettingsButton", "Language")},
        {"transfer", press("SettingsButton", "Transfer")},
        {"mastery", [] { Bus::Send<Bus::OpenMasteryPanel>(std::string("Bow")); }},
    };
    for (const Shot& shot : shots) {
        shot.open();
        driver->RunFrames(40);
        UI::UIPanel* panel = OpenPanel();
        ASSERT_NE(panel, nullptr) << shot.name;
        ExpectTidy(panel->GetSceneObject(), shot.name, Shoot(shot.name));
        panel->ClosePanel();
        driver->RunFrames(40);
        ASSERT_EQ(OpenPanel(), nullptr) << shot.name << " closes";
    }
}

TEST_F(LobbyPanelsLookTest, TheGoldPagesFastToggleShowsWhichWayItIsSet) {
    Enter();
    Press("EnhanceButton");
    driver->RunFrames(5);
    Engine::SceneObject* fast = Object("FastToggle");
    ASSERT_NE(fast, nullptr);
    auto* toggle = fast->GetComponent<Engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    struct Step {
        bool on;
        const char* shot;
    };
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(Object("FastOff")->ActiveSelf());
    EXPECT_FALSE(Object("FastOn")->ActiveSelf());
    // Each tap flips the toggle, and its marks follow.
    for (const Step step : {Step{true, "gold-fast-on"}, Step{false, "gold-fast-off"}}) {
        SCOPED_TRACE(step.shot);
        Engine::PointerEventData tap;
        toggle->OnPointerClick(tap);
        driver->RunFrames(2);
        Shoot(step.shot);
        EXPECT_EQ(toggle->IsOn(), step.on);
        EXPECT_EQ(Object("FastOn")->ActiveSelf(), step.on);
        EXPECT_EQ(Object("FastOff")->ActiveSelf(), !step.on);
    }
    for (const std::string& line : OverflowingTexts({Object("EnhancePage")})) {
        ADD_FAILURE() << line;
    }
}

}  // namespace
}  // namespace Quarn::Testing
