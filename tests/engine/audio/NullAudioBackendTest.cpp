/*
 * Checks the silent back end's bookkeeping directly: a clip's real length is read from its file,
 * and voices then run down only as Update is given time, so the timing is exact and needs no
 * device.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/NullAudioBackend.h"

namespace Engine {
namespace {

std::filesystem::path Blip() {
    return std::filesystem::path(std::getenv("QUARN_DATA_DIR")) / "audio" / "blip.wav";
}

TEST(NullAudioBackendTest, VoicesRunForTheClipLengthAtTheirPitch) {
    NullAudioBackend backend;
    float length = 0.0f;
    const AudioClipHandle clip = backend.LoadClip(Blip(), length);
    ASSERT_NE(clip, 0u);
    EXPECT_NEAR(length, 0.25f, 1e-3f);

    const AudioVoiceHandle normal = backend.Play(clip, {1.0f, 1.0f, false});
    const AudioVoiceHandle fast = backend.Play(clip, {1.0f, 2.0f, false});
    const AudioVoiceHandle looped = backend.Play(clip, {1.0f, 1.0f, true});
    // At pitch 2 the voice covers 0.15 * 2 = 0.3 s of a 0.25 s clip and ends; at pitch 1 it has
    // 0.1 s left.
    backend.Update(0.15f);
    EXPECT_TRUE(backend.IsActive(normal));
    EXPECT_FALSE(backend.IsActive(fast)) << "pitch 2 ends in half the time";
    backend.Pause(normal);
    backend.Update(1.0f);
    EXPECT_TRUE(backend.IsActive(normal)) << "a paused voice does not advance";
    EXPECT_TRUE(backend.IsPaused(normal));
    backend.Resume(normal);
    // Carries the normal voice to 0.15 + 0.2 = 0.35 s, past its end, while the looping one goes
    // on.
    backend.Update(0.2f);
    EXPECT_FALSE(backend.IsActive(normal));
    EXPECT_TRUE(backend.IsActive(looped));
    backend.Stop(looped);
    EXPECT_FALSE(backend.IsActive(looped));
}

TEST(NullAudioBackendTest, MissingFilesAndUnknownClipsFail) {
    NullAudioBackend backend;
    float length = -1.0f;
    EXPECT_EQ(backend.LoadClip("/nonexistent/clip.wav", length), 0u);
    // Nothing was loaded, so 42 names no clip; the refused call must not count as a started voice.
    EXPECT_EQ(backend.Play(42, {}), 0u);
    EXPECT_EQ(backend.VoicesStarted(), 0);
}

}  // namespace
}  // namespace Engine
