/*
 * Checks a mixer on its own, without a sound system. Parameters are exposed under a name with a
 * default and an effect, then set or cleared by that name; the results are read back as raw values
 * or as the combined pitch and volume factors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/LogCapture.h"

namespace Engine {
namespace {

TEST(AudioMixerTest, ExposedParametersAreSetReadAndClearedByName) {
    AudioMixer mixer("OneShot");
    mixer.ExposeParameter("Pitch", 1.0f, AudioMixer::Effect::Pitch);
    mixer.ExposeParameter("PitchShifter", 1.0f, AudioMixer::Effect::PitchShift);
    EXPECT_TRUE(mixer.SetFloat("Pitch", 2.0f));
    EXPECT_TRUE(mixer.SetFloat("PitchShifter", 0.5f));
    float value = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("PitchShifter", value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The value under PitchShift stays out of this factor; multiplied in, it would give 2.0 * 0.5
    // = 1.0.
    EXPECT_FLOAT_EQ(mixer.PitchFactor(), 2.0f);
    ASSERT_TRUE(mixer.ClearFloat("Pitch"));
    EXPECT_FLOAT_EQ(mixer.PitchFactor(), 1.0f);

    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("Nope", 1.0f));
    EXPECT_FALSE(mixer.GetFloat("Nope", value));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nope"));
}

TEST(AudioMixerTest, VolumeInDecibelsAndUnusablePitchValues) {
    AudioMixer mixer("Music");
    mixer.ExposeParameter("MusicVolume", 0.0f, AudioMixer::Effect::VolumeDecibels);
    mixer.ExposeParameter("Pitch", 1.0f, AudioMixer::Effect::Pitch);
    EXPECT_FLOAT_EQ(mixer.VolumeFactor(), 1.0f);
    mixer.SetFloat("MusicVolume", -20.0f);
    // Gain is 10^(dB/20), so -20 dB gives 0.1. By the same formula -80 dB would give 0.0001, yet
    // below it must be exactly 0.
    EXPECT_NEAR(mixer.VolumeFactor(), 0.1f, 1e-5f);
    mixer.SetFloat("MusicVolume", -80.0f);
    EXPECT_EQ(mixer.VolumeFactor(), 0.0f);
    // A paused time scale gives 0 and 1/0; neither may become a playback rate.
    mixer.SetFloat("Pitch", 0.0f);
    EXPECT_FLOAT_EQ(mixer.PitchFactor(), 1.0f);
    mixer.SetFloat("Pitch", INFINITY);
    EXPECT_FLOAT_EQ(mixer.PitchFactor(), 1.0f);
}

}  // namespace
}  // namespace Engine
