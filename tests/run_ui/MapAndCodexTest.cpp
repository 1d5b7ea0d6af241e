// The map of the run's area tree and the weapon codex, opened by the run panel controller.
#include <string>
#include <vector>

#include "TestScrolls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "run/world/AreaNode.h"
#include "run_ui/codex/UIWeaponDescEntry.h"
#include "run_ui/codex/UIWeaponPanel.h"
#include "run_ui/codex/WeaponScrollItem.h"
#include "run_ui/map/AreaNodeUI.h"
#include "run_ui/map/UIMapPanel.h"
#include "scrolls/ScrollContainer.h"
#include "tests/run_ui/RunUiFixture.h"

namespace Quarn::Testing {
namespace {

// Runs the map panel on a tree and a path owned by the fixture, so each test decides which nodes
// exist and which have been visited.
class MapPanelTest : public RunUiFixture {
protected:
    MapPanelTest() {
        // Layers 1 to 7 get two nodes and layer 8 gets one, named by layer and index, such as
        // "3_1". The first node of a layer is an Angel and the second is Undefined, so both the
        // icon and its absence can be tested.
        for (int layer = 1; layer <= 8; ++layer) {
            std::vector<Game::AreaNode>& nodes = tree_.emplace_back();
            for (int i = 0; i < (layer == 8 ? 1 : 2); ++i) {
                nodes.emplace_back(layer, std::to_string(layer) + "_" + std::to_string(i));
                nodes.back().EventType = i == 0 ? Game::EventType::Angel : Game::EventType::Undefined;
            }
        }
    }

    // The first opening loads the panel. If its rows are not built yet, it gets the fixture's
    // sources and is closed and opened again, because the rows are built on opening. A panel that
    // already has its rows is returned as it is.
    UI::UIMapPanel& Open() {
        Bus::Send<Bus::OpenMapPanel>();
        Settle();
        UI::UIMapPanel& panel = *manager_->m_uiMapPanel;
        if (!panel.isCreated) {
            // Rebuilt from the test's tree and path.
            panel.treeSource = [this] { return &tree_; };
            // Hands out a pointer to the member, not a copy, so a node added to path_ later is
            // seen at the next opening.
            panel.pathSource = [this] { return &path_; };
            panel.ClosePanel();
            Settle();
            Bus::Send<Bus::OpenMapPanel>();
            Settle();
        }
        return panel;
    }
    UI::AreaNodeUI& Node(UI::UIMapPanel& panel, int layer, int index) {
        // Layers count from 1 and indexes from 0: layer 3, index 1 is mapNodes[2][1]. A position
        // outside the tree throws.
        return *panel.mapNodes.at(static_cast<size_t>(layer - 1)).at(static_cast<size_t>(index));
    }

    Game::AreaTree tree_;
    std::vector<std::string> path_;
};

TEST_F(MapPanelTest, BeforeAnyNodeEveryNodeIsUnvisitedAndTheRowsStay) {
    Bus::Send<Bus::OpenMapPanel>();
    Settle();
    UI::UIMapPanel& panel = *manager_->m_uiMapPanel;
    EXPECT_EQ(TimeScale(), 0.0f);
    panel.treeSource = [this] { return &tree_; };
    panel.pathSource = [this] { return &path_; };
    // Cleared so that the next opening builds the rows from the test's tree.
    panel.isCreated = false;
    // With an empty path there is no current layer to bring into sight, so the rows must end up
    // exactly where they were.
    const glm::vec2 before = panel.layerRoot->AnchoredPosition();
    panel.ClosePanel();
    Settle();
    Bus::Send<Bus::OpenMapPanel>();
    Settle();
    ASSERT_EQ(panel.mapNodes.size(), 8u);
    EXPECT_EQ(panel.mapNodes[0].size(), 2u);
    EXPECT_EQ(Node(panel, 3, 1).NodeID(), "3_1");
    EXPECT_EQ(Node(panel, 3, 1).areaDesc->GetText(), "(3_1)\n3");
    EXPECT_TRUE(Node(panel, 3, 0).typeIcon->GetSceneObject().ActiveSelf()) << "the angel's icon";
    EXPECT_FALSE(Node(panel, 3, 1).typeIcon->GetSceneObject().ActiveSelf()) << "no icon row";
    for (const auto& layer : panel.mapNodes) {
        for (const auto& node : layer) {
            EXPECT_EQ(node->Shade(), node->unvisitedColor);
        }
    }
    EXPECT_EQ(panel.layerRoot->AnchoredPosition(), before);
}

TEST_F(MapPanelTest, ThePathTakenIsColouredAndTheCurrentLayerIsInSight) {
    // The last entry is the current node and those before it are visited. "2_0" shares a layer
    // with "2_1" but is not on the path, so it stays unvisited.
    path_ = {"1_0", "2_1", "3_1"};
    UI::UIMapPanel& panel = Open();
    EXPECT_EQ(Node(panel, 3, 1).Shade(), Node(panel, 3, 1).currentColor);
    EXPECT_EQ(Node(panel, 2, 1).Shade(), Node(panel, 2, 1).visitedColor);
    EXPECT_EQ(Node(panel, 1, 0).Shade(), Node(panel, 1, 0).visitedColor);
    EXPECT_EQ(Node(panel, 2, 0).Shade(), Node(panel, 2, 0).unvisitedColor);
    EXPECT_FLOAT_EQ(panel.layerRoot->AnchoredPosition().y, 750.0f) << "150 x (8 - 3)";

    panel.ClosePanel();
    Settle();
    // The longer path shows after closing and reopening: "3_1" turns from current to visited, and
    // the offset becomes 150 x (8 - 4) = 600.
    path_.push_back("4_0");
    Bus::Send<Bus::OpenMapPanel>();
    Settle();
    EXPECT_EQ(panel.mapNodes.size(), 8u) << "the rows are built once";
    EXPECT_EQ(Node(panel, 3, 1).Shade(), Node(panel, 3, 1).visitedColor);
    EXPECT_EQ(Node(panel, 4, 0).Shade(), Node(panel, 4, 0).currentColor);
    EXPECT_FLOAT_EQ(panel.layerRoot->AnchoredPosition().y, 600.0f);
}

TEST_F(MapPanelTest, LeavingTheRunReleasesTheMapAndTheNextOpeningLoadsANewOne) {
    UI::UIMapPanel& first = Open();
    // This reference turns false once the panel is destroyed, so it can be tested after the event,
    // when `first` must no longer be used.
    Engine::Ref<UI::UIMapPanel> old(&first);
    Bus::Send<Bus::OnLeaveInGame>();
    Settle();
    EXPECT_FALSE(manager_->m_uiMapPanel);
    EXPECT_FALSE(old);
    Bus::Send<Bus::OpenMapPanel>();
    Settle();
    EXPECT_TRUE(manager_->m_uiMapPanel);
}

class WeaponCodexTest : public RunUiFixture {
protected:
    WeaponCodexTest() {
        // The last two numbers are the level reached and the number of levels: 3 of 5 here, then 0
        // of 4 and 1 of 3. The rare scroll is there to be left out of both columns.
        catalogue_.AllEvents.push_back(*MakeWeaponScroll("Berserk", Game::ScrollType::Arrow, 3, 5));
        catalogue_.AllEvents.push_back(*MakeWeaponScroll("Shield", Game::ScrollType::Sword, 0, 4));
        catalogue_.AllEvents.push_back(*MakeWeaponScroll("Phoenix", Game::ScrollType::Rare, 1, 3));
        catalogue_.InitDict();
    }
    UI::UIWeaponPanel& Open() {
        manager_->OpenWeaponPanel();
        Settle();
        UI::UIWeaponPanel& panel = *manager_->m_uiWeaponPanel;
        // On a panel without a catalogue, Setup has to run again after the fixture's one is set,
        // so that the columns are filled from it. The panel keeps only a pointer, so the fixture
        // remains the owner.
        if (panel.catalogue == nullptr) {
            panel.catalogue = &catalogue_;
            panel.Setup();
        }
        return panel;
    }
    Game::ScrollContainer catalogue_;
};

TEST_F(WeaponCodexTest, ABowScrollShowsItsStarsAndItsLevelsColouredByTheLevelReached) {
    UI::UIWeaponPanel& panel = Open();
    EXPECT_EQ(TimeScale(), 0.0f);
    ASSERT_EQ(panel.arrowItems.size(), 1u);
    ASSERT_EQ(panel.swordItems.size(), 1u) << "the rare scroll is in neither column";
    EXPECT_EQ(panel.arrowItems[0]->StarsShown(), 3);
    EXPECT_EQ(panel.swordItems[0]->StarsShown(), 0);

    panel.arrowItems[0]->btn->Click();
    EXPECT_TRUE(panel.arrowItems[0]->outline->ActiveSelf());
    EXPECT_FALSE(panel.swordItems[0]->outline->ActiveSelf());
    ASSERT_EQ(panel.descEntryList.size(), 5u);
    // The scroll has reached level 3 of 5: levels 1 and 2 lie behind, 3 is current, 4 and 5 are
    // still ahead.
    const Engine::Color expected[] = {panel.behindLevelDescColor, panel.behindLevelDescColor,
                                      panel.curLevelDescColor, panel.beyondLevelDescColor,
                                      panel.beyondLevelDescColor};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(panel.descEntryList[i]->specifiedLevel, static_cast<int>(i) + 1);
        EXPECT_EQ(panel.descEntryList[i]->descLabel->GetColor(), expected[i]) << "level " << i + 1;
    }
    EXPECT_EQ(panel.descEntryList[0]->levelLabel->GetText(), "等級1");
    EXPECT_EQ(panel.descEntryList[1]->descLabel->GetText(), "Level 2: +20% damage below half health.");

    // The sword scroll has four levels: the fifth line hides.
    panel.swordItems[0]->btn->Click();
    // The lines are reused between scrolls, so the fifth object still exists and is only switched
    // off.
    EXPECT_FALSE(panel.descEntryList[4]->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(panel.swordItems[0]->outline->ActiveSelf());
    EXPECT_FALSE(panel.arrowItems[0]->outline->ActiveSelf());
    EXPECT_EQ(panel.descEntryList[3]->descLabel->GetText(), "Level 4: block two hits per area.");

    panel.CloseScrollDetailPanel();
    Settle();
    EXPECT_EQ(panel.scrollNameText->GetText(), "");
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(WeaponCodexTest, WrittenLineBreaksShowAsCommas) {
    // In the raw string, JSON reads the two backslashes as one, so the text holds a backslash and
    // an n, not a real line break. The stream is a temporary, closed at the end of the statement,
    // so the file is complete before the texts are loaded.
    std::ofstream(folder_ / "localization" / "en" / "zz_codex.json")
        << R"({"Default": {"Scroll_BerserkLv1_Desc": "Harder\\nfaster"}})";
    localization_ = std::make_unique<Engine::Localization>(folder_ / "localization");
    localization_->Initialize("en");
    // The assignment above destroys any earlier localization, so the service has to point to the
    // new one before a text is looked up.
    Localization::QuarnLocalization::SetService(localization_.get());
    const std::vector<std::string> texts = UI::UIWeaponPanel::GetScrollDesc(catalogue_.AllEvents[0]);
    // One text for each of the scroll's five levels, including those whose text is missing.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "Harder,faster");
    EXPECT_EQ(texts[4], "Scroll_BerserkLv5_Desc") << "a missing text shows its key";
}

}  // namespace
}  // namespace Quarn::Testing
