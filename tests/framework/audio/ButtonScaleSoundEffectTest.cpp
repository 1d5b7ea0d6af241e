/*
 * Drives the press effect of a button and checks its two results, the change of scale and the
 * sound on release. The fixture calls the pointer handlers directly with an empty event and then
 * steps frames of 0.05 s, so that the animation can finish before the scale is read. A press
 * shrinks the button, a release restores it and plays the clip of the chosen sound type, and a
 * drag in between cancels both parts of the release. The last test sends a queued click through
 * the whole UI system instead.
 */
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"
#include "framework/audio/ButtonScaleSoundEffect.h"
#include "tests/framework/audio/AudioFixture.h"

namespace Quarn::Testing {
namespace {

using Main::ButtonScaleSoundEffect;
using Main::SoundType;

class ButtonScaleSoundEffectTest : public AudioFixture {
protected:
    // The effect is added before the button control, and the scale is set after both. The first
    // frame must therefore come last: by its end the effect has recorded 2.0 as the scale to
    // return to.
    void SetUp() override {
        Build();
        buttonObject = &world.CreateObject("Button");
        buttonObject->AddComponent<Engine::RectTransform>();
        effect = &buttonObject->AddComponent<ButtonScaleSoundEffect>();
        button = &buttonObject->AddComponent<Engine::Button>();
        buttonObject->GetTransform().SetLocalScale(glm::vec3(2.0f));
        Frame();
    }
    void Press() { effect->OnPointerDown(data); }
    void Drag() { effect->OnBeginDrag(data); }
    void Release() { effect->OnPointerUp(data); }
    // One axis is enough, because SetUp scales all three alike.
    float Scale() const { return buttonObject->GetTransform().LocalScale().x; }

    Engine::SceneObject* buttonObject = nullptr;
    ButtonScaleSoundEffect* effect = nullptr;
    Engine::Button* button = nullptr;
    Engine::PointerEventData data;
};

TEST_F(ButtonScaleSoundEffectTest, APressShrinksTheButtonAndTheReleaseSoundsAndRestoresIt) {
    EXPECT_FLOAT_EQ(effect->originalScale.x, 2.0f);
    world.GetTime().timeScale = 0.0f;  // a paused game: the animation runs on real time
    Press();
    Frames(3);
    // 2.0 times 0.9 is 1.8. Three frames, 0.15 s of real time, are enough for the shrinking to end
    // even at game speed 0.
    EXPECT_FLOAT_EQ(Scale(), 1.8f);
    // Taken after the press, so the one sound counted belongs to the release.
    const int before = Started();
    Release();
    EXPECT_EQ(Started() - before, 1);
    EXPECT_EQ(LastClip(), "blip");
    EXPECT_EQ(NonStop().OneShotCount(), 1u);
    Frames(3);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

TEST_F(ButtonScaleSoundEffectTest, EachSoundTypeHasItsClipAndVolume) {
    struct Case {
        SoundType type;
        const char* clip;
        float volume;
    };
    const std::vector<Case> cases = {
        {SoundType::click, "blip", 1.0f},
        {SoundType::close, "sfx/btnCloseSound", 1.0f},
        {SoundType::select, "sfx/btnSelectSound", 0.5f},
        {SoundType::money, "sfx/btnMoneySound", 1.0f},
        {SoundType::harvestClose, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        effect->soundType = c.type;
        // Keeps 0.2 s between the sounds of two cases.
        Frames(4);
        const int before = Started();
        Press();
        Release();
        // A case without a clip name expects silence. It must skip the checks below, which would
        // otherwise look at the sound of an earlier case.
        if (*c.clip == '\0') {
            EXPECT_EQ(Started(), before);
            continue;
        }
        ASSERT_EQ(Started() - before, 1);
        EXPECT_EQ(LastClip(), c.clip);
        EXPECT_FLOAT_EQ(LastVoice()->settings.volume, c.volume);
    }
}

// The drag makes the release do nothing, so the button rests at 1.8. The next press starts afresh,
// and its release goes back to the recorded 2.0, which shows that the shrunken 1.8 was not taken
// as the new base.
TEST_F(ButtonScaleSoundEffectTest, APressThatTurnsIntoADragIsSilentAndStaysPressed) {
    Press();
    Drag();
    Frames(3);
    const int before = Started();
    Release();
    Frames(3);
    EXPECT_EQ(Started(), before);
    EXPECT_FLOAT_EQ(Scale(), 1.8f) << "until the next press and release";
    Press();
    Release();
    EXPECT_EQ(Started() - before, 1);
    Frames(3);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

TEST_F(ButtonScaleSoundEffectTest, SwitchesAndAnInactiveButtonAreHonoured) {
    effect->useScale = false;
    effect->useSound = false;
    Press();
    Release();
    Frames(3);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_EQ(NonStop().OneShotCount(), 0u);

    // Both switches go back on before the button is made inactive, so the second half can only
    // stay still because of the control. No frame passes in between: the state has to be looked up
    // at the press.
    effect->useScale = true;
    effect->useSound = true;
    button->SetInteractable(false);
    Press();
    Release();
    Frames(3);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_EQ(NonStop().OneShotCount(), 0u);
}

TEST_F(ButtonScaleSoundEffectTest, WithoutAControlItReportsAndDoesNothing) {
    // Must exist before the component starts, since the message is written during the first frame.
    Engine::LogCapture log;
    Engine::SceneObject& plain = world.CreateObject("Plain");
    auto& lonely = plain.AddComponent<ButtonScaleSoundEffect>();
    Frame();
    // Stops the test here when nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().message, "no button component！");
    lonely.OnPointerDown(data);
    lonely.OnPointerUp(data);
    EXPECT_EQ(NonStop().OneShotCount(), 0u);
}

// Uses the plain audio fixture, whose tests call Build themselves, and sets up a real canvas,
// input and UI system. The tap at 540, 960 is the middle of the 1080 by 1920 screen.
TEST_F(AudioFixture, ARealTapOnAButtonSoundsAndStillClicksIt) {
    Build();
    Engine::Input input;
    Engine::FontLibrary fonts;
    Engine::SpriteLibrary sprites(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites");
    Engine::UiSystem ui(world, input, fonts, sprites);
    ui.SetScreenSize({1080, 1920});
    ui.Install();
    Engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::SceneObject& object = world.CreateObject("Button", &canvas);
    object.AddComponent<Engine::RectTransform>().SetSizeDelta({300, 300});
    object.AddComponent<Engine::Image>();
    object.AddComponent<ButtonScaleSoundEffect>();
    int clicks = 0;
    object.AddComponent<Engine::Button>().onClick.Add([&clicks] { ++clicks; });
    Frame();

    const int before = Started();
    input.QueueClick({540.0f, 960.0f});
    Frames(2);
    // One click and one sound together show that the effect does not swallow the pointer events
    // the button needs.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Started() - before, 1);
    EXPECT_EQ(LastClip(), "blip");
}

}  // namespace
}  // namespace Quarn::Testing
