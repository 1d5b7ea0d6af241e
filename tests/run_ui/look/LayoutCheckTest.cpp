// The layout check on small screens built for it: each new check finds its fault and leaves
// the sound form of the same screen alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LayoutCheck.h"

namespace Quarn::Testing {
namespace {

// Builds a small screen around one 600 by 600 plate and runs single checks of the layout checker
// over it. A test adds its rects under the plate, lets the UI lay them out where the check
// measures positions, and compares the lines the check returns with the faults planted. The sound
// form of an element is checked beside the faulty one, so a check that reports too much fails as
// well.
class LayoutCheckTest : public Engine::Testing::UiFixture {
protected:
    LayoutCheckTest() {
        panel_ = &MakeImage("Panel", nullptr, {0.0f, 0.0f}, {600.0f, 600.0f});
        panel_->SetColor(Engine::Color::FromBytes(40, 46, 62));
    }
    Engine::RectTransform& Panel() {
        return *panel_->GetSceneObject().GetComponent<Engine::RectTransform>();
    }
    Engine::Text& TextAt(const std::string& name, glm::vec2 centre, const std::string& text) {
        auto& label = MakeRect(name, &Panel(), centre, {300.0f, 60.0f})
                          .GetSceneObject()
                          .AddComponent<Engine::Text>();
        label.SetFontSize(30.0f);
        label.SetText(text);
        return label;
    }
    // A list of count entries of 100 units in a row of 400.
    Engine::SceneObject& Row(int count) {
        // The entries are 100 wide and the row 400, so four fill it exactly and seven need 700.
        Engine::RectTransform& row = MakeRect("Row", &Panel(), {0.0f, -200.0f}, {400.0f, 100.0f});
        auto& layout = row.GetSceneObject().AddComponent<Engine::HorizontalLayoutGroup>();
        // With control and expansion off, the entries keep their own size; a group that fitted
        // them to the row would leave nothing sticking out.
        layout.childControlWidth = false;
        layout.childControlHeight = false;
        layout.childForceExpandWidth = false;
        layout.childForceExpandHeight = false;
        for (int i = 0; i < count; ++i) {
            MakeImage("Entry" + std::to_string(i), &row, {0.0f, 0.0f}, {100.0f, 100.0f});
        }
        return row.GetSceneObject();
    }
    // The screen drawn in one colour, as a frame of the UI's screen size.
    static Engine::PixelImage Shot(Engine::Color colour) {
        Engine::PixelImage image;
        image.width = 1080;
        image.height = 1920;
        // Four bytes per pixel make 1080 * 1920 * 4 = 8,294,400. The cast comes first, so the
        // product is worked out in size_t and not in int.
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            // The cast drops the fraction, so 0.5 becomes 127. Components have to lie between 0
            // and 1 to fit the byte.
            image.rgba[i] = static_cast<std::uint8_t>(colour.r * 255.0f);
            image.rgba[i + 1] = static_cast<std::uint8_t>(colour.g * 255.0f);
            image.rgba[i + 2] = static_cast<std::uint8_t>(colour.b * 255.0f);
            image.rgba[i + 3] = 255;
        }
        return image;
    }
    std::vector<Engine::SceneObject*> Roots() { return {&panel_->GetSceneObject()}; }

    Engine::Image* panel_ = nullptr;
};

TEST_F(LayoutCheckTest, AControlReachingPastItsPlateOrTheScreenIsOutOfBounds) {
    // Spans -100 to 100 across a plate that reaches from -300 to 300, so it is well inside.
    MakeRect("Inside", &Panel(), {0.0f, 0.0f}, {200.0f, 100.0f})
        .GetSceneObject()
        .AddComponent<Engine::Button>();
    ui_.UpdateLayout();
    EXPECT_TRUE(OutOfBounds(Roots()).empty());

    // Centred at 280 with a width of 200, it ends at 380, which is 80 past the plate's edge but
    // still on the screen, whose half width is 540.
    MakeRect("PastThePlate", &Panel(), {280.0f, 0.0f}, {200.0f, 100.0f})
        .GetSceneObject()
        .AddComponent<Engine::Button>();
    // Its top edge is at 1050, while the screen's half height is 960. It has left the plate too,
    // yet two lines in all are expected, so the screen fault is reported alone.
    MakeRect("PastTheScreen", &Panel(), {0.0f, 1000.0f}, {200.0f, 100.0f})
        .GetSceneObject()
        .AddComponent<Engine::Button>();
    ui_.UpdateLayout();
    const std::vector<std::string> lines = OutOfBounds(Roots());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("PastThePlate reaches outside Canvas/Panel"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("PastTheScreen lies outside the screen"), std::string::npos)
        << lines[1];
}

TEST_F(LayoutCheckTest, ATextTooCloseToTheColourBehindItIsFaint) {
    const Engine::Color plate = panel_->GetColor();
    TextAt("Readable", {0.0f, 100.0f}, "Readable").SetColor(Engine::Color::White());
    // The tag's colour is 42, 48, 64 on a plate of 40, 46, 62, so the word all but vanishes
    // although the label's own colour is white.
    TextAt("Tagged", {0.0f, 0.0f}, "<color=#2A3040>Hidden</color>")
        .SetColor(Engine::Color::White());
    ui_.UpdateLayout();
    const std::vector<std::string> lines = FaintTexts(ui_, Roots(), Shot(plate));
    ASSERT_EQ(lines.size(), 1u) << "a colour tag counts, not only the text's own colour";
    EXPECT_NE(lines[0].find("Tagged \"Hidden\""), std::string::npos) << lines[0];
    EXPECT_LT(ContrastRatio(1.0f, 1.0f, 1.0f, 0.9f, 0.9f, 0.9f), 3.0f);
    // Black and white give the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), 21.0f, 0.01f);
}

TEST_F(LayoutCheckTest, AListLongerThanItsFrameMustScroll) {
    Row(4);
    ui_.UpdateLayout();
    EXPECT_TRUE(StuckLists(Roots()).empty()) << "four entries fit";

    // The row of four is still on the plate, so the single line expected below also shows that it
    // goes on passing.
    Engine::SceneObject& row = Row(7);
    ui_.UpdateLayout();
    const std::vector<std::string> lines = StuckLists(Roots());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("7 entries"), std::string::npos) << lines[0];

    // The same list as a scroll view's content may run past its frame.
    auto& scroll = panel_->GetSceneObject().AddComponent<Engine::ScrollRect>();
    // The check has to recognise the row through the scroll view's content reference; the row
    // itself is not changed or laid out again.
    scroll.content = row.GetComponent<Engine::RectTransform>();
    scroll.viewport = &Panel();
    scroll.horizontal = true;
    EXPECT_TRUE(StuckLists(Roots()).empty());
}

TEST_F(LayoutCheckTest, AnImageWithoutItsSpriteFileIsMissing) {
    // This half of the test relies on the sprite icons/gold being there for the fixture's UI to
    // find.
    MakeImage("Gold", &Panel(), {0.0f, 0.0f}, {64.0f, 64.0f}).SetSprite("icons/gold");
    MakeImage("Nothing", &Panel(), {100.0f, 0.0f}, {64.0f, 64.0f}).SetSprite("icons/no_such");
    const std::vector<std::string> lines = MissingSprites(ui_, Roots());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"icons/no_such\""), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace Quarn::Testing
