// AudioManager: the game's music and sound effects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/Tween.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "framework/audio/RunSoundHook.h"
#include "framework/events/EventArgs.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class AudioMixer;
class AudioSource;
class Preferences;
}  // namespace Engine

#include "framework/events/SubscriptionList.h"

namespace Quarn::Audio {

/// Plays all music and sound. One music source cross-fades between the lobby music and the
/// in-run track of the mode being played; three one-shot paths play effects: the game-clock
/// path (combat sounds, its mixer follows the game speed), the pitch path (skill and hazard
/// sounds with an extra pitch) and the real-clock path (interface sounds and jingles, heard
/// also while the game is paused). Every one-shot has a cool-down per clip and path, so a
/// flurry of hits does not stack the same clip.
///
/// Sources, mixers and clips are authored on the object by the start scene; the code never
/// creates them, and a missing one (a clip without a file) just plays nothing. The mute
/// switches live in the preferences "SoundMute" and "MusicMute" (1 muted, 0 not), read at start
/// and written on every change. App-wide: it must come from the start scene, at its root.
class AudioManager : public Framework::GlobalSingleton<AudioManager> {
public:
    using Clip = std::shared_ptr<Engine::AudioClip>;

    // --- authored -----------------------------------------------------------------------
    Engine::Ref<Engine::AudioSource> nonTimeScaleOneShotAudio;
    Engine::Ref<Engine::AudioSource> bgmAudioSource;
    Engine::Ref<Engine::AudioSource> pitchShotAudioSource;
    /// Mixer of the pitch source (parameters "Pitch" and "PitchShifter"); owned by the world's
    /// audio system.
    Engine::AudioMixer* pitchShotAudioMixer = nullptr;
    Engine::Ref<Engine::AudioSource> oneShotAudioSource;
    /// Mixer of the game-clock source, with the same two parameters.
    Engine::AudioMixer* oneShotAudioMixer = nullptr;
    Clip ingameBGM_Normal, ingameBGM_Hard, ingameBGM_Hell, ingameBGM_C4, ingameBGM_C5, ingameBGM_C6,
        ingameBGM_C7, ingameBGM_C8, ingameBGM_C9, ingameBGM_C10;
    Clip lobbyBGM;
    /// Seconds of a music fade and of the wait before a new track starts.
    float fadeDuration = 1.5f;
    /// Music volume at the end of a fade-in.
    float bgmMaxVolume = 0.6f;
    Clip broFireAttack, broAimSound, btnClickSound, btnCloseSound, btnSelectSound, btnMoneySound,
        enterGame, shootArrow, enemyDeath, getBuff, getFlagBuff, arrowHit, swordHit, heroHurt,
        gameOver, victory, arrowThunder, swordThunder, selectWeapon, selectScroll, meetBoss,
        chooseNode, angel, merchant, blackSmith, devil, randomScrollGet;
    /// Where the mute switches are kept; without it they work for this run only.
    Engine::Preferences* preferences = nullptr;

    // --- one-shots ----------------------------------------------------------------------
    /// Skill, projectile and hazard sounds: an extraPitch of exactly 0 plays on the game-clock
    /// path, any other on the pitch path.
    void PlayClip(const Clip& clip, float volume, float clipCD, float extraPitch);
    /// Plays on the game-clock path; cool-down counted in game time.
    void PlayNormalOneShot(const Clip& clip, float volume, float clipCD);
    /// Sets the pitch mixer to time scale × extraPitch, then plays on the pitch path
    /// (cool-down in game time).
    void PlayPitchOneShot(const Clip& clip, float volume, float clipCD, float extraPitch);
    /// Plays on the real-clock path; cool-down counted in real time.
    void PlayNonStopClip(const Clip& clip, float volume, float clipCD);

    // --- mute ---------------------------------------------------------------------------
    /// Mutes or unmutes the three one-shot sources and stores "SoundMute".
    void SetSoundMute(bool isMute);
    /// Mutes or unmutes the music source and stores "MusicMute".
    void SetMusicMute(bool isMute);
    /// Both switches at once.
    void SetMute(bool isMute);
    /// True only when sound and music are both muted.
    bool IsMute() const { return isSoundMute && isMusicMute; }
    bool IsSoundMute() const { return isSoundMute; }
    bool IsMusicMute() const { return isMusicMute; }

    // --- music --------------------------------------------------------------------------
    /// Fades the music out, waits fadeDuration real seconds, then starts the clip looping and
    /// fades it in. A newer change cancels one that is still waiting.
    Engine::Task<void> PlayBGM(Clip clip);
    /// Fades the music out and cancels a waiting change.
    void StopBGM();
    /// Pauses the music when it plays (an advertisement is on screen).
    void PauseBGM();
    /// Resumes the music unless it is muted.
    void ResumeBGM();
    /// The in-run track of a mode (the Hell track, logged, for a mode without one).
    Clip IngameBGMFor(int mode) const;
    /// Bus handler of "EnterLobby".
    void PlayLobbyBGM(Event::EventArgs& args);
    /// Bus handler of "GameStart": the track of the run manager's mode.
    void PlayIngameBGM(Event::EventArgs& args);

    // --- run sound hooks ----------------------------------------------------------------
    /// Bus handler of "GameStart": hooks the running game's events through the run's side
    /// (RunSounds), the hero's once it exists.
    void RegisterIngameSound(Event::EventArgs& args);
    /// Bus handler of "GameOver" and "Victory": removes every run hook.
    void UnregisterIngameSound(Event::EventArgs& args);
    /// Whether the hero's sounds are hooked (from the hero's spawn to the run's end).
    bool HeroSoundsHooked() const { return runHook_ != nullptr && runHook_->HeroHooked(); }

    // Entry points for the run's and the hero's events (a kill, the boss met, a buff picked up,
    // arrow and sword hits, a volley, thunder hits, a health change); the run's hook calls them.
    // The hero's sound only while HeroSoundsHooked().
    void OnEnemyDeathSound();
    void OnBigBossMeetSound();
    /// A flag buff sounds on the game clock, every other buff on the real clock.
    void OnPlayerGetBuffSound(const std::string& source, const std::string& key, float value);
    void OnHeroArrowHit(std::int64_t damage, bool crit, bool hyperCrit);
    void OnHeroSwordHit(std::int64_t damage, bool crit, bool hyperCrit);
    void OnHeroArrowShoot();
    void OnHeroArrowThunderHit(float damage);
    void OnHeroSwordThunderHit(float damage, bool spread);
    /// Damage origins that hurt audibly: an enemy's collision and an enemy's attack.
    static constexpr int kOriginEnemyCollision = 6;
    static constexpr int kOriginEnemyAttack = 7;
    /// The hero's health change: heroHurt for damage (change < 0) from an enemy.
    void OnHeroHealthValueChange(int damageOrigin, std::int64_t change);

    // --- editor-set buttons and animation events ----------------------------------------
    void PlayEnterGameSound();
    /// The four button sounds of ButtonScaleSoundEffect, on the real clock.
    void PlayBtnClickSound();
    void PlayBtnCloseSound();
    void PlayBtnSelectSound();
    void PlayBtnMoneySound();
    /// The rival companion's aim and shot, for its animation's events (on the game clock).
    void PlayBroAimSound();
    void PlayBroFireSound();

    /// Game-speed handler: sets "Pitch" to s and "PitchShifter" to 1 / s on both mixers
    /// (the shifter keeps its value at s = 0).
    void UpdateMixerPitch(float timeScale);

    /// Reads the mute switches, registers the bus handlers and follows the game speed.
    void OnStart() override;
    /// Removes the bus and time-scale handlers so nothing calls a dead manager.
    void OnDestroy() override;

private:
    using CooldownMap = std::map<const Engine::AudioClip*, double>;

    static bool CoolDownAllows(CooldownMap& map, const Clip& clip, double now, float clipCD);
    void PlayOn(Engine::AudioSource* source, CooldownMap& map, double now, const Clip& clip,
                float volume, float clipCD);
    void WritePreference(const char* key, bool value);
    void FadeBGM(float to);
    void UnhookRunManager();

    // Bus sounds.
    void OnStartSelectScroll(Event::EventArgs&);
    void OnStartSelectWeapon(Event::EventArgs&);
    void OnGameOverSound(Event::EventArgs&);
    void OnVictorySound(Event::EventArgs&);
    void OnTriggerNextArea(Event::EventArgs&);
    void OnMeetAngel(Event::EventArgs&);
    void OnMeetDevil(Event::EventArgs&);
    void OnMeetBlackSmith(Event::EventArgs&);
    void OnMeetMerchant(Event::EventArgs&);
    void OnGetAndShowScroll(Event::EventArgs&);
    void SubscribeBus();

    /// The music change that waits to start its track.
    std::shared_ptr<Engine::CancellationSource> cts;
    bool isSoundMute = false;
    bool isMusicMute = false;
    CooldownMap _nextPlayTime, _nextNonStopPlayTime, _nextPitchPlayTime;

    Engine::Tween bgmFade_;
    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
    // The running game's events hooked to the sounds, from "GameStart" to the run's end.
    std::unique_ptr<RunSoundHook> runHook_;
};

}  // namespace Quarn::Audio
