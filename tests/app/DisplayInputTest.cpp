// The display's input step takes every event SDL's queue holds at each frame, in order however
// many there are, and reads the window's and the renderer's sizes again after the window
// changes, so that the UI fits the new screen and a press lands where it was made; a closed
// window asks the world to quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/DisplayStack.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"

namespace Quarn::Testing {
namespace {

class DisplayInputTest : public ::testing::Test {
protected:
    DisplayInputTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display_ = std::make_unique<Main::DisplayStack>(
            world_, true, std::filesystem::path(QUARN_SOURCE_DIR) / "data");
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A button over the left half of the screen, one canvas unit a pixel.
        Engine::SceneObject& canvas = world_.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>().scaleWithScreenSize = false;
        auto& half = world_.CreateObject("Half", &canvas).AddComponent<Engine::RectTransform>();
        half.SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
        half.SetSizeDelta({0.0f, 0.0f});
        half.GetSceneObject().AddComponent<Engine::Image>();
        half.GetSceneObject().AddComponent<Engine::Button>().onClick.Add([this] { ++clicks_; });
        driver_.RunFrames(1);
    }
    ~DisplayInputTest() override { display_.reset(); }

    SDL_Window* Window() { return display_->Backend().Window(); }

    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(Window());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A click at a window point (top-left origin, in window points), in the next frame.
    int ClicksOfATapAt(int x, int y) {
        const int before = clicks_;
        PushMouse(SDL_MOUSEMOTION, x, y);
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        driver_.RunFrames(1);
        return clicks_ - before;
    }

    Engine::World world_;
    std::unique_ptr<Main::DisplayStack> display_;
    Engine::HeadlessDriver driver_{world_, 1.0f / 60.0f};
    int clicks_ = 0;
};

TEST_F(DisplayInputTest, AFramesEventsAllArriveInOrderAndAPressLandsWhereItWasMadeAfterAResize) {
    Engine::UiSystem& ui = *Engine::UiSystem::For(world_);
    ASSERT_EQ(ui.ScreenSize(), glm::ivec2(540, 960));

    // More events than one batch takes, all in one frame and in the order they were queued.
    for (int i = 0; i < 40; ++i) {
        PushMouse(SDL_MOUSEMOTION, 500 - i, 100);
    }
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    PushMouse(SDL_MOUSEBUTTONUP, 100, 100);
    driver_.RunFrames(1);
    const auto& events = display_->GetInput().FrameEvents();
    ASSERT_EQ(events.size(), 42u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(events[i].position, glm::vec2(500 - i, 860)) << "move " << i;
    }
    EXPECT_EQ(clicks_, 1);
    driver_.RunFrames(1);
    EXPECT_TRUE(display_->GetInput().FrameEvents().empty()) << "nothing is taken twice";

    EXPECT_EQ(ClicksOfATapAt(260, 480), 1) << "left of the middle";
    EXPECT_EQ(ClicksOfATapAt(280, 480), 0) << "right of the middle";

    // Narrower: the middle moves to x 200.
    SDL_SetWindowSize(Window(), 400, 900);
    driver_.RunFrames(1);
    EXPECT_EQ(display_->Backend().OutputSize(), glm::ivec2(400, 900));
    EXPECT_EQ(ui.ScreenSize(), glm::ivec2(400, 900));
    EXPECT_EQ(ClicksOfATapAt(190, 450), 1);
    EXPECT_EQ(ClicksOfATapAt(210, 450), 0) << "past the new middle";
    EXPECT_EQ(ClicksOfATapAt(250, 450), 0) << "left of the old middle, right of the new";

    // The window closed: the world is asked to quit (at the next input step, which reads
    // what the last one applied).
    EXPECT_FALSE(world_.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    driver_.RunFrames(1);
    EXPECT_TRUE(display_->GetInput().QuitRequested());
    driver_.RunFrames(1);
    EXPECT_TRUE(world_.QuitRequested());
}

}  // namespace
}  // namespace Quarn::Testing
