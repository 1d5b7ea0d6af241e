// The run scene's manager plays with the app's own services, handed in by the scene's builder.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "tests/app/RunSceneFixture.h"

namespace Quarn::Testing {
namespace {

class RunSceneServicesTest : public RunSceneFixture {};

TEST_F(RunSceneServicesTest, ARunPlaysAtTheFrameRateTheAppsStoreHoldsWhenItStarts) {
    StartPastLogin();
    // Chosen in the lobby after the start-up applied the stored rate: only the run reads it.
    Engine::Preferences& store = *app->Services().preferences;
    store.SetInt("FPS", 45);
    World().SetTargetFrameRate(60);
    PlayUntilStarted();
    EXPECT_EQ(World().TargetFrameRate(), 45);
}

}  // namespace
}  // namespace Quarn::Testing
