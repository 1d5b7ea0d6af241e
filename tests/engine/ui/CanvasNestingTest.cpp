// Whether a canvas is a root follows the hierarchy however it changes after it was asked.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace Engine {
namespace {

class CanvasNestingTest : public Testing::UiFixture {
protected:
    // A canvas on its own object under parent (a root object when null).
    Canvas& MakeCanvas(const char* name, SceneObject* parent) {
        return world_.CreateObject(name, parent).AddComponent<Canvas>();
    }
};

TEST_F(CanvasNestingTest, ANestedCanvasMovedOutFromUnderItsParentBecomesARoot) {
    SceneObject& panel = world_.CreateObject("panel", canvasObject_);
    Canvas& inner = MakeCanvas("inner", &panel);
    ASSERT_FALSE(inner.IsRootCanvas());
    EXPECT_EQ(inner.TopCanvasAbove(), canvas_);

    // Moving an ancestor (not the canvas's own object) changes the chain too.
    panel.SetParent(nullptr, false);
    EXPECT_TRUE(inner.IsRootCanvas());
    EXPECT_EQ(inner.TopCanvasAbove(), nullptr);

    // As a root it is fitted to the screen by the next layout.
    ui_.UpdateLayout();
    EXPECT_EQ(inner.Rect()->GetRect().size(), glm::vec2(1080, 1920));

    panel.SetParent(canvasObject_, false);
    EXPECT_FALSE(inner.IsRootCanvas());
}

TEST_F(CanvasNestingTest, ACanvasAddedOrRemovedAboveAnotherChangesItsNesting) {
    SceneObject& top = world_.CreateObject("top");
    SceneObject& middle = world_.CreateObject("middle", &top);
    Canvas& lower = MakeCanvas("lower", &middle);
    ASSERT_TRUE(lower.IsRootCanvas());

    Canvas& added = middle.AddComponent<Canvas>();
    EXPECT_FALSE(lower.IsRootCanvas());
    EXPECT_EQ(lower.TopCanvasAbove(), &added);

    // The highest canvas above is the one the nested canvas takes its screen from.
    Canvas& highest = top.AddComponent<Canvas>();
    EXPECT_EQ(lower.TopCanvasAbove(), &highest);
    EXPECT_FALSE(added.IsRootCanvas());

    highest.Destroy();
    added.Destroy();
    Frame();
    EXPECT_TRUE(lower.IsRootCanvas());
    EXPECT_EQ(lower.TopCanvasAbove(), nullptr);
}

}  // namespace
}  // namespace Engine
