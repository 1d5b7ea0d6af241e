/*
 * Changes the game speed and records what the time scale listener announces. The listener compares
 * the speed with the last one it saw at intervals of real time, so each test holds a speed for
 * longer than an interval when it wants it noticed, and for less when it does not. A journal
 * subscribed to the three events keeps their order, and the last test follows the same events into
 * a looping audio source.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/audio/TimeScaleAudioSource.h"
#include "tests/framework/audio/AudioFixture.h"

namespace Quarn::Testing {
namespace {

using Main::TimeScaleListener;

/// Writes what the listener announces.
struct Journal {
    std::vector<std::string> lines;
    void Pause() { lines.push_back("pause"); }
    void Unpause() { lines.push_back("unpause"); }
    // std::to_string gives six decimals, so the first three characters turn 0.5 from "0.500000"
    // into "0.5".
    void Update(float scale) { lines.push_back("update " + std::to_string(scale).substr(0, 3)); }
};

class TimeScaleListenerTest : public AudioFixture {
protected:
    // Subscribes before the first frame, so nothing is missed. Build is not called here; the last
    // test relies on the journal being the only lasting subscriber to OnTimePause.
    void SetUp() override {
        listener = TimeScaleListener::Instance();
        listener->OnTimePause.Add(&journal, &Journal::Pause);
        listener->OnTimeUnpause.Add(&journal, &Journal::Unpause);
        listener->OnTimeScaleUpdate.Add(&journal, &Journal::Update);
        Frame();
    }
    TimeScaleListener* listener = nullptr;
    Journal journal;
};

TEST_F(TimeScaleListenerTest, ChangesOfTheTimeScaleAreAnnounced) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<float> scales;  // each held for 0.2 s of real time
        Lines heard;
    };
    // Pause or unpause comes before the update. Any change to a speed above 0 counts as an
    // unpause, even from 2.0 to 0.5 with no pause before it.
    const std::vector<Case> cases = {
        {"pause", {0.0f}, {"pause", "update 0.0"}},
        {"resume", {0.0f, 1.0f}, {"pause", "update 0.0", "unpause", "update 1.0"}},
        {"speed up counts as a resumption", {2.0f}, {"unpause", "update 2.0"}},
        {"slow down", {2.0f, 0.5f}, {"unpause", "update 2.0", "unpause", "update 0.5"}},
        {"no change", {1.0f, 1.0f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returning to 1 may itself be announced, so the listener gets 0.3 s to see it before the
        // journal is emptied.
        world.GetTime().timeScale = 1.0f;
        Seconds(0.3);
        journal.lines.clear();
        for (float scale : c.scales) {
            world.GetTime().timeScale = scale;
            Seconds(0.2);
        }
        EXPECT_EQ(journal.lines, c.heard);
        EXPECT_FLOAT_EQ(listener->lastTimeScale, c.scales.back());
    }
}

// The listener samples the speed and does not follow each write. The single frame at 0 has to fall
// between two looks; a longer one would be announced.
TEST_F(TimeScaleListenerTest, AChangeUndoneWithinOneIntervalIsNotSeen) {
    Seconds(0.3);
    journal.lines.clear();
    world.GetTime().timeScale = 0.0f;
    Frame();  // 0.05 s: less than the interval
    world.GetTime().timeScale = 1.0f;
    Seconds(0.5);
    EXPECT_TRUE(journal.lines.empty());
}

struct Thrower {
    void Fail() { throw std::runtime_error("listener broke"); }
};

TEST_F(TimeScaleListenerTest, AListenerThatThrowsEndsTheMonitoring) {
    Thrower thrower;
    listener->OnTimePause.Add(&thrower, &Thrower::Fail);
    world.GetTime().timeScale = 0.0f;
    Seconds(0.2);
    EXPECT_FALSE(listener->IsMonitoring());
    // Drops what the journal heard of the pause itself, so the check below covers only the time
    // after the exception.
    journal.lines.clear();
    world.GetTime().timeScale = 1.0f;
    Seconds(0.5);
    EXPECT_TRUE(journal.lines.empty()) << "no further events in this app run";
}

TEST_F(TimeScaleListenerTest, AnAmbientSourcePausesWithTheGame) {
    Engine::SceneObject& fire = world.CreateObject("Fire");
    auto& source = fire.AddComponent<Engine::AudioSource>();
    source.SetClip(audio->GetClip("blip"));
    source.SetLoop(true);
    fire.AddComponent<Audio::TimeScaleAudioSource>();
    source.Play();
    Frame();
    struct Step {
        float scale;
        bool paused;
    };
    // The second resumption goes to 2.0, to show that the source wakes at any running speed and
    // not just at 1.
    for (const Step step :
         {Step{0.0f, true}, Step{1.0f, false}, Step{0.0f, true}, Step{2.0f, false}}) {
        SCOPED_TRACE(step.scale);
        world.GetTime().timeScale = step.scale;
        Seconds(0.2);
        EXPECT_EQ(source.IsPaused(), step.paused);
        EXPECT_EQ(source.IsPlaying(), !step.paused);
    }
    fire.Destroy();
    // The destroyed object's component is gone after this frame and must have taken its own
    // subscription with it.
    Frame();
    EXPECT_EQ(listener->OnTimePause.Count(), 1u) << "only the journal is left";
}

}  // namespace
}  // namespace Quarn::Testing
