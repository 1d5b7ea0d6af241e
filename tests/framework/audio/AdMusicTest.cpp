/*
 * Checks how an advertisement treats the music: it pauses while the advertisement shows and
 * resumes once that closes, whether or not the reward was earned, unless the player muted it. The
 * tests install the audio system in the world of the base fixture, start the advertisement
 * service, preload, script the outcome and then show. The second test builds no audio manager, to
 * prove that a show does not bring one into being.
 */
#include <filesystem>
#include <memory>

#include "content/audio/AudioManagerObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/SceneManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/playstate/AppServices.h"
#include "tests/framework/ads/AdFixture.h"

namespace Quarn::Testing {
namespace {

class AdMusicTest : public AdFixture {
protected:
    void InstallAudio() {
        Engine::AudioSystem& audio =
            Engine::AudioSystem::Install(world_, std::make_unique<Engine::NullAudioBackend>());
        audio.SetAudioFolder(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "audio");
    }
    Audio::AudioManager& BuildAudio() {
        InstallAudio();
        Engine::SceneObject& object =
            Content::BuildAudioManager(world_.GetSceneManager().ActiveScene(), Main::AppServices{});
        Audio::AudioManager& audio = *object.GetComponent<Audio::AudioManager>();
        // Set before EnterLobby asks for the lobby track, so a clip from the source tree's data
        // folder is what plays.
        audio.lobbyBGM = Engine::AudioSystem::Of(world_).GetClip("blip");
        Frame();
        return audio;
    }
};

TEST_F(AdMusicTest, TheMusicHoldsWhileTheAdvertisementIsOnScreen) {
    Audio::AudioManager& audio = BuildAudio();
    Engine::AudioSource& music = *audio.bgmAudioSource.Get();
    Bus().Dispatch("EnterLobby");
    Frames(120);  // two seconds: the lobby track plays
    ASSERT_TRUE(music.IsPlaying());
    InitializeService();

    struct Case {
        const char* name;
        Engine::RewardedAds::ShowScript script;
    };
    for (const Case& c :
         {Case{"watched", Engine::RewardedAds::ShowScript::Reward},
          Case{"closed early", Engine::RewardedAds::ShowScript::CloseBeforeReward}}) {
        SCOPED_TRACE(c.name);
        // Both outcomes run on the same music source, so the second pass also depends on the first
        // having given the music back.
        Preload();
        Ads().ScriptShow(c.script);
        ShowAD("asker");
        EXPECT_TRUE(music.IsPaused()) << "paused as the advertisement shows";
        Frames(3);
        EXPECT_TRUE(music.IsPlaying()) << "resumed once it closed";
    }

    // Music the player muted stays held after an advertisement.
    audio.SetMusicMute(true);
    Preload();
    Ads().ScriptShow(Engine::RewardedAds::ShowScript::Reward);
    ShowAD("asker");
    Frames(3);
    EXPECT_TRUE(music.IsPaused());
}

TEST_F(AdMusicTest, AnAdvertisementNeverCreatesAnAudioManager) {
    InstallAudio();
    InitializeService();
    Preload();
    Ads().ScriptShow(Engine::RewardedAds::ShowScript::Reward);
    ShowAD("asker");
    Frames(3);
    // The advertisement ran to its end, so the absent manager is not just the result of a show
    // that failed.
    EXPECT_EQ(log_, (std::vector<std::string>{"OnADFinished", "asker"}));
    EXPECT_FALSE(Audio::AudioManager::IsExist());
    EXPECT_EQ(world_.FindFirstActive<Audio::AudioManager>(), nullptr);
}

}  // namespace
}  // namespace Quarn::Testing
