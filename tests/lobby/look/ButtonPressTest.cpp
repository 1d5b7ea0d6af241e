// The lobby's buttons as a finger meets them, through the UI's own pointer events on the game's
// lobby scene: a held button shrinks, a released one springs back and its sound is heard, and
// the press still reaches the button.
#include <gtest/gtest.h>

#include <memory>

#include "economy/questpanel/QuestPanel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/input/InputEvent.h"
#include "framework/audio/ButtonScaleSoundEffect.h"
#include "tests/lobby/look/LookFixture.h"

namespace Quarn::Testing {
namespace {

// The silent back end counts the voices it starts: a device, even the dummy one, plays them in
// real time, so whether a click is still sounding a few frames later depends on the machine.
class ButtonPressTest : public LookFixture {
protected:
    void OnBuilt() override {
        LookFixture::OnBuilt();
        auto owned = std::make_unique<Engine::NullAudioBackend>();
        backend = owned.get();
        Engine::AudioSystem::Install(World(), std::move(owned));
    }
    Engine::NullAudioBackend* backend = nullptr;
};

TEST_F(ButtonPressTest, ATappedButtonShrinksWhileHeldAndClicksWhenLetGo) {
    Enter();
    Engine::UiSystem& ui = *Engine::UiSystem::For(World());
    struct Case {
        const char* button;
        const char* page;
        Main::SoundType sound;
    };
    // A buy button, a page of the down bar and a plain button (the last: its panel then covers
    // the page): each has the press effect and its own sound.
    for (const Case& c : {Case{"UpgradeButton", "EnhanceButton", Main::SoundType::money},
                          Case{"ChallengeButton", "EnhanceButton", Main::SoundType::select},
                          Case{"QuestButton", "BattleButton", Main::SoundType::click}}) {
        SCOPED_TRACE(c.button);
        Press(c.page);
        driver->RunFrames(5);
        Engine::SceneObject& button = *Object(c.button);
        auto& rect = *button.GetComponent<Engine::RectTransform>();
        const glm::vec2 middle = *ui.LocalToScreen(rect, rect.GetRect().center());
        const float scale = button.GetTransform().LocalScale().x;
        const int sounds = backend->VoicesStarted();
        ui.GetInput().Queue(Engine::InputEvent::Down(middle));
        driver->RunFrames(12);
        EXPECT_NEAR(button.GetTransform().LocalScale().x, scale * 0.9f, 1e-3f) << "held down";
        ui.GetInput().Queue(Engine::InputEvent::Up(middle));
        driver->RunFrames(12);
        EXPECT_NEAR(button.GetTransform().LocalScale().x, scale, 1e-3f) << "let go";
        EXPECT_EQ(backend->VoicesStarted(), sounds + 1) << "its click is heard";
        auto* effect = button.GetComponent<Main::ButtonScaleSoundEffect>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->soundType, c.sound);
    }
    driver->RunFrames(30);
    auto* quests = Find<UI::QuestPanel>();
    ASSERT_NE(quests, nullptr) << "the tap still pressed the quest button";
    EXPECT_TRUE(quests->IsOpen());
}

}  // namespace
}  // namespace Quarn::Testing
