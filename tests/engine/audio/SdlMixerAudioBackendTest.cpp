/*
 * Takes the SDL back end through a clip's whole life: load, play at several pitches, pause, stop
 * and unload. Only handles and voice states are checked, not the sound produced.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/SdlMixerAudioBackend.h"

namespace Engine {
namespace {

// Runs on SDL's dummy driver (set for every test): the device opens, nothing is heard.
TEST(SdlMixerAudioBackendTest, DecodesResamplesAndStopsVoices) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlMixerAudioBackend backend;
    // A machine without a usable driver says nothing about this code, so the test is skipped, not
    // failed.
    if (!backend.IsDeviceOpen()) {
        GTEST_SKIP() << "no SDL audio driver available here";
    }
    float length = 0.0f;
    const auto clip = backend.LoadClip(
        std::filesystem::path(std::getenv("QUARN_DATA_DIR")) / "audio" / "blip.wav", length);
    ASSERT_NE(clip, 0u);
    EXPECT_NEAR(length, 0.25f, 0.01f);
    const auto normal = backend.Play(clip, {1.0f, 1.0f, true});
    const auto high = backend.Play(clip, {0.5f, 1.5f, true});
    const auto low = backend.Play(clip, {0.5f, 0.5f, false});
    ASSERT_NE(normal, 0u);
    ASSERT_NE(high, 0u);
    ASSERT_NE(low, 0u);
    EXPECT_TRUE(backend.IsActive(high));
    backend.Pause(high);
    EXPECT_TRUE(backend.IsPaused(high));
    backend.Resume(high);
    backend.Stop(normal);
    EXPECT_FALSE(backend.IsActive(normal));
    backend.Update(0.0f);
    // Unloading must also end the voices still using the clip. The high voice loops, so it could
    // not have run out by itself.
    backend.UnloadClip(clip);
    EXPECT_FALSE(backend.IsActive(high));
    EXPECT_EQ(backend.Play(clip, {}), 0u) << "an unloaded clip cannot play";
    float ignored = 0.0f;
    EXPECT_EQ(backend.LoadClip("/nonexistent.ogg", ignored), 0u);
}

}  // namespace
}  // namespace Engine
