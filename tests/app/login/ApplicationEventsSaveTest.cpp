// The game's display hands the system's notices about the app to the save keeper: a logged-in
// player's save is written when the app loses the focus, is minimised, goes to the background
// or is told memory runs low, and not when it comes back. Start-up keeps the screen awake.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/DisplayStack.h"
#include "engine/services/Application.h"
#include "tests/app/login/LoginFixture.h"
#include "tests/engine/ui/SdlEvents.h"

namespace Quarn::Testing {
namespace {

using ::Engine::Testing::AppEvent;
using ::Engine::Testing::WindowEvent;

class ApplicationEventsSaveTest : public LoginFixture {
protected:
    ApplicationEventsSaveTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display_ = std::make_unique<Main::DisplayStack>(
            world_, true, std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    }
    ~ApplicationEventsSaveTest() override { display_.reset(); }

    std::unique_ptr<Main::DisplayStack> display_;
};

TEST_F(ApplicationEventsSaveTest, LeavingTheForegroundSavesAndComingBackDoesNot) {
    SDL_EnableScreenSaver();  // as a platform that lets screens sleep starts
    ASSERT_TRUE(Engine::Application::ScreenMaySleep());
    StartLogin();
    ASSERT_TRUE(ReachedLobby());
    Frames(2);
    EXPECT_FALSE(Engine::Application::ScreenMaySleep());

    struct Step {
        const char* name;
        std::vector<SDL_Event> events;
        bool saves;
    };
    const Step steps[] = {
        {"focus lost", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, true},
        {"focus gained", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, false},
        {"minimised", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}, true},
        {"restored", {WindowEvent(SDL_WINDOWEVENT_RESTORED)}, false},
        {"sent to the background", {AppEvent(SDL_APP_WILLENTERBACKGROUND)}, true},
        {"back in the foreground", {AppEvent(SDL_APP_DIDENTERFOREGROUND)}, false},
        {"told memory runs low", {AppEvent(SDL_APP_LOWMEMORY)}, true},
        {"nothing happened", {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        preferences_->DeleteKey("SaveData");
        for (SDL_Event e : step.events) {
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        Frames(1);
        EXPECT_EQ(preferences_->HasKey("SaveData"), step.saves);
    }
}

}  // namespace
}  // namespace Quarn::Testing
