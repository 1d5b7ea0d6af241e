// Draws each run panel with the offscreen renderer and checks that it was written and that
// the panel covers the screen with its shade (the PNGs are kept under QUARN_RUN_UI_SHOTS when
// that is set, to be looked at).
#include <gtest/gtest.h>

#include "RunUiFixture.h"
#include "engine/render/ImageFile.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::Testing {
namespace {

// Sends the bus event that opens a panel, lets it settle, saves a picture and reads two pixels
// back from the PNG. The constructor prepares three levelled scrolls for the choice panels, and
// Shoot does the settling, saving and checking. Tests that adjust an open panel settle first,
// because the manager's panel pointer is dereferenced without a check. scrolls_ owns the scroll
// data while offer_ and the sent lists hold raw pointers into it, so a scroll has to be in
// scrolls_ for as long as a panel may show it.
class PanelScreenshotTest : public RunUiFixture {
protected:
    PanelScreenshotTest() {
        const std::pair<const char*, Game::ScrollType> kinds[] = {
            {"Berserk", Game::ScrollType::Epic},
            {"Phoenix", Game::ScrollType::Legendary},
            {"Shield", Game::ScrollType::Rare}};
        int level = 1;
        for (const auto& [name, type] : kinds) {
            auto scroll = std::make_shared<Game::ScrollData>();
            scroll->Name = name;
            auto chain = std::make_shared<Game::BaseLevelScroll>(name);
            chain->ScrollType = type;
            // Levels follow the order of the table: Berserk 1, Phoenix 2, Shield 3.
            chain->curLevel = level++;
            scroll->Config = chain;
            scrolls_.push_back(scroll);
            offer_.push_back(scroll.get());
        }
    }

    void Shoot(const std::string& name) {
        Settle();
        // The skip, like the assertions below, returns from Shoot and not from the test, so
        // callers make Shoot their last step.
        if (!backend_.IsOpen()) {
            GTEST_SKIP() << "no offscreen renderer here";
        }
        ASSERT_TRUE(Screenshot(name));
        const auto image = Engine::ImageFile::Load(folder_ / "screenshots" / (name + ".png"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 540);
        // The shade covers the corners; the body in the middle is drawn over it.
        const Engine::Color corner = image->At(4, 4);
        const Engine::Color middle = image->At(270, 480);
        // The limit applies to the sum of the three channels: a grey of 0.1 each gives 0.3 and
        // passes, 0.2 each gives 0.6 and fails.
        EXPECT_LT(corner.r + corner.g + corner.b, 0.5f);
        EXPECT_GT(middle.r + middle.g + middle.b, corner.r + corner.g + corner.b);
    }

    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList offer_;
};

TEST_F(PanelScreenshotTest, ScrollChoice) {
    // Plain scrolls show their own descriptions.
    Bus::ScrollList plain;
    // The loop appends to scrolls_, which could invalidate iterators into it, so it walks a copy.
    const std::vector<std::shared_ptr<Game::ScrollData>> chains = scrolls_;
    for (const auto& chained : chains) {
        auto scroll = std::make_shared<Game::ScrollData>(*chained);
        auto config = std::make_shared<Game::BaseGameScroll>(scroll->Name);
        config->ScrollType = chained->Config->ScrollType;
        scroll->Config = config;
        scrolls_.push_back(scroll);
        plain.push_back(scroll.get());
    }
    Bus::Send<Bus::StartSelectScroll>(plain, Bus::ScrollTypeList{});
    Settle();
    manager_->m_uiSelectEventPanel->OnSelectTalent(1);
    Shoot("select_scroll");
}

TEST_F(PanelScreenshotTest, WeaponChoice) {
    Bus::Send<Bus::StartSelectWeapon>(offer_, Bus::ScrollTypeList{Game::ScrollType::Weapon}, 1, 1);
    Shoot("select_weapon");
}

TEST_F(PanelScreenshotTest, EndOfRun) {
    // The prefab name has to be replaced before Victory is sent, since that event opens the panel.
    manager_->m_AssetRefuiGameOverPanel = "CountingGameOverPanel";
    Bus::Send<Bus::Victory>(true);
    Settle();
    UI::UIGameOverPanel& panel = *manager_->m_uiGameOverPanel;
    // Fixed values replace those of the run, while the panel's own rewards are handed back to it.
    panel.Setup("Normal", 12, 5, panel.currentRewards);
    Shoot("game_over");
}

TEST_F(PanelScreenshotTest, Death) {
    Bus::Send<Bus::YouAreDead>();
    Shoot("you_are_dead");
}

TEST_F(PanelScreenshotTest, ReviveNotice) {
    Bus::Send<Bus::OpenRevivePanel>();
    Shoot("revive");
}

}  // namespace
}  // namespace Quarn::Testing
