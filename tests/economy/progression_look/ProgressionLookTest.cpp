// How the progression panels look: each drawn offscreen as the hub opens it, every element
// inside its frame (the PNGs are kept under QUARN_LOBBY_SHOTS when that is set, to be looked
// at). Its own executable: a display's font library must be the process's first, since the
// engine's fallback library, made first by display-less tests, would outlive the fonts.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/chapterquest/ChapterQuestPanel.h"
#include "economy/fastplay/FastPlayPanel.h"
#include "economy/flag/UIEnhanceFlag.h"
#include "economy/idle/IdleIncomePanel.h"
#include "economy/talent/UIEnhanceTalent.h"
#include "engine/ui/RectTransform.h"
#include "tests/lobby/look/LookFixture.h"

namespace Quarn::Testing {
namespace {

// The lobby look tests' offscreen display and screenshot, on the progression save.
class ProgressionLookTest : public LookFixture {
protected:
    /// Every shown element under the panel's frame lies inside the frame (a pixel of slack).
    static void ExpectInsideFrame(Engine::SceneObject& panel, const std::string& name) {
        Engine::SceneObject* frame = nullptr;
        for (Engine::SceneObject* child : panel.Children()) {
            frame = child->Name() == "Frame" ? child : frame;
        }
        ASSERT_NE(frame, nullptr) << name;
        glm::vec2 outer[4];
        frame->GetComponent<Engine::RectTransform>()->GetRootCorners(outer);
        for (const auto* rect : frame->GetComponentsInChildren<Engine::RectTransform>(false)) {
            glm::vec2 inner[4];
            rect->GetRootCorners(inner);
            const bool inside = inner[0].x >= outer[0].x - 1 && inner[0].y >= outer[0].y - 1 &&
                                inner[2].x <= outer[2].x + 1 && inner[2].y <= outer[2].y + 1;
            EXPECT_TRUE(inside) << name << ": " << rect->GetSceneObject().Name();
        }
    }
};

TEST_F(ProgressionLookTest, EveryPanelFitsItsFrame) {
    Enter([this](Common::GameSave& save) {
        save.TalentPoint = 2;
        save.Currency_FlagLeaf.Set(500, "Test");
        save.Flags.Set("Health", 4);
        save.SetLastIdleIncome(now.AddTicks(-2 * 3600 * Framework::TimeSpan::kTicksPerSecond));
        save.StageBestScore.Set("Normal", 7);
    });
    struct Shot {
        const char* page;
        const char* button;
        const char* name;
    };
    const Shot shots[] = {{"EnhanceButton", "FlagButton", "flags"},
                          {"EnhanceButton", "TalentButton", "talents"},
                          {"BattleButton", "IdleIncomeButton", "idle-income"},
                          {"BattleButton", "FastPlayButton", "fast-play"},
                          {"BattleButton", "ChapterQuestButton", "chapter-quests"}};
    for (const Shot& shot : shots) {
        Press(shot.page);
        Press(shot.button);
        driver->RunFrames(40);
        Engine::SceneObject* panels = Object("Panels");
        ASSERT_NE(panels, nullptr);
        Engine::SceneObject* open = nullptr;
        for (Engine::SceneObject* child : panels->Children()) {
            auto* panel = child->GetComponent<UI::UIPanel>();
            open = panel != nullptr && panel->IsOpen() ? child : open;
        }
        ASSERT_NE(open, nullptr) << shot.name;
        EXPECT_TRUE(std::filesystem::exists(Shoot(shot.name))) << shot.name;
        ExpectInsideFrame(*open, shot.name);
        open->GetComponent<UI::UIPanel>()->ClosePanel();
        driver->RunFrames(40);
    }
}

TEST_F(ProgressionLookTest, TheFlagAndTalentButtonsSitClearOfTheGoldPurchase) {
    Enter();
    Press("EnhanceButton");
    driver->RunFrames(5);
    EXPECT_TRUE(std::filesystem::exists(Shoot("gold-page")));
    const auto box = [this](const std::string& name) {
        glm::vec2 corners[4];
        Object(name)->GetComponent<Engine::RectTransform>()->GetRootCorners(corners);
        return std::make_pair(corners[0], corners[2]);
    };
    const auto gold = box("UpgradeButton");
    for (const char* name : {"FlagButton", "TalentButton"}) {
        const auto [low, high] = box(name);
        const bool apart = high.x <= gold.first.x || low.x >= gold.second.x ||
                           high.y <= gold.first.y || low.y >= gold.second.y;
        EXPECT_TRUE(apart) << name;
        EXPECT_TRUE(Object(name)->ActiveInHierarchy()) << name;
    }
}

}  // namespace
}  // namespace Quarn::Testing
