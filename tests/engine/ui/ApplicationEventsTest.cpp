// The system's notices about the app (focus, minimising, background, low memory, the end) go
// from SDL's queue through the input step to the world's application hooks, once per change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/input/SdlInputSource.h"
#include "tests/engine/ui/SdlEvents.h"

namespace Engine {
namespace {

using Engine::Testing::AppEvent;
using Engine::Testing::WindowEvent;

using Journal = std::vector<std::string>;

// Writes one word to the journal for each hook call, so both the order and the number of calls can
// be compared. The journal is borrowed and must be alive whenever a hook runs.
class AppHookRecorder : public Component {
public:
    explicit AppHookRecorder(Journal& journal) : journal_(journal) {}
    void OnApplicationPause(bool paused) override {
        journal_.push_back(paused ? "pause" : "resume");
    }
    void OnApplicationFocus(bool focused) override {
        journal_.push_back(focused ? "focus" : "blur");
    }

private:
    Journal& journal_;
};

// The events go in as one batch before a single frame; heard lists the hook calls they must cause,
// in order.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    Journal heard;
};

class ApplicationEventsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The hint is read when the video subsystem starts, so it has to be set first. The
        // offscreen driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    // A world whose input step pumps SDL's queue, as the game's display sets it up.
    struct Rig {
        // Declaration order matters: ui takes world, input, fonts and sprites in its constructor,
        // and driver takes world, so these must be built first.
        World world;
        Input input;
        FontLibrary fonts;
        SpriteLibrary sprites{std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"};
        UiSystem ui{world, input, fonts, sprites};
        SdlInputSource source{nullptr};
        HeadlessDriver driver{world};
        Journal heard;
        Rig() {
            // The callback holds this, so a Rig must stay where it was built.
            ui.Install([this](Input& in) { source.Pump(in, {1080, 1920}); });
            world.CreateObject("Listener").AddComponent<AppHookRecorder>(heard);
            // Pumping first moves pending system events into SDL's queue, where the flush can drop
            // them; otherwise they could show up in a case's journal.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        void Push(std::vector<SDL_Event> events) {
            for (SDL_Event& e : events) {
                // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it
                // and a negative number on error. Anything but 1 leaves Push before the frame
                // runs.
                ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            }
            driver.RunFrames(1);
        }
    };
};

TEST_F(ApplicationEventsTest, EachChangeOfFocusOrPauseReachesTheHooksOnce) {
    // The app counts as focused and running at the start, so a first focus gain is no change.
    // Being minimised and being in the background both pause, and the resume waits until neither
    // holds: minimise, background, foreground gives one pause and no resume. Low memory gives a
    // pause and resume pair while running, and nothing more when already paused.
    const Case cases[] = {
        {"focus lost and gained",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "focus"}},
        {"focus lost twice",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         {"blur"}},
        {"a focus gained while focused", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"minimised and restored",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}},
        {"the background and back, in all four notices",
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERBACKGROUND),
          AppEvent(SDL_APP_WILLENTERFOREGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
         {"pause", "resume"}},
        {"back from the background while still minimised",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), AppEvent(SDL_APP_WILLENTERBACKGROUND),
          AppEvent(SDL_APP_DIDENTERFOREGROUND)},
         {"pause"}},
        {"a phone sent away: focus, then the background",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), AppEvent(SDL_APP_WILLENTERBACKGROUND),
          AppEvent(SDL_APP_DIDENTERFOREGROUND), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "pause", "resume", "focus"}},
        {"low memory in the foreground", {AppEvent(SDL_APP_LOWMEMORY)}, {"pause", "resume"}},
        {"low memory while paused",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), AppEvent(SDL_APP_LOWMEMORY)},
         {"pause"}},
        {"window events that change neither",
         {WindowEvent(SDL_WINDOWEVENT_MOVED), WindowEvent(SDL_WINDOWEVENT_EXPOSED)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Rig starts focused and running, so a case that ends paused cannot affect the next.
        Rig rig;
        rig.Push(c.events);
        EXPECT_EQ(rig.heard, c.heard);
        EXPECT_FALSE(rig.input.QuitRequested());
    }
}

TEST_F(ApplicationEventsTest, TheSystemEndingTheAppAsksToQuit) {
    Rig rig;
    rig.Push({AppEvent(SDL_APP_TERMINATING)});
    EXPECT_TRUE(rig.input.QuitRequested());
    // The end is reported through the quit request alone; no pause or blur is heard in that frame.
    EXPECT_TRUE(rig.heard.empty());
}

}  // namespace
}  // namespace Engine
