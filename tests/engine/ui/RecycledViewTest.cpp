/*
 * Drives the scrolling list, the scrolling grid and the plain scroll view inside a 400x500
 * viewport, and checks which items exist at a given scroll position. Each test builds the scroll
 * view through the fixture, then either adds a list or grid to the same object or sizes the
 * content by hand. Templates are registered before Initialize, whose provider callback asks for
 * items by template name. After a scroll, UpdateView has to run before the shown items are looked
 * up, since that is where rows that left the view are handed to new indices.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/LoopGridView.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "engine/ui/widgets/LoopListView.h"
#include "engine/ui/widgets/ScrollRect.h"

namespace Engine {
namespace {

using Testing::UiFixture;

class RecycledViewTest : public UiFixture {
protected:
    // A 400x500 viewport with a content rect, on an object carrying the scroll view.
    ScrollRect& MakeScrollView() {
        // The content is stretched across the viewport's width and hangs from its top edge: with
        // the pivot at the top, a larger height grows downwards and an anchored y of 0 means
        // scrolled to the top.
        Image& view = MakeImage("scroll", nullptr, {0, 0}, {400, 500});
        view.GetSceneObject().AddComponent<RectMask>();
        auto& scroll = view.GetSceneObject().AddComponent<ScrollRect>();
        RectTransform& content = MakeRect("content", &view.Rect(), {0, 0}, {0, 0});
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        scroll.viewport = &view.Rect();
        scroll.content = &content;
        return scroll;
    }
};

// Rows repeat every 100 units (90 high plus 10 spacing). At offset 137 the view covers 137 to 637
// and touches rows 1 to 6, so six rows can be in view at once; the limit of 7 leaves one spare.
TEST_F(RecycledViewTest, OnlyRowsInViewExistAndScrolledOutRowsAreReused) {
    ScrollRect& scroll = MakeScrollView();
    auto& list = scroll.GetSceneObject().AddComponent<LoopListView>();
    list.itemSpacing = 10;
    list.AddTemplate("Row", 400, 90, [](SceneObject& row) { row.AddComponent<Text>(); });
    std::vector<int> asked;
    list.Initialize(1000, [&asked](LoopListView& view, int index) {
        asked.push_back(index);
        LoopListItem* row = view.NewListViewItem("Row");
        // The row may be a reused object still carrying another index's text, so the provider sets
        // the text on each call.
        row->GetSceneObject().GetComponent<Text>()->SetText("row " + std::to_string(index));
        return row;
    });
    EXPECT_EQ(list.ShownItemCount(), 5) << "500 / (90 + 10) rows fit";
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(scroll.ContentSize().y, 1000 * 100 - 10);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f) << "starts at the top";

    std::set<SceneObject*> objects;
    for (int frame = 0; frame < 40; ++frame) {
        scroll.ScrollBy({0, 137});
        list.UpdateView();
        for (int i = 0; i < list.ItemCount(); ++i) {
            if (LoopListItem* item = list.GetShownItemByIndex(i)) {
                objects.insert(&item->GetSceneObject());
                EXPECT_EQ(item->ItemIndex(), i);
            }
        }
    }
    EXPECT_LE(list.CreatedItemCount(), 7);
    EXPECT_EQ(static_cast<int>(objects.size()), list.CreatedItemCount())
        << "the same objects come back";
    // 40 steps of 137 scroll to 5480. Row 54 spans 5400 to 5490, so its last 10 units are still in
    // view and it is the top row.
    const int firstShown = static_cast<int>(40 * 137 / 100);
    LoopListItem* top = list.GetShownItemByIndex(firstShown);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetSceneObject().GetComponent<Text>()->GetText(),
              "row " + std::to_string(firstShown));

    // Row 999 starts at 99900, but the 99990 high content can scroll no further than 99490, so the
    // row ends up at the bottom of the view.
    list.MovePanelToItemIndex(999);
    list.UpdateView();
    EXPECT_NE(list.GetShownItemByIndex(999), nullptr);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4) << "clamped at the bottom";
    list.SetListItemCount(3);
    EXPECT_EQ(list.ShownItemCount(), 3);
    EXPECT_LE(list.CreatedItemCount(), 7);
}

TEST_F(RecycledViewTest, AProviderMayLeaveIndicesEmpty) {
    ScrollRect& scroll = MakeScrollView();
    auto& list = scroll.GetSceneObject().AddComponent<LoopListView>();
    list.AddTemplate("Row", 400, 100, {});
    // Four rows of 100 fit in the 500 high view, so all indices are asked for. Indices 1 and 3
    // return null and don't count as shown.
    list.Initialize(4, [](LoopListView& view, int index) -> LoopListItem* {
        return index % 2 == 0 ? view.NewListViewItem("Row") : nullptr;
    });
    EXPECT_EQ(list.ShownItemCount(), 2);
    EXPECT_EQ(list.NewListViewItem("NoSuchTemplate"), nullptr);
}

TEST_F(RecycledViewTest, GridCellsKnowTheirRowAndColumn) {
    ScrollRect& scroll = MakeScrollView();
    auto& grid = scroll.GetSceneObject().AddComponent<LoopGridView>();
    grid.cellSize = {120, 120};
    grid.spacing = {10, 10};
    grid.AddTemplate("Cell", 120, 120, {});
    std::vector<std::tuple<int, int, int>> asked;
    grid.Initialize(120, [&asked](LoopGridView& view, int index, int row, int column) {
        asked.emplace_back(index, row, column);
        return view.NewListViewItem("Cell");
    });
    // Three cells need 3 * 120 + 2 * 10 = 380 of the 400 width; a fourth would need 510. Index 4
    // is therefore row 4 / 3 = 1, column 4 % 3 = 1.
    EXPECT_EQ(grid.Columns(), 3);
    ASSERT_GE(asked.size(), 12u);
    EXPECT_EQ(asked[4], std::make_tuple(4, 1, 1));
    EXPECT_EQ(grid.ShownItemCount(), 12) << "four rows of three are in view";
    scroll.SetVerticalNormalizedPosition(0.0f);
    grid.UpdateView();
    EXPECT_NE(grid.GetShownItemByIndex(119), nullptr);
    EXPECT_EQ(grid.GetShownItemByIndex(0), nullptr);
    // Rows repeat every 130 units, so a 500 high view can touch five of them, which is 15 cells.
    EXPECT_LE(grid.CreatedItemCount(), 15);
}

TEST_F(RecycledViewTest, DraggingScrollsTheContentAndStopsAtTheEnds) {
    ScrollRect& scroll = MakeScrollView();
    // 1500 of content in a 500 high viewport leaves 1000 to scroll. Dragging up by 500 gives 0.5,
    // and the 2000 drag stops after the remaining 500.
    scroll.content->SetSizeDelta({0, 1500});
    Frame();
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
    Press({0, 0});
    MoveTo({0, 100});
    MoveTo({0, 500});
    Release({0, 500});
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, 1e-4);
    Press({0, 0});
    MoveTo({0, 2000});
    Release({0, 2000});
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0.0f);
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_EQ(scroll.content->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(scroll.ViewportSize(), glm::vec2(400, 500));
}

}  // namespace
}  // namespace Engine
