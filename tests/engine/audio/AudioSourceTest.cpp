/*
 * Drives audio sources and the audio system against a silent back end that keeps the state of its
 * voices, so a test can see what playback was asked for without hearing it. A source turns its own
 * settings and its mixer's factors into voice settings, the system finds clips by key and passes
 * them to the back end, and the headless driver moves time on in steps of 0.05 s. The later tests
 * install their own back ends to see when a clip is decoded and what happens when the back end or
 * the data folder changes.
 */
#include <gtest/gtest.h>

#include "engine/assets/DataFolder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must be installed before a clip is asked for below, as a world without one
        // loads nothing.
        world.Systems().Install(data);
        auto owned = std::make_unique<NullAudioBackend>();
        // Taken before the move, since the system owns the back end afterwards; the raw pointer is
        // good only while that system keeps it.
        backend = owned.get();
        system = &AudioSystem::Install(world, std::move(owned));
        source = &world.CreateObject("Speaker").AddComponent<AudioSource>();
        blip = system->GetClip("blip");
        ASSERT_TRUE(blip);
    }

    // Voice handles count up from 1, so the number of voices started is also the handle of the
    // newest one. With no voice or several active the answer is null, which the caller must check.
    const NullAudioBackend::VoiceState* OnlyVoice() {
        return backend->ActiveVoiceCount() == 1 ? backend->FindVoice(backend->VoicesStarted())
                                                : nullptr;
    }

    // Members are destroyed in reverse order, so the folder outlives the world it is installed in,
    // and the driver goes before the world it steps.
    DataFolder data{std::filesystem::path(QUARN_SOURCE_DIR) / "data"};
    World world;
    HeadlessDriver driver{world, 0.05f};
    NullAudioBackend* backend = nullptr;
    AudioSystem* system = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> blip;
};

TEST_F(AudioSourceTest, PlayPauseResumeStopAndTheClipRunsOut) {
    source->SetClip(blip);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    driver.RunFrames(2);  // 0.1 s of the 0.25 s clip
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // These 20 frames make 1 s, four times the clip's length, so a voice that advanced while
    // paused would have ended.
    driver.RunFrames(20);
    source->Resume();
    EXPECT_TRUE(source->IsPlaying()) << "the pause held the voice";
    // With the 0.1 s played before the pause, 4 frames bring the total to 0.3 s, past the end at
    // 0.25 s.
    driver.RunFrames(4);
    EXPECT_FALSE(source->IsPlaying()) << "the clip ran out";

    source->SetLoop(true);
    source->Play();
    driver.RunFrames(20);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend->ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, VolumePitchMuteAndMixerReachTheVoice) {
    AudioMixer& mixer = system->Mixer("OneShot");
    mixer.ExposeParameter("Volume", 0.0f, AudioMixer::Effect::VolumeDecibels);
    mixer.ExposeParameter("Pitch", 1.0f, AudioMixer::Effect::Pitch);
    source->SetMixer(&mixer);
    source->SetClip(blip);
    source->SetVolume(0.5f);
    source->SetPitch(1.5f);
    mixer.SetFloat("Pitch", 2.0f);
    source->Play();
    const auto* voice = OnlyVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->settings.volume, 0.5f);
    // Source and mixer pitch multiply: 1.5 * 2.0 = 3.0.
    EXPECT_FLOAT_EQ(voice->settings.pitch, 3.0f);

    source->SetMute(true);
    // No frame is run before this check: a change on the source itself must reach the running
    // voice at once, unlike the mixer change further down.
    EXPECT_FLOAT_EQ(voice->settings.volume, 0.0f);
    EXPECT_TRUE(source->IsPlaying()) << "muted sources keep running silently";
    source->SetMute(false);
    mixer.SetFloat("Volume", -20.0f);
    driver.RunFrames(1);  // the system re-applies changed mixers each frame
    // The source's 0.5 times the mixer's 0.1 for -20 dB.
    EXPECT_NEAR(voice->settings.volume, 0.05f, 1e-4f);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithTheSource) {
    source->SetClip(blip);
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(blip, 0.5f);
    source->PlayOneShot(blip, 1.5f);
    EXPECT_EQ(source->OneShotCount(), 2u);
    // The clip took voice 1, so the one-shots are 2 and 3. Their scale multiplies the source's
    // volume: 0.8 * 0.5 = 0.4, while 0.8 * 1.5 = 1.2 is cut to 1.0. Limiting the scale alone would
    // give 0.8.
    EXPECT_FLOAT_EQ(backend->FindVoice(2)->settings.volume, 0.4f);
    EXPECT_FLOAT_EQ(backend->FindVoice(3)->settings.volume, 1.0f) << "clamped";
    source->Pause();
    EXPECT_TRUE(backend->FindVoice(2)->paused);
    source->Stop();
    EXPECT_EQ(source->OneShotCount(), 0u);
    EXPECT_EQ(backend->ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, MissingClipsAreLoggedOnceAndSkipped) {
    LogCapture log;
    source->SetClip("no/such/clip");
    // The repeat must stay silent, or code that sets a missing clip every frame would flood the
    // log.
    source->SetClip("no/such/clip");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend->VoicesStarted(), 0);
    // A key that climbs out of its folder is turned down as a key, with an error of its own, not
    // reported as a missing file.
    EXPECT_EQ(system->GetClip("../../etc/passwd"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a valid clip key"));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsIt) {
    source->SetClip(blip);
    source->SetLoop(true);
    source->Play();
    source->GetSceneObject().SetActive(false);
    EXPECT_EQ(backend->ActiveVoiceCount(), 0u);
    // Set while the object is inactive, so it is the activation below, with no call to Play, that
    // starts the clip.
    source->SetPlayOnEnable(true);
    source->GetSceneObject().SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->GetSceneObject().Destroy();
    // The clip loops and cannot run out, so only the destruction can have ended its voice by the
    // end of this frame.
    driver.RunFrames(1);
    EXPECT_EQ(backend->ActiveVoiceCount(), 0u);
}

// Counts the clips it decodes.
class CountingBackend : public NullAudioBackend {
public:
    AudioClipHandle LoadClip(const std::filesystem::path& file, float& lengthSeconds) override {
        // Counted before the base class tries the file, so a failed load would count too.
        ++decoded;
        return NullAudioBackend::LoadClip(file, lengthSeconds);
    }
    int decoded = 0;
};

TEST(AudioSystemTest, AClipDecodedOnFirstPlayCostsNothingUntilItPlays) {
    DataFolder data(std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    World world;
    world.Systems().Install(data);
    auto owned = std::make_unique<CountingBackend>();
    CountingBackend& backend = *owned;
    AudioSystem& audio = AudioSystem::Install(world, std::move(owned));
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();

    const std::shared_ptr<AudioClip> track =
        audio.GetClip("blip", AudioSystem::Decode::OnFirstPlay);
    ASSERT_NE(track, nullptr);
    // Asking again for a key must hand back the same shared clip, or each copy would be decoded
    // separately.
    EXPECT_EQ(audio.GetClip("blip", AudioSystem::Decode::OnFirstPlay), track);
    source.SetClip(track);
    EXPECT_EQ(backend.decoded, 0) << "asked for, set on a source, not yet played";
    EXPECT_FALSE(track->Loaded());

    source.Play();
    EXPECT_EQ(backend.decoded, 1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(track->Length(), 0.25f, 0.001f);
    source.Play();
    // Asked for here without OnFirstPlay, the key still finds the clip made earlier, already
    // decoded, so the count stays at 1.
    EXPECT_EQ(audio.GetClip("blip"), track);
    EXPECT_EQ(backend.decoded, 1) << "decoded once";

    LogCapture log;
    EXPECT_EQ(audio.GetClip("no/such/track", AudioSystem::Decode::OnFirstPlay), nullptr)
        << "a missing file is known at once";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no .wav or .ogg file"));
}

TEST(AudioSystemTest, AClipNotYetDecodedPlaysNothingOnceItsBackEndIsReplaced) {
    DataFolder data(std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    World world;
    world.Systems().Install(data);
    AudioSystem& audio = AudioSystem::Install(world, std::make_unique<NullAudioBackend>());
    const std::shared_ptr<AudioClip> track =
        audio.GetClip("blip", AudioSystem::Decode::OnFirstPlay);
    ASSERT_NE(track, nullptr);
    auto replacement = std::make_unique<CountingBackend>();
    CountingBackend& backend = *replacement;
    // A second Install in the same world replaces the back end the clip was made for. The clip
    // must not be decoded by the new one on its behalf, so playing it starts no voice and its
    // handle stays 0.
    AudioSystem::Install(world, std::move(replacement));
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(track);
    source.Play();
    EXPECT_EQ(track->Handle(), 0u);
    EXPECT_EQ(backend.decoded, 0);
    EXPECT_EQ(backend.VoicesStarted(), 0);
}

TEST(AudioSystemTest, AnUnopenableDeviceIsNotFatal) {
    // With no usable driver the default back end falls back to silence.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = AudioSystem::CreateDefaultBackend();
    // Put back before the first ASSERT, which leaves the function on failure and would let later
    // tests in this process meet the unusable driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(backend);
    EXPECT_FALSE(backend->IsDeviceOpen());
    float length = 0;
    // Even without a device the clip gets a non-zero handle, so loading does not depend on sound
    // output.
    EXPECT_NE(
        backend->LoadClip(
            std::filesystem::path(std::getenv("QUARN_DATA_DIR")) / "audio" / "blip.wav", length),
        0u);
}

TEST(AudioSystemTest, ClipsComeFromTheWorldsDataFolderAndWithoutOneNothingLoads) {
    DataFolder data(std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    World withData;
    withData.Systems().Install(data);
    AudioSystem& audio = AudioSystem::Install(withData, std::make_unique<NullAudioBackend>());
    EXPECT_EQ(audio.AudioFolder(), data.Sub("audio"));
    EXPECT_NE(audio.GetClip("blip"), nullptr);

    LogCapture log;
    // Each world has its own system and folder: the key that loads in the first world finds
    // nothing here.
    World without;
    AudioSystem& silent = AudioSystem::Install(without, std::make_unique<NullAudioBackend>());
    EXPECT_NE(&silent, &audio);
    EXPECT_EQ(silent.GetClip("blip"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no data folder"));
}

}  // namespace
}  // namespace Engine
