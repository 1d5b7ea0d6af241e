// Tests of the grid that aligns its incomplete last line on its own.
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/widgets/QuarnGridLayoutGroup.h"

namespace Quarn::Testing {
namespace {

using Grid = Engine::GridLayoutGroup;

// One row describes a grid completely, so the same row can be laid out with both grid classes and
// the positions compared.
struct GridCase {
    int children;
    Grid::Constraint constraint;
    int constraintCount;
    Grid::StartAxis axis;
    Grid::Corner corner;
    Engine::TextAnchor alignment;
};

// Layout is a template over the grid class, which keeps the two grids under comparison identical
// in every setting except their type.
class QuarnGridLayoutGroupTest : public WidgetFixture {
protected:
    // Lays out a grid of the given kind and gives its children's positions in child order.
    template <class G>
    std::vector<glm::vec2> Layout(const GridCase& c) {
        Engine::SceneObject& root = Element("Grid", {500.0f, 500.0f});
        auto& grid = root.AddComponent<G>();
        // Width and height differ in the cell and in the spacing, and the four paddings differ
        // too, so a mix-up of axes or sides changes the positions.
        grid.cellSize = {100.0f, 80.0f};
        grid.spacing = {20.0f, 10.0f};
        grid.padding = Engine::Padding{10.0f, 30.0f, 5.0f, 15.0f};
        grid.constraint = c.constraint;
        grid.constraintCount = c.constraintCount;
        grid.startAxis = c.axis;
        grid.startCorner = c.corner;
        grid.childAlignment = c.alignment;
        std::vector<Engine::RectTransform*> cells;
        for (int i = 0; i < c.children; ++i) {
            // Cells start at 10 by 10, so the 100 by 80 checked below can only come from the
            // layout pass.
            cells.push_back(
                Element("Cell", {10.0f, 10.0f}, &root).GetComponent<Engine::RectTransform>());
        }
        // The rebuild runs at once, so the positions can be read without stepping a frame.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
            *root.GetComponent<Engine::RectTransform>());
        std::vector<glm::vec2> positions;
        for (Engine::RectTransform* cell : cells) {
            // This has to be an EXPECT: the ASSERT macros return without a value, which does not
            // compile in a function that returns a vector.
            EXPECT_EQ(cell->SizeDelta(), glm::vec2(100.0f, 80.0f));
            positions.push_back(cell->AnchoredPosition());
        }
        // Destruction takes effect when the frame ends, so the frame is stepped here to clear this
        // grid before the next Layout call builds another.
        root.Destroy();
        Frame();
        return positions;
    }
};

TEST_F(QuarnGridLayoutGroupTest, FullLinesArePlacedExactlyAsByTheStandardGrid) {
    using A = Engine::TextAnchor;
    // No row leaves a last line shorter than the lines before it. In the flexible case four cells
    // need 4 * 100 + 3 * 20 = 460 units and a fifth would need 580, so eight cells make two full
    // rows.
    const GridCase cases[] = {
        {6, Grid::Constraint::FixedColumnCount, 3, Grid::StartAxis::Horizontal,
         Grid::Corner::UpperLeft, A::UpperCenter},
        {4, Grid::Constraint::FixedColumnCount, 2, Grid::StartAxis::Horizontal,
         Grid::Corner::LowerRight, A::MiddleRight},
        {6, Grid::Constraint::FixedRowCount, 3, Grid::StartAxis::Vertical, Grid::Corner::UpperLeft,
         A::MiddleCenter},
        {8, Grid::Constraint::Flexible, 0, Grid::StartAxis::Horizontal, Grid::Corner::UpperLeft,
         A::LowerCenter},  // four fit per row in 500 wide
        {3, Grid::Constraint::FixedColumnCount, 5, Grid::StartAxis::Horizontal,
         Grid::Corner::UpperLeft, A::UpperCenter},  // a single short line is a full one
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        // The positions are compared exactly, without a tolerance, so full lines must come out bit
        // for bit as in the standard grid.
        EXPECT_EQ(Layout<UI::QuarnGridLayoutGroup>(cases[i]), Layout<Grid>(cases[i]));
    }
}

TEST_F(QuarnGridLayoutGroupTest, AnIncompleteLastLineIsAlignedOnItsOwn) {
    // 7 cells, 3 per row, centred: rows 1 and 2 as usual, the 7th centred under them.
    const GridCase rows{7,
                        Grid::Constraint::FixedColumnCount,
                        3,
                        Grid::StartAxis::Horizontal,
                        Grid::Corner::UpperLeft,
                        Engine::TextAnchor::UpperCenter};
    // A full row is 3 * 100 + 2 * 20 = 340 wide and the single cell is 100. Half of the 240 left
    // over is 120, exactly one cell plus one spacing, which puts the 7th cell under the middle
    // column.
    const std::vector<glm::vec2> ours = Layout<UI::QuarnGridLayoutGroup>(rows);
    const std::vector<glm::vec2> standard = Layout<Grid>(rows);
    // The indexing below needs all seven entries, so a wrong count ends the test here.
    ASSERT_EQ(ours.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ours[i], standard[i]) << i;
    }
    EXPECT_EQ(standard[6].x, standard[0].x) << "the standard grid starts the row at the left";
    EXPECT_FLOAT_EQ(ours[6].x, ours[1].x) << "centred under the middle column";
    EXPECT_FLOAT_EQ(ours[6].y, standard[6].y);

    // 5 cells in 2 rows filled column by column, centred: the last column holds one cell,
    // centred between the two rows.
    const GridCase columns{5,
                           Grid::Constraint::FixedRowCount,
                           2,
                           Grid::StartAxis::Vertical,
                           Grid::Corner::UpperLeft,
                           Engine::TextAnchor::MiddleCenter};
    const std::vector<glm::vec2> byColumn = Layout<UI::QuarnGridLayoutGroup>(columns);
    ASSERT_EQ(byColumn.size(), 5u);
    // Two rows take 2 * 80 + 10 = 170 and the lone cell takes 80, so it moves by 45, half the
    // distance of 90 between the rows.
    EXPECT_FLOAT_EQ(byColumn[4].y, (byColumn[0].y + byColumn[1].y) / 2.0f);
    // Only the position along the line changes. The third column stays two steps of 100 + 20 from
    // the first.
    EXPECT_FLOAT_EQ(byColumn[4].x, byColumn[0].x + 2.0f * 120.0f);

    // Left alignment: the last row starts at the left, as in the standard grid.
    GridCase left = rows;
    // With left alignment the space left over is not shared out, so even the incomplete row must
    // match the standard grid.
    left.alignment = Engine::TextAnchor::UpperLeft;
    EXPECT_EQ(Layout<UI::QuarnGridLayoutGroup>(left), Layout<Grid>(left));
}

TEST_F(QuarnGridLayoutGroupTest, AnEmptyGridAndZeroSizedCellsAreHarmless) {
    const GridCase empty{0,
                         Grid::Constraint::FixedColumnCount,
                         3,
                         Grid::StartAxis::Horizontal,
                         Grid::Corner::UpperLeft,
                         Engine::TextAnchor::UpperCenter};
    EXPECT_TRUE(Layout<UI::QuarnGridLayoutGroup>(empty).empty());

    // This grid is built by hand because Layout sets a 100 by 80 cell and checks for it.
    Engine::SceneObject& root = Element("Grid", {500.0f, 500.0f});
    auto& grid = root.AddComponent<UI::QuarnGridLayoutGroup>();
    grid.cellSize = {0.0f, 0.0f};  // room for "endless" cells per line
    grid.childAlignment = Engine::TextAnchor::UpperCenter;
    for (int i = 0; i < 3; ++i) {
        Element("Cell", {10.0f, 10.0f}, &root);
    }
    // Only the absence of an exception is checked; where zero-sized cells end up is left open.
    EXPECT_NO_THROW(Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
        *root.GetComponent<Engine::RectTransform>()));
}

}  // namespace
}  // namespace Quarn::Testing
