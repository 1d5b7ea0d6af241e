/*
 * Drives the audio manager's music through bus events and direct calls, then reads back the clip,
 * volume and state of the music source. A change does not take effect at once: PlayBGM waits about
 * a second and a half while the old track fades, then starts the new one near silence and raises
 * it. The times given to Seconds fall on either side of those moments, so changing the fade
 * lengths means working them out again. Captured log lines show which changes were cancelled and
 * which modes had no track.
 */
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "framework/vocab/GameMode.h"
#include "run/GameManager.h"
#include "tests/framework/audio/AudioFixture.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Testing {
namespace {

using Main::GameMode;

class AudioMusicTest : public AudioFixture {
protected:
    void SetUp() override { Build(); }

    /// The key of the clip the music source holds, "" for none.
    std::string MusicKey() {
        const auto& clip = Music().Clip();
        return clip ? clip->Key() : "";
    }
    /// Count of the log lines that contain text.
    static int Lines(const Engine::LogCapture& log, const std::string& text) {
        int count = 0;
        for (const auto& entry : log.Entries()) {
            // An entry adds one however often it holds the text, so the result counts messages,
            // not matches.
            count += entry.message.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(AudioMusicTest, EachModeHasItsTrack) {
    struct Case {
        int mode;
        const char* track;
    };
    // The track can't be worked out from the last digit: C10 and C20 share one, while C30 and C40
    // take the Normal one, and C12 is Hard where C22 is Hell.
    const std::vector<Case> cases = {
        {int(GameMode::Normal), "ingameBGM_Normal"}, {int(GameMode::Hard), "ingameBGM_Hard"},
        {int(GameMode::Hell), "ingameBGM_Hell"},     {int(GameMode::C4), "ingameBGM_C4"},
        {int(GameMode::C7), "ingameBGM_C7"},         {int(GameMode::C10), "ingameBGM_C10"},
        {int(GameMode::C11), "ingameBGM_Normal"},    {int(GameMode::C12), "ingameBGM_Hard"},
        {int(GameMode::C20), "ingameBGM_C10"},       {int(GameMode::C21), "ingameBGM_Hard"},
        {int(GameMode::C22), "ingameBGM_Hell"},      {int(GameMode::C29), "ingameBGM_C10"},
        {int(GameMode::C30), "ingameBGM_Normal"},    {int(GameMode::C31), "ingameBGM_Hard"},
        {int(GameMode::C39), "ingameBGM_C10"},       {int(GameMode::C40), "ingameBGM_Normal"},
        {int(GameMode::Sub1), "ingameBGM_Normal"},   {int(GameMode::Sub4), "ingameBGM_Normal"},
        {int(GameMode::Main), "ingameBGM_Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Main::ToString(static_cast<GameMode>(c.mode)));
        const auto clip = manager->IngameBGMFor(c.mode);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Key(), std::string("music/") + c.track);
    }
    // These modes fall back to the Hell clip with one message each. The capture is not cleared
    // between them, which works because each message carries its own mode number.
    Engine::LogCapture log;
    for (int mode : {45, 100, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(manager->IngameBGMFor(mode), manager->ingameBGM_Hell);
        EXPECT_EQ(Lines(log, "Mode " + std::to_string(mode) + " BGM not defined yet"), 1);
    }
}

// The steps add up: no music at 1.4 s, playing at 1.6 s below half of the 0.6 target, full volume
// by 3.2 s. The run's change repeats this over a playing track, so at 0.75 s the lobby clip is
// still held but quieter, and by 1.6 s it has been replaced.
TEST_F(AudioMusicTest, TheLobbyAndTheRunStartTheirMusicAfterTheFadeWait) {
    Bus().Dispatch("EnterLobby");
    Seconds(1.4);
    EXPECT_FALSE(Music().IsPlaying()) << "the new track waits for the fade";
    Seconds(0.2);
    ASSERT_TRUE(Music().IsPlaying());
    EXPECT_EQ(MusicKey(), "music/lobbyBGM");
    EXPECT_TRUE(Music().Loop());
    EXPECT_LT(Music().Volume(), 0.3f) << "it fades in from silence";
    Seconds(1.6);
    EXPECT_FLOAT_EQ(Music().Volume(), manager->bgmMaxVolume);

    // The run scene's manager holds the mode; without a start pack it is Normal.
    RunManagers managers{world};
    Bus().Dispatch("GameStart");
    Seconds(0.75);
    EXPECT_EQ(MusicKey(), "music/lobbyBGM");
    EXPECT_GT(Music().Volume(), 0.0f);
    EXPECT_LT(Music().Volume(), 0.3f) << "the old track fades out meanwhile";
    Seconds(0.85);
    EXPECT_EQ(MusicKey(), "music/ingameBGM_Normal");
    Seconds(1.6);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.6f);
}

TEST_F(AudioMusicTest, AMusicTrackIsDecodedOnlyWhenItFirstPlays) {
    const std::vector<Audio::AudioManager::Clip> tracks = {
        manager->lobbyBGM,       manager->ingameBGM_Normal, manager->ingameBGM_Hard,
        manager->ingameBGM_Hell, manager->ingameBGM_C4,     manager->ingameBGM_C5,
        manager->ingameBGM_C6,   manager->ingameBGM_C7,     manager->ingameBGM_C8,
        manager->ingameBGM_C9,   manager->ingameBGM_C10};
    for (const auto& track : tracks) {
        ASSERT_NE(track, nullptr);
        EXPECT_FALSE(track->Loaded()) << track->Key() << " was decoded at the start";
    }
    EXPECT_TRUE(manager->btnClickSound->Loaded()) << "short sounds stay ready at once";

    Bus().Dispatch("EnterLobby");
    Seconds(1.6);
    ASSERT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(manager->lobbyBGM->Loaded());
    // Starts at 1 because index 0 is the lobby track, which has just played and is loaded.
    for (std::size_t i = 1; i < tracks.size(); ++i) {
        EXPECT_FALSE(tracks[i]->Loaded()) << tracks[i]->Key() << " was decoded unplayed";
    }
    EXPECT_EQ(MusicKey(), "music/lobbyBGM");
}

TEST_F(AudioMusicTest, OnlyTheLastOfQuickMusicChangesStarts) {
    Engine::LogCapture log;
    struct Case {
        const char* name;
        std::vector<const char*> tracks;
    };
    const std::vector<Case> cases = {
        {"two changes", {"music/lobbyBGM", "music/ingameBGM_Hard"}},
        {"three changes", {"music/ingameBGM_C4", "music/ingameBGM_C5", "music/ingameBGM_C6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture and the voice counter span both cases, so the checks below compare
        // differences.
        const int cancelledBefore = Lines(log, "PlayBGM 被取消了");
        const int voicesBefore = Started();
        for (const char* track : c.tracks) {
            manager->PlayBGM(audio->GetClip(track)).Detach();
            // Half a second is shorter than the fade wait, so each new request finds the previous
            // one still waiting and cancels it. Three requests give two cancel messages and one
            // started voice.
            Seconds(0.5);
        }
        Seconds(1.5);
        EXPECT_EQ(MusicKey(), c.tracks.back());
        EXPECT_EQ(Started() - voicesBefore, 1) << "one track started";
        EXPECT_EQ(Lines(log, "PlayBGM 被取消了") - cancelledBefore, int(c.tracks.size()) - 1);
        // Long enough for a change that had survived its cancellation to start and replace the
        // clip.
        Seconds(3.0);
        EXPECT_EQ(MusicKey(), c.tracks.back());
    }
}

TEST_F(AudioMusicTest, StopFadesOutAndCancelsAWaitingChange) {
    manager->PlayBGM(manager->lobbyBGM).Detach();
    Seconds(3.5);
    ASSERT_FLOAT_EQ(Music().Volume(), 0.6f);
    // Stopped 0.5 s later, still inside its fade wait. The 3.5 s that follow outlast that wait, so
    // a surviving change would have swapped the clip. Stopping leaves the old clip on the source
    // at zero volume.
    manager->PlayBGM(manager->ingameBGM_Hard).Detach();
    Seconds(0.5);
    manager->StopBGM();
    Seconds(3.5);
    EXPECT_EQ(MusicKey(), "music/lobbyBGM") << "the waiting change never started";
    EXPECT_NEAR(Music().Volume(), 0.0f, 1e-4f);
}

TEST_F(AudioMusicTest, PauseAndResumeHoldTheMusicButMutedMusicStaysPaused) {
    manager->PauseBGM();  // nothing plays: nothing to hold
    EXPECT_FALSE(Music().IsPaused());
    manager->PlayBGM(manager->lobbyBGM).Detach();
    Seconds(2.0);
    ASSERT_TRUE(Music().IsPlaying());

    manager->PauseBGM();
    EXPECT_TRUE(Music().IsPaused());
    manager->ResumeBGM();
    EXPECT_TRUE(Music().IsPlaying());

    // Pausing comes before muting, so the source is already held when the resume is refused.
    manager->PauseBGM();
    manager->SetMusicMute(true);
    manager->ResumeBGM();
    EXPECT_TRUE(Music().IsPaused()) << "muted music is not resumed";
    manager->SetMusicMute(false);
    manager->PlayBGM(manager->ingameBGM_C9).Detach();
    Seconds(2.0);
    EXPECT_TRUE(Music().IsPlaying()) << "the next music change starts it again";
    EXPECT_EQ(MusicKey(), "music/ingameBGM_C9");
}

TEST_F(AudioMusicTest, AManagerDestroyedDuringAMusicChangeEndsItQuietly) {
    manager->PlayBGM(manager->lobbyBGM).Detach();
    Seconds(0.5);
    // Falls inside the fade wait. The manager pointer must not be used from here on, so its
    // existence is asked through the static call.
    object->Destroy();
    Seconds(2.0);  // the waiting change ends without touching the manager
    EXPECT_FALSE(Audio::AudioManager::IsExist());
}

}  // namespace
}  // namespace Quarn::Testing
