// The mastery page's parts: the numerals, the grid of the mastery table as the hub opens it,
// and the category item's active mastery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets/LoopGridView.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "framework/events/BusEvents.h"
#include "framework/tables/GoldUpgradeLevelConfig.h"
#include "lobby/MainPanelController.h"
#include "lobby/mastery/MasteryPage.h"
#include "tests/lobby/periphery/PeripheryFixture.h"

namespace Quarn::Testing {
namespace {

// The cases take both ends of the range and the nearest values outside it, 0 and 11. In between, 4
// and 9 need the subtractive forms IV and IX, while 8 is the longest numeral.
TEST(RankNumeral, OneToTenAreRomanAndAnythingElseIsAQuestionMark) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "I"}, {4, "IV"}, {8, "VIII"}, {9, "IX"}, {10, "X"}, {0, "?"}, {11, "?"}, {-3, "?"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Lobby::RankNumeral(value), text) << value;
    }
}

class MasteryPageTest : public PeripheryFixture {};

TEST_F(MasteryPageTest, TheHubOpensTheGridOfTheMasteryTable) {
    Enter();
    Bus::Send<Bus::OpenMasteryPanel>(std::string("Bow"));
    driver->RunFrames(30);
    Lobby::MasteryPanel* panel = Hub().m_MasteryPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen());
    Engine::LoopGridView& grid = *panel->m_loopGridView;
    EXPECT_EQ(grid.ItemCount(), Lobby::MasteryPanel::kCellCount);
    ASSERT_NE(panel->config, nullptr);
    // The table may have no row for the first cell, so a null result is an accepted outcome here
    // and selects which of the two expectations below applies.
    const Game::GoldUpgradeLevelRow* first = panel->config->GetConfig(0, 0);
    Engine::LoopListItem* cell = grid.GetShownItemByIndex(0);
    ASSERT_NE(cell, nullptr);
    if (first != nullptr) {
        // The cell's name joins its grid place with the row's key: Rank 1, Layer 2, Pos 3 would
        // give "r0c0_1-2-3". A mismatch means the cell was filled from another row.
        EXPECT_EQ(cell->GetSceneObject().Name(), "r0c0_" + std::to_string(first->Rank) + "-" +
                                                     std::to_string(first->Layer) + "-" +
                                                     std::to_string(first->Pos));
        auto* item = cell->GetSceneObject().GetComponent<Lobby::EnhanceMasteryItem>();
        ASSERT_NE(item, nullptr);
        // Enter ran without a prepare step, so this test puts no mastery progress in the save, and
        // the counter is expected to start at 1.
        EXPECT_EQ(item->m_levelTxt->GetText(), "1 / " + std::to_string(first->MaxLevel));
    } else {
        EXPECT_EQ(cell->TemplateName(), "EmptyItem");
    }
}

}  // namespace
}  // namespace Quarn::Testing
