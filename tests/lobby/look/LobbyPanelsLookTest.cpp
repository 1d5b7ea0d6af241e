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
#include "engine/render/ImageFile.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/BusEvents.h"
#include "framework/panels/UIPanel.h"
#include "tests/lobby/look/LookFixture.h"
#include "tests/support/LayoutCheck.h"

namespace Quarn::Testing {
namespace {

class LobbyPanelsLookTest : public LookFixture {
protected:
    /// Every fault of the layout check on the screen, its texts' contrast read from the shot.
    static void ExpectTidy(Engine::SceneObject& screen, const std::string& name,
                           const std::filesystem::path& shotPath) {
        EXPECT_FALSE(ShownControls({&screen}, {}).empty()) << name;
        const std::optional<Engine::PixelImage> shot = Engine::ImageFile::Load(shotPath);
        EXPECT_TRUE(shot.has_value()) << name << ": no screenshot";
        for (const std::string& line : LayoutFaults(*Engine::UiSystem::For(screen.GetWorld()),
                                                    {&screen}, shot ? &*shot : nullptr)) {
            ADD_FAILURE() << name << ": " << line;
        }
    }
    /// The panel the hub has open, if any.
    UI::UIPanel* OpenPanel() {
        Engine::SceneObject* panels = Object("Panels");
        UI::UIPanel* open = nullptr;
        for (Engine::SceneObject* child : panels->Children()) {
            auto* panel = child->GetComponent<UI::UIPanel>();
            open = panel != nullptr && panel->IsOpen() ? panel : open;
        }
        return open;
    }
};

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

}  // namespace
}  // namespace Quarn::Testing
