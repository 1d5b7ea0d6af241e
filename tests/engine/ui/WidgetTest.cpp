/*
 * Drives toggles, a slider and an input field with simulated pointer and keyboard input, then
 * checks both their state and the change events they raise. Each test builds its widgets with the
 * fixture's helpers, adds handlers that record into local vectors, and compares those vectors
 * after the input. Taps use the same coordinates as the positions given to the helpers, so a tap
 * at a widget's position hits it. Text and key events are only queued, so a Frame() has to run
 * before their effect can be checked.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace Engine {
namespace {

using Testing::UiFixture;

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, TogglesFlipAndAGroupKeepsOneOn) {
    SceneObject& groupObject = world_.CreateObject("group", canvasObject_);
    auto& group = groupObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        // The toggles sit at x = -300, 0 and 300 and are 100 wide, so they do not overlap and a
        // tap meets one of them.
        Image& image = MakeImage("toggle", nullptr, {-300.0f + 300.0f * i, 0}, {100, 100});
        auto& toggle = image.GetSceneObject().AddComponent<Toggle>();
        toggle.graphic = &MakeRect("check", &image.Rect(), {0, 0}, {50, 50}).GetSceneObject();
        toggle.SetGroup(&group);
        // The index is captured by value because each handler needs its own; the counters are
        // shared by reference.
        toggle.onValueChanged.Add([&changes, i](bool) { ++changes[static_cast<size_t>(i)]; });
        toggles.push_back(&toggle);
    }
    Tap({-300, 0});
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[0]->graphic->ActiveSelf());
    Tap({0, 0});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[0]->graphic->ActiveSelf());
    EXPECT_TRUE(toggles[1]->IsOn());
    Tap({0, 0});
    EXPECT_TRUE(toggles[1]->IsOn()) << "the group does not allow all off";
    // Toggle 0 went on and then off when toggle 1 took over, which makes 2. Toggle 1 went on once,
    // and the refused tap raised no event.
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
    group.allowSwitchOff = true;
    Tap({0, 0});
    EXPECT_FALSE(group.AnyTogglesOn());
    // Setting a toggle silently skips its handler, yet the group still counts it as on.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes[2], 0);
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{toggles[2]});
}

TEST_F(WidgetTest, SliderFollowsThePointerWithinItsRange) {
    Image& track = MakeImage("slider", nullptr, {0, 0}, {400, 40});
    auto& slider = track.GetSceneObject().AddComponent<Slider>();
    RectTransform& fill = MakeRect("fill", &track.Rect(), {0, 0}, {0, 0});
    slider.fillRect = &fill;
    slider.SetRange(10, 20);
    std::vector<float> seen;
    slider.onValueChanged.Add([&seen](float v) { seen.push_back(v); });
    EXPECT_EQ(slider.Value(), 10);
    // The track spans x = -200 to 200, so x = 0 is halfway: 10 + 0.5 * 10 = 15. At x = 100 the
    // share is 0.75, giving 17.5.
    Press({0, 0});
    EXPECT_FLOAT_EQ(slider.Value(), 15);
    MoveTo({100, 0});
    EXPECT_FLOAT_EQ(slider.Value(), 17.5f);
    MoveTo({900, 0});
    EXPECT_FLOAT_EQ(slider.Value(), 20) << "clamped at the maximum";
    Release({900, 0});
    EXPECT_EQ(fill.AnchorMax().x, 1.0f);
    slider.SetWholeNumbers(true);
    slider.SetValue(12.4f);
    EXPECT_EQ(slider.Value(), 12);
    slider.SetValue(-5);
    EXPECT_EQ(slider.Value(), 10);
    // The event carries the value after clamping, not the -5 that was asked for.
    EXPECT_EQ(seen.back(), 10);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWithinItsLimit) {
    Image& box = MakeImage("field", nullptr, {0, 0}, {400, 80});
    auto& field = box.GetSceneObject().AddComponent<InputField>();
    auto& label =
        MakeRect("text", &box.Rect(), {0, 0}, {380, 60}).GetSceneObject().AddComponent<Text>();
    SceneObject& placeholder =
        MakeRect("placeholder", &box.Rect(), {0, 0}, {380, 60}).GetSceneObject();
    field.placeholder = &placeholder;
    field.SetTextComponent(&label);
    field.SetCharacterLimit(5);
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field.onValueChanged.Add([&changes](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.Add([&ends](const std::string& s) { ends.push_back(s); });
    EXPECT_TRUE(placeholder.ActiveSelf());

    input_.Queue(InputEvent::Text("ignored"));
    Frame();
    EXPECT_EQ(field.GetText(), "") << "not focused yet";
    Tap({0, 0});
    EXPECT_TRUE(field.IsFocused());
    // Without the line break, five characters remain, which just fills the limit.
    input_.Queue(InputEvent::Text("ab\n<b>"));
    Frame();
    EXPECT_EQ(field.GetText(), "ab<b>") << "the line break is dropped, the limit cuts";
    EXPECT_EQ(label.GetText(), "ab<b>");
    EXPECT_FALSE(label.RichText()) << "typed tags show as typed";
    EXPECT_FALSE(placeholder.ActiveSelf());
    // The field is full, so this character is refused before Backspace removes the ">". In the
    // opposite order it would have fitted.
    input_.Queue(InputEvent::Text("\xe6\xb0\xb4"));
    input_.Queue(InputEvent::KeyPress(Key::Backspace));
    Frame();
    EXPECT_EQ(field.GetText(), "ab<b");
    // Four characters plus this one make five, although the text is then seven bytes long.
    input_.Queue(InputEvent::Text("\xe6\xb0\xb4"));
    Frame();
    EXPECT_EQ(field.GetText(), "ab<b\xe6\xb0\xb4") << "the limit counts characters, not bytes";
    Tap({0, 500});  // elsewhere
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"ab<b\xe6\xb0\xb4"});

    field.readOnly = true;
    Tap({0, 0});
    input_.Queue(InputEvent::KeyPress(Key::Backspace));
    Frame();
    EXPECT_EQ(field.GetText(), "ab<b\xe6\xb0\xb4");
    input_.Queue(InputEvent::KeyPress(Key::Enter));
    Frame();
    EXPECT_FALSE(field.IsFocused());
    // The three changes are "ab<b>", "ab<b" and the added last character; unfocused, refused and
    // read-only input adds none.
    EXPECT_EQ(changes.size(), 3u) << "a keystroke cut by the limit changes nothing";
}

}  // namespace
}  // namespace Engine
