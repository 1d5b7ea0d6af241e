/*
 * Builds small trees of rects, runs the layout over them and compares the resulting sizes and
 * places with sums worked out by hand. A case sets fields on a group, fitter or layout element and
 * rebuilds the top rect before it reads anything back. Two cases also call SetDirty between a
 * field change and the next rebuild. The last case leaves the rebuild to Frame(), to cover layouts
 * that become dirty through a resize.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace Engine {
namespace {

using Testing::UiFixture;

class LayoutTest : public UiFixture {
protected:
    // Top-left corner of a child inside its parent, measured from the parent's top-left with
    // y down, like the layout groups place them.
    static glm::vec2 TopLeftInParent(const RectTransform& child) {
        // LocalPosition is the pivot in the parent's space and GetRect is in the child's own
        // space, both with y up, so their sum gives the corner before y is flipped. For a 300 by
        // 500 parent with a centred pivot, a corner at (-140, 220) gives (-140 + 150, 250 - 220) =
        // (10, 30). The child must have a parent rect, and its scale and rotation are left out.
        const Rect parent = child.ParentRect()->GetRect();
        const glm::vec2 topLeft =
            child.LocalPosition() + glm::vec2(child.GetRect().xMin(), child.GetRect().yMax());
        return {topLeft.x - parent.xMin(), parent.yMax() - topLeft.y};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
    RectTransform& panel = MakeRect("panel", nullptr, {0, 0}, {300, 500});
    auto& group = panel.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the results below show: x starts at 10, the width
    // is 300 - 10 - 20 = 270 and the first row starts 30 down.
    group.padding = Padding{10, 20, 30, 40};
    group.spacing = 5;
    // Rows keep their preferred heights, and the 240 units left of the 500 stay empty.
    group.childForceExpandHeight = false;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = MakeRect("row", &panel, {0, 0}, {0, 0});
        auto& e = row.GetSceneObject().AddComponent<LayoutElement>();
        e.preferredHeight = 50.0f + 10.0f * i;
        rows.push_back(&row);
    }
    // Neither this child nor the hidden one may take a slot: the preferred height of 260 counts
    // three rows and two gaps.
    RectTransform& ignored = MakeRect("ignored", &panel, {7, 7}, {1, 1});
    ignored.GetSceneObject().AddComponent<LayoutElement>().ignoreLayout = true;
    RectTransform& hidden = MakeRect("hidden", &panel, {0, 0}, {0, 0});
    hidden.GetSceneObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);

    const float tops[3] = {30, 30 + 50 + 5, 30 + 50 + 5 + 60 + 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TopLeftInParent(*rows[i]), glm::vec2(10, tops[i]));
        EXPECT_EQ(rows[i]->GetRect().size(), glm::vec2(270, 50 + 10 * i))
            << "width fills the padding box";
    }
    EXPECT_EQ(ignored.AnchoredPosition(), glm::vec2(7, 7));
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 30 + 50 + 60 + 70 + 10 + 40);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareRoomByFlexibleSize) {
    RectTransform& bar = MakeRect("bar", nullptr, {0, 0}, {400, 100});
    auto& group = bar.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    // With forced expansion off, flexibleWidth decides who gets spare room: fixed stays at 90, and
    // the 290 units left after it and the two gaps split 1 to 3.
    group.childForceExpandWidth = false;
    group.spacing = 10;
    RectTransform& fixed = MakeRect("fixed", &bar, {0, 0}, {0, 0});
    fixed.GetSceneObject().AddComponent<LayoutElement>().preferredWidth = 90;
    RectTransform& flex1 = MakeRect("flex1", &bar, {0, 0}, {0, 0});
    flex1.GetSceneObject().AddComponent<LayoutElement>().flexibleWidth = 1;
    RectTransform& flex3 = MakeRect("flex3", &bar, {0, 0}, {0, 0});
    flex3.GetSceneObject().AddComponent<LayoutElement>().flexibleWidth = 3;
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    EXPECT_EQ(fixed.GetRect().width, 90);
    EXPECT_EQ(flex1.GetRect().width, 72.5f);  // (400 - 90 - 2 * 10) / 4
    EXPECT_EQ(flex3.GetRect().width, 217.5f);
    EXPECT_EQ(TopLeftInParent(flex3).x, 90 + 10 + 72.5f + 10);
}

TEST_F(LayoutTest, GridPlacesCellsRowByRowWithAlignment) {
    RectTransform& area = MakeRect("area", nullptr, {0, 0}, {400, 400});
    auto& grid = area.GetSceneObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 20};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> cells;
    // Seven cells make rows of three, three and one. A step is cell plus spacing, 110 across and
    // 70 down, so cell 4 sits at (40 + 110, 70) = (150, 70). The short last row keeps the left
    // edge of the full ones: cell 6 is at (40, 140).
    for (int i = 0; i < 7; ++i) {
        cells.push_back(&MakeRect("cell", &area, {0, 0}, {1, 1}));
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(area);
    const float left = (400 - 320) / 2.0f;  // three cells and two gaps, centred
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TopLeftInParent(*cells[i]), glm::vec2(left + (i % 3) * 110, (i / 3) * 70));
        EXPECT_EQ(cells[i]->GetRect().size(), glm::vec2(100, 50));
    }
    EXPECT_FLOAT_EQ(grid.PreferredHeight(), 3 * 50 + 2 * 20);

    grid.startCorner = GridLayoutGroup::Corner::UpperRight;
    grid.SetDirty();
    LayoutRebuilder::ForceRebuildLayoutImmediate(area);
    // The first cell moves to the third column, two steps of 110 from the same left edge.
    EXPECT_EQ(TopLeftInParent(*cells[0]).x, left + 220) << "mirrored columns";
}

TEST_F(LayoutTest, SizeFitterFollowsTextAndPreferredHeightWraps) {
    RectTransform& label = MakeRect("label", nullptr, {0, 0}, {10, 10});
    auto& text = label.GetSceneObject().AddComponent<Text>();
    text.SetText("a short label");
    auto& fitter = label.GetSceneObject().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    const glm::vec2 oneLine = label.GetRect().size();
    EXPECT_FLOAT_EQ(oneLine.x, text.PreferredWidth());
    EXPECT_GT(oneLine.y, 20);

    // The width is now set by hand while the height still follows the text, so halving the width
    // must make the label taller.
    fitter.horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
    label.SetSizeDelta({oneLine.x / 2, oneLine.y});
    text.SetText("a short label");  // same text: no change
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_GT(label.GetRect().height, oneLine.y * 1.8f) << "half the width wraps to two lines";
}

TEST_F(LayoutTest, LayoutElementOutranksTheTextItSitsOn) {
    RectTransform& panel = MakeRect("panel", nullptr, {0, 0}, {600, 100});
    auto& group = panel.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    RectTransform& label = MakeRect("label", &panel, {0, 0}, {0, 0});
    label.GetSceneObject().AddComponent<Text>().SetText("some words here");
    auto& element = label.GetSceneObject().AddComponent<LayoutElement>();
    element.preferredWidth = 123;
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_EQ(label.GetRect().width, 123);
    // A negative value counts as not set, so the width falls back to the text's own preference.
    element.preferredWidth = -1;
    element.SetDirty();
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_FLOAT_EQ(label.GetRect().width,
                    label.GetSceneObject().GetComponent<Text>()->PreferredWidth());
}

TEST_F(LayoutTest, DirtyLayoutsRebuildBeforeTheNextFrameUses) {
    RectTransform& panel = MakeRect("panel", nullptr, {0, 0}, {300, 300});
    panel.GetSceneObject().AddComponent<VerticalLayoutGroup>().childForceExpandHeight = false;
    RectTransform& row = MakeRect("row", &panel, {0, 0}, {0, 40});
    Frame();
    EXPECT_EQ(row.GetRect().width, 300);
    // No rebuild is asked for here: resizing the panel has to mark its layout dirty, so that the
    // next frame widens the row from 300 to 500.
    panel.SetSizeDelta({500, 300});
    Frame();
    EXPECT_EQ(row.GetRect().width, 500);
}

}  // namespace
}  // namespace Engine
