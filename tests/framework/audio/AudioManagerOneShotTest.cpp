/*
 * Counts the voices that start around calls into the audio manager to check when a one-shot sound
 * is let through and at what pitch. Three ways of playing are wrapped in one signature, so that
 * the cool-down and pause tests can run the same steps over each. Time advances only when a test
 * steps frames of 0.05 s, which makes the cool-down limits exact. The later tests read mixer
 * parameters and the last voice to see how the game speed reaches the sound.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/framework/audio/AudioFixture.h"

namespace Quarn::Testing {
namespace {

using Audio::AudioManager;

class AudioOneShotTest : public AudioFixture {
protected:
    void SetUp() override { Build(); }

    using Path = std::function<void(AudioManager&, const AudioManager::Clip&, float clipCD)>;
    struct NamedPath {
        const char* name;
        Path play;
    };
    // Gives the three play methods one shape by fixing the volume at 1 and, for the pitch path,
    // the extra pitch at 1.5. The names are more than labels: the pause test compares them to find
    // the path that runs on real time.
    static std::vector<NamedPath> Paths() {
        return {
            {"game clock", [](AudioManager& m, const AudioManager::Clip& c,
                              float cd) { m.PlayNormalOneShot(c, 1.0f, cd); }},
            {"pitch", [](AudioManager& m, const AudioManager::Clip& c,
                         float cd) { m.PlayPitchOneShot(c, 1.0f, cd, 1.5f); }},
            {"real clock", [](AudioManager& m, const AudioManager::Clip& c,
                              float cd) { m.PlayNonStopClip(c, 1.0f, cd); }},
        };
    }
};

TEST_F(AudioOneShotTest, EachPathKeepsACoolDownPerClip) {
    struct Case {
        const char* name;
        float clipCD;
        std::vector<int> framesBetween;  // frames stepped before each further call
        // Includes the first call, which comes before any of the steps in framesBetween. With {0,
        // 0} there are three calls in one frame: a cool-down of 0.1 lets one through, a cool-down
        // of 0 lets all three through.
        int expectedPlays;
    };
    const std::vector<Case> cases = {
        {"same frame, cool-down 0.1", 0.1f, {0, 0}, 1},
        {"one frame later is still inside it", 0.1f, {1}, 1},
        {"0.1 s later plays again", 0.1f, {2}, 2},
        {"a cool-down below 0 plays every call", -1.0f, {0, 0, 0}, 4},
        {"a cool-down of 0 plays every call", 0.0f, {0, 0}, 3},
    };
    // Runs on across both loops and is never reset, so 3 paths times 5 cases use 15 different
    // clips, the keys 12 to 26. The remainder by 20 would keep the index at 31 or below if cases
    // were added.
    int clipIndex = 0;
    for (const NamedPath& path : Paths()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.name);
            // A fresh clip per case, so earlier cases leave no cool-down behind.
            auto clip = audio->GetClip(kClipKeys[12 + clipIndex++ % 20]);
            Frames(10);
            // Read after the ten frames, so only the calls of this case are counted.
            const int before = Started();
            path.play(*manager, clip, c.clipCD);
            for (int frames : c.framesBetween) {
                Frames(frames);
                path.play(*manager, clip, c.clipCD);
            }
            EXPECT_EQ(Started() - before, c.expectedPlays);
        }
    }
}

// No frame is stepped between the four calls, so they all fall inside a 0.1 s cool-down. Were it
// shared between clips or between paths, some would be dropped and the total would be less than 4.
// The counts per source, 2 + 1 + 1, show where each sound went.
TEST_F(AudioOneShotTest, CoolDownsAreKeptApartByClipAndByPath) {
    auto hit = audio->GetClip("sfx/arrowHit");
    auto death = audio->GetClip("sfx/enemyDeath");
    const int before = Started();
    manager->PlayNormalOneShot(hit, 1.0f, 0.1f);
    manager->PlayNormalOneShot(death, 1.0f, 0.1f);  // another clip
    manager->PlayNonStopClip(hit, 1.0f, 0.1f);      // another path
    manager->PlayPitchOneShot(hit, 1.0f, 0.1f, 2.0f);
    EXPECT_EQ(Started() - before, 4);
    EXPECT_EQ(GameClock().OneShotCount(), 2u);
    EXPECT_EQ(NonStop().OneShotCount(), 1u);
    EXPECT_EQ(Pitched().OneShotCount(), 1u);
}

TEST_F(AudioOneShotTest, WhileThePauseHoldsGameClockCoolDownsStandStillButTheRealClockRuns) {
    auto clip = audio->GetClip("sfx/arrowHit");
    world.GetTime().timeScale = 0.0f;
    Frame();
    // The same clip goes through each path in turn, and the first call on each still plays
    // although the clip has just sounded on another.
    for (const NamedPath& path : Paths()) {
        SCOPED_TRACE(path.name);
        const int before = Started();
        path.play(*manager, clip, 0.1f);
        Frames(10);  // half a real second
        path.play(*manager, clip, 0.1f);
        // The conversion to std::string compares the text; two const char pointers would be
        // compared by address.
        const bool realClock = std::string(path.name) == "real clock";
        EXPECT_EQ(Started() - before, realClock ? 2 : 1);
    }
    world.GetTime().timeScale = 1.0f;
    // Two frames at speed 1 are 0.1 s of game time, just enough to end the cool-down that the
    // normal path began during the pause. The ten paused frames added nothing to it.
    Frames(2);
    const int before = Started();
    manager->PlayNormalOneShot(clip, 1.0f, 0.1f);
    EXPECT_EQ(Started() - before, 1) << "game time moved on again";
}

// The expected pitch is the game speed times the extra pitch, and the shifter is its inverse: 2
// times 1.5 gives 3 and 1/3. No frame is stepped after the speed changes, so PlayClip itself must
// set the values.
TEST_F(AudioOneShotTest, ExtraPitchChoosesThePathAndSetsThePitchMixer) {
    struct Case {
        const char* name;
        float timeScale;
        float extraPitch;
        bool onPitchPath;
        float pitch;
        float shifter;
    };
    const std::vector<Case> cases = {
        {"no extra pitch plays on the game clock", 1.0f, 0.0f, false, 1.0f, 1.0f},
        {"extra pitch 2 at speed 1", 1.0f, 2.0f, true, 2.0f, 0.5f},
        {"extra pitch 2 at speed 0.5", 0.5f, 2.0f, true, 1.0f, 1.0f},
        {"extra pitch 1.5 at speed 2", 2.0f, 1.5f, true, 3.0f, 1.0f / 3.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both parameters stops one case from passing on the values of another. It also
        // lets the plain path show that it leaves the pitch mixer alone.
        manager->pitchShotAudioMixer->ClearFloat("Pitch");
        manager->pitchShotAudioMixer->ClearFloat("PitchShifter");
        world.GetTime().timeScale = c.timeScale;
        // Sounds of earlier cases may still be playing, so each source is judged by its growth,
        // and exactly one of the two must grow.
        const size_t pitched = Pitched().OneShotCount();
        const size_t plain = GameClock().OneShotCount();
        manager->PlayClip(audio->GetClip(kClipKeys[12 + index++]), 1.0f, 0.1f, c.extraPitch);
        EXPECT_EQ(Pitched().OneShotCount() - pitched, c.onPitchPath ? 1u : 0u);
        EXPECT_EQ(GameClock().OneShotCount() - plain, c.onPitchPath ? 0u : 1u);
        EXPECT_FLOAT_EQ(Param(manager->pitchShotAudioMixer, "Pitch"), c.pitch);
        EXPECT_FLOAT_EQ(Param(manager->pitchShotAudioMixer, "PitchShifter"), c.shifter);
        ASSERT_NE(LastVoice(), nullptr);
        EXPECT_FLOAT_EQ(LastVoice()->settings.pitch, c.pitch) << "the mixer's pitch is heard";
    }
}

TEST_F(AudioOneShotTest, GameClockMixersFollowTheGameSpeed) {
    struct Case {
        float timeScale;
        float pitch;
        float shifter;
    };
    // At 0 the shifter keeps the last finite value; sounds started then play at the
    // slowest rate the back end allows.
    const std::vector<Case> cases = {
        {2.0f, 2.0f, 0.5f}, {0.5f, 0.5f, 2.0f}, {0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        world.GetTime().timeScale = c.timeScale;
        Frames(3);  // the listener looks every 0.1 s of real time
        for (Engine::AudioMixer* mixer :
             {manager->oneShotAudioMixer, manager->pitchShotAudioMixer}) {
            EXPECT_FLOAT_EQ(Param(mixer, "Pitch"), c.pitch) << mixer->Name();
            EXPECT_FLOAT_EQ(Param(mixer, "PitchShifter"), c.shifter) << mixer->Name();
        }
    }
    world.GetTime().timeScale = 2.0f;
    Frames(3);
    Frames(2);
    manager->PlayBroFireSound();
    ASSERT_NE(LastVoice(), nullptr);
    EXPECT_FLOAT_EQ(LastVoice()->settings.pitch, 2.0f);
}

// The three frames before the click give the time scale listener 0.15 s to notice the pause, so a
// pitch of 1 shows that this source is out of its reach.
TEST_F(AudioOneShotTest, TheRealClockSourcePlaysThroughAPause) {
    world.GetTime().timeScale = 0.0f;
    Frames(3);
    manager->PlayBtnClickSound();
    const auto* voice = LastVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(LastClip(), "blip");
    EXPECT_FLOAT_EQ(voice->settings.pitch, 1.0f) << "the game speed never touches it";
    EXPECT_EQ(NonStop().OneShotCount(), 1u);
    Frames(10);  // half a second of real time: the short clip has run out
    // The count must fall to 0 first; otherwise the 1 after the second click could still be the
    // first sound.
    EXPECT_EQ(NonStop().OneShotCount(), 0u);
    manager->PlayBtnClickSound();
    EXPECT_EQ(NonStop().OneShotCount(), 1u) << "its cool-down ran on real time";
}

TEST_F(AudioOneShotTest, AClipThatHasNoFilePlaysNothing) {
    manager->swordHit = audio->GetClip("sfx/doesNotExist");
    ASSERT_EQ(manager->swordHit, nullptr);
    const int before = Started();
    manager->PlayNormalOneShot(manager->swordHit, 1.0f, 0.1f);
    // Takes the other path with a cool-down below 0, so that a running cool-down cannot be the
    // reason for the silence.
    manager->PlayClip(manager->swordHit, 1.0f, -1.0f, 2.0f);
    EXPECT_EQ(Started(), before);
}

}  // namespace
}  // namespace Quarn::Testing
