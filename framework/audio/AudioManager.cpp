/*
 * Plays one-shot effects over three source paths, swaps music tracks with fades, and turns bus
 * events into both. Effects end in PlayOn, which pairs one source with one cool-down map and one
 * clock, so the paths never hold each other back. A music change is a coroutine: it fades the old
 * track out, waits, then starts the new one, and cts is the handle by which a later change cancels
 * that wait. OnStart applies the stored mute switches before it subscribes to the bus and to the
 * time scale. OnDestroy undoes the subscriptions, the run hook and the fade, because they all
 * reach back into this object.
 */
#include "framework/audio/AudioManager.h"

#include <exception>
#include <optional>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/audio/TimeScaleListener.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Audio {

namespace {
// Seconds between two plays of the same clip on one path, shared by the sounds that this class
// triggers itself; callers of the public play methods pass their own.
constexpr float kSoundCD = 0.1f;
constexpr const char* kSoundMuteKey = "SoundMute";
constexpr const char* kMusicMuteKey = "MusicMute";
}  // namespace

// --- one-shots -------------------------------------------------------------------------------

bool AudioManager::CoolDownAllows(CooldownMap& map, const Clip& clip, double now, float clipCD) {
    // A negative cool-down skips the map altogether: the clip plays and leaves no entry, so it
    // neither obeys nor extends a wait set by another call. Zero is different, since it still
    // respects an earlier entry and records a new one.
    if (clipCD < 0.0f) {
        return true;
    }
    // The key is the clip's address, so the same sound loaded as two objects would cool down
    // separately. The map does not keep the clip alive.
    auto found = map.find(clip.get());
    // The stored value is the earliest time of the next play. With a cool-down of 0.1, a clip
    // played at 10.0 is refused at 10.05 and allowed at 10.2. A refusal leaves the entry as it
    // was, so constant requests cannot silence a clip for good.
    if (found != map.end() && now < found->second) {
        return false;
    }
    map[clip.get()] = now + clipCD;
    return true;
}

// The source, map and clock must belong to the same path: times from the game clock and the real
// clock drift apart, so mixing them in one map would block clips for arbitrary spans.
void AudioManager::PlayOn(Engine::AudioSource* source, CooldownMap& map, double now,
                          const Clip& clip, float volume, float clipCD) {
    // A clip the data folder does not have was logged when it was loaded; it plays nothing.
    if (!clip || source == nullptr) {
        // Leaving before the cool-down check means that a request which cannot sound does not use
        // up the clip's turn.
        return;
    }
    if (CoolDownAllows(map, clip, now, clipCD)) {
        source->PlayOneShot(clip, volume);
    }
}

void AudioManager::PlayClip(const Clip& clip, float volume, float clipCD, float extraPitch) {
    if (extraPitch == 0.0f) {
        PlayNormalOneShot(clip, volume, clipCD);
    } else {
        PlayPitchOneShot(clip, volume, clipCD, extraPitch);
    }
}

void AudioManager::PlayNormalOneShot(const Clip& clip, float volume, float clipCD) {
    PlayOn(oneShotAudioSource.Get(), _nextPlayTime, GetWorld().GetTime().time, clip, volume,
           clipCD);
}

void AudioManager::PlayPitchOneShot(const Clip& clip, float volume, float clipCD,
                                    float extraPitch) {
    if (pitchShotAudioMixer != nullptr) {
        // Game speed and extra pitch multiply: at time scale 0.5 and extraPitch 1.5 the mixer gets
        // "Pitch" 0.75 and "PitchShifter" about 1.33. The mixer is set before the cool-down is
        // checked, so a refused clip changes it too. UpdateMixerPitch writes the same two
        // parameters, and the last writer wins.
        const float pitch = GetWorld().GetTime().timeScale * extraPitch;
        pitchShotAudioMixer->SetFloat("Pitch", pitch);
        // At time scale 0 the reciprocal would divide by zero, so the shifter keeps its last
        // value.
        if (pitch != 0.0f) {
            pitchShotAudioMixer->SetFloat("PitchShifter", 1.0f / pitch);
        }
    }
    PlayOn(pitchShotAudioSource.Get(), _nextPitchPlayTime, GetWorld().GetTime().time, clip, volume,
           clipCD);
}

void AudioManager::PlayNonStopClip(const Clip& clip, float volume, float clipCD) {
    // Unscaled time keeps this cool-down running while the game clock stands still; in game time,
    // a clip played during a pause would stay blocked until the game went on.
    PlayOn(nonTimeScaleOneShotAudio.Get(), _nextNonStopPlayTime, GetWorld().GetTime().unscaledTime,
           clip, volume, clipCD);
}

void AudioManager::UpdateMixerPitch(float timeScale) {
    for (Engine::AudioMixer* mixer : {oneShotAudioMixer, pitchShotAudioMixer}) {
        if (mixer == nullptr) {
            continue;
        }
        // The two values are reciprocals, so their product stays 1: at double speed "Pitch" is 2
        // and "PitchShifter" 0.5.
        mixer->SetFloat("Pitch", timeScale);
        if (timeScale != 0.0f) {
            mixer->SetFloat("PitchShifter", 1.0f / timeScale);
        }
    }
}

// --- mute ------------------------------------------------------------------------------------

void AudioManager::WritePreference(const char* key, bool value) {
    if (preferences == nullptr) {
        return;
    }
    // Stored as a number because OnStart reads the switch back with GetInt and treats exactly 1 as
    // muted.
    preferences->SetInt(key, value ? 1 : 0);
    // A failed save is only logged; the caller goes on, so the mute still takes effect in this
    // session.
    if (!preferences->Save()) {
        Engine::Log::Warning("AudioManager: the setting {} could not be stored", key);
    }
}

void AudioManager::SetSoundMute(bool isMute) {
    WritePreference(kSoundMuteKey, isMute);
    isSoundMute = isMute;
    for (auto* source :
         {nonTimeScaleOneShotAudio.Get(), pitchShotAudioSource.Get(), oneShotAudioSource.Get()}) {
        if (source != nullptr) {
            source->SetMute(isMute);
        }
    }
}

void AudioManager::SetMusicMute(bool isMute) {
    WritePreference(kMusicMuteKey, isMute);
    isMusicMute = isMute;
    if (Engine::AudioSource* music = bgmAudioSource.Get()) {
        // Only the mute flag changes: the track is neither stopped nor paused, and a running fade
        // or a waiting track change carries on.
        music->SetMute(isMute);
    }
}

void AudioManager::SetMute(bool isMute) {
    SetSoundMute(isMute);
    SetMusicMute(isMute);
}

// --- music -----------------------------------------------------------------------------------

void AudioManager::FadeBGM(float to) {
    Engine::AudioSource* music = bgmAudioSource.Get();
    if (music == nullptr) {
        return;
    }
    // One fade at a time: a fade-in must not fight the tail of the fade-out before it.
    bgmFade_.Kill();
    // The tween outlives this call, so its callbacks hold a Ref instead of the raw pointer; if the
    // source is destroyed during the fade, the getter yields 0 and the setter does nothing.
    const Engine::Ref<Engine::AudioSource> ref(music);
    // The fade starts from the volume of the moment, not from a fixed end. A fade-in cut off at
    // 0.3 therefore fades out from 0.3 without a jump, and still takes the full fadeDuration.
    bgmFade_ = Engine::Tweens::To([ref] { return ref ? ref.Get()->Volume() : 0.0f; },
                                  [ref](float volume) {
                                      if (Engine::AudioSource* source = ref.Get()) {
                                          source->SetVolume(volume);
                                      }
                                  },
                                  to, fadeDuration, &GetSceneObject());
}

void AudioManager::StopBGM() {
    Engine::AudioSource* music = bgmAudioSource.Get();
    if (music != nullptr && music->IsPlaying()) {
        FadeBGM(0.0f);
    }
    // This runs even when no music plays, because a change may still be waiting to start its
    // track. The waiting coroutine holds its own share of the source, so dropping this one does
    // not free it early.
    if (cts) {
        cts->Cancel();
        cts.reset();
    }
}

// The clip is taken by value: the coroutine outlives the caller's expression, and a reference
// could dangle after the wait.
Engine::Task<void> AudioManager::PlayBGM(Clip clip) {
    // Must come before cts is replaced, since it cancels the previous change through the old
    // source.
    StopBGM();
    // Linked to the destroy token, so the wait ends on a newer change, on StopBGM, or when the
    // manager is destroyed.
    auto own = std::make_shared<Engine::CancellationSource>(
        Engine::CancellationSource::Linked({DestroyToken()}));
    cts = own;
    try {
        auto fadeOut =
            Engine::Delay(fadeDuration, Engine::TimeMode::Unscaled, own->Token()).Quietly();
        Engine::AudioSource* music = nullptr;
        // The quiet wait reports cancellation as false instead of throwing. The music pointer then
        // stays null, which skips the start and falls through to the clean-up.
        if (!co_await fadeOut) {
            Engine::Log::Info("🎵 PlayBGM 被取消了");
        } else {
            // Fetched only after the wait, because the source may have disappeared in the
            // meantime.
            music = bgmAudioSource.Get();
        }
        if (music != nullptr) {
            music->SetClip(clip);
            music->SetLoop(true);
            // Silenced before Play so that the track does not burst in at the old volume; FadeBGM
            // reads this 0 as its starting point.
            music->SetVolume(0.0f);
            music->Play();
            // A new track plays even when an advertisement left the music held.
            if (music->IsPaused()) {
                music->Resume();
            }
            FadeBGM(bgmMaxVolume);
        }
    } catch (const std::exception& error) {
        // The bus handlers detach this task and never await it, so an exception has to be reported
        // here.
        Engine::Log::Error("🎵 PlayBGM 發生未預期錯誤：{}", error.what());
    }
    // Only this change's own source is cleared: a newer change that stored its source
    // meanwhile must stay cancellable by the next one.
    if (cts == own) {
        cts.reset();
    }
}

void AudioManager::PauseBGM() {
    Engine::AudioSource* music = bgmAudioSource.Get();
    if (music != nullptr && music->IsPlaying()) {
        music->Pause();
    }
}

void AudioManager::ResumeBGM() {
    Engine::AudioSource* music = bgmAudioSource.Get();
    if (music != nullptr && !isMusicMute) {
        music->Resume();
    }
}

AudioManager::Clip AudioManager::IngameBGMFor(int mode) const {
    int key = mode;
    if (mode >= 20 && mode <= 39) {
        // C21..C40: the chapter number (value + 1) taken modulo 10, plus 10.
        key = (mode + 1) % 10 + 10;
    }
    switch (key) {
        case 0:
        case 10:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
            return ingameBGM_Normal;
        case 1:
        case 11:
            return ingameBGM_Hard;
        case 2:
        case 12:
            return ingameBGM_Hell;
        case 3:
        case 13:
            return ingameBGM_C4;
        case 4:
        case 14:
            return ingameBGM_C5;
        case 5:
        case 15:
            return ingameBGM_C6;
        case 6:
        case 16:
            return ingameBGM_C7;
        case 7:
        case 17:
            return ingameBGM_C8;
        case 8:
        case 18:
            return ingameBGM_C9;
        case 9:
        case 19:
            return ingameBGM_C10;
        default:
            // Reached by negative modes and those above 44. The music still plays, so an unlisted
            // mode is heard as well as logged.
            Engine::Log::Error("Mode {} BGM not defined yet",
                               Main::ToString(static_cast<Main::GameMode>(mode)));
            return ingameBGM_Hell;
    }
}

void AudioManager::PlayLobbyBGM(Event::EventArgs&) {
    PlayBGM(lobbyBGM).Detach();
}

void AudioManager::PlayIngameBGM(Event::EventArgs&) {
    const RunSounds& run = RunSounds::Provided();
    // Two absences end alike: no provided function, or a function that reports no running game.
    // Either way the current music is left alone.
    const std::optional<int> mode = run.runningMode != nullptr ? run.runningMode() : std::nullopt;
    if (mode) {
        PlayBGM(IngameBGMFor(*mode)).Detach();
    }
}

// --- run sound hooks -------------------------------------------------------------------------

void AudioManager::RegisterIngameSound(Event::EventArgs&) {
    // A run restarted in place sends "GameStart" again without an end: the old hook goes first,
    // so hooks are never doubled and the one removal at the end silences them all.
    UnhookRunManager();
    const RunSounds& run = RunSounds::Provided();
    if (run.hook != nullptr) {
        // The hook receives this manager by reference, so it must be gone before the manager is;
        // OnDestroy sees to that. The result may be null, which HeroSoundsHooked allows for.
        runHook_ = run.hook(*this);
    }
}

void AudioManager::UnhookRunManager() {
    // Resetting an empty pointer does nothing, so the run's end, a restart and OnDestroy may each
    // call this in any order.
    runHook_.reset();
}

void AudioManager::UnregisterIngameSound(Event::EventArgs&) {
    UnhookRunManager();
}

void AudioManager::OnEnemyDeathSound() {
    PlayNormalOneShot(enemyDeath, 1.0f, kSoundCD);
}

void AudioManager::OnBigBossMeetSound() {
    PlayNormalOneShot(meetBoss, 1.0f, kSoundCD);
}

void AudioManager::OnPlayerGetBuffSound(const std::string& source, const std::string&, float) {
    if (source == "FlagBuffItem") {
        PlayNormalOneShot(getFlagBuff, 1.0f, kSoundCD);
    } else {
        PlayNonStopClip(getBuff, 1.0f, kSoundCD);
    }
}

void AudioManager::OnHeroArrowHit(std::int64_t, bool, bool) {
    if (HeroSoundsHooked()) {
        PlayNormalOneShot(arrowHit, 1.0f, kSoundCD);
    }
}

void AudioManager::OnHeroSwordHit(std::int64_t, bool, bool) {
    if (HeroSoundsHooked()) {
        PlayNormalOneShot(swordHit, 1.0f, kSoundCD);
    }
}

void AudioManager::OnHeroArrowShoot() {
    if (HeroSoundsHooked()) {
        PlayNormalOneShot(shootArrow, 0.5f, kSoundCD);
    }
}

void AudioManager::OnHeroArrowThunderHit(float) {
    if (HeroSoundsHooked()) {
        PlayNormalOneShot(arrowThunder, 1.0f, kSoundCD);
    }
}

void AudioManager::OnHeroSwordThunderHit(float, bool) {
    if (HeroSoundsHooked()) {
        PlayNormalOneShot(swordThunder, 1.0f, kSoundCD);
    }
}

void AudioManager::OnHeroHealthValueChange(int damageOrigin, std::int64_t change) {
    const bool fromEnemy =
        damageOrigin == kOriginEnemyAttack || damageOrigin == kOriginEnemyCollision;
    // A change of -12 with origin 7 or 6 sounds; a heal of +5, a change of 0, or damage from
    // another origin stays silent.
    if (HeroSoundsHooked() && change < 0 && fromEnemy) {
        PlayNormalOneShot(heroHurt, 1.0f, kSoundCD);
    }
}

// --- editor-set sounds -----------------------------------------------------------------------

void AudioManager::PlayEnterGameSound() {
    PlayNonStopClip(enterGame, 1.5f, kSoundCD);
}
void AudioManager::PlayBtnClickSound() {
    PlayNonStopClip(btnClickSound, 1.0f, kSoundCD);
}
void AudioManager::PlayBtnCloseSound() {
    PlayNonStopClip(btnCloseSound, 1.0f, kSoundCD);
}
void AudioManager::PlayBtnSelectSound() {
    PlayNonStopClip(btnSelectSound, 0.5f, kSoundCD);
}
void AudioManager::PlayBtnMoneySound() {
    PlayNonStopClip(btnMoneySound, 1.0f, kSoundCD);
}
void AudioManager::PlayBroAimSound() {
    PlayNormalOneShot(broAimSound, 1.0f, kSoundCD);
}
void AudioManager::PlayBroFireSound() {
    PlayNormalOneShot(broFireAttack, 1.0f, kSoundCD);
}

// --- bus sounds ------------------------------------------------------------------------------

void AudioManager::OnStartSelectScroll(Event::EventArgs&) {
    PlayNonStopClip(selectScroll, 1.0f, kSoundCD);
}
void AudioManager::OnStartSelectWeapon(Event::EventArgs&) {
    PlayNonStopClip(selectWeapon, 1.0f, kSoundCD);
}
void AudioManager::OnGameOverSound(Event::EventArgs&) {
    PlayNonStopClip(gameOver, 1.0f, kSoundCD);
}
void AudioManager::OnVictorySound(Event::EventArgs&) {
    PlayNonStopClip(victory, 1.0f, kSoundCD);
}
void AudioManager::OnTriggerNextArea(Event::EventArgs&) {
    PlayNonStopClip(chooseNode, 1.0f, kSoundCD);
}
void AudioManager::OnMeetAngel(Event::EventArgs&) {
    PlayNonStopClip(angel, 1.0f, kSoundCD);
}
void AudioManager::OnMeetDevil(Event::EventArgs&) {
    PlayNonStopClip(devil, 1.0f, kSoundCD);
}
void AudioManager::OnMeetBlackSmith(Event::EventArgs&) {
    PlayNonStopClip(blackSmith, 1.0f, kSoundCD);
}
void AudioManager::OnMeetMerchant(Event::EventArgs&) {
    PlayNonStopClip(merchant, 1.0f, kSoundCD);
}
void AudioManager::OnGetAndShowScroll(Event::EventArgs&) {
    PlayNonStopClip(randomScrollGet, 1.0f, kSoundCD);
}

// --- life cycle ------------------------------------------------------------------------------

void AudioManager::SubscribeBus() {
    using Handler = void (AudioManager::*)(Event::EventArgs&);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    // Order matters: on "GameOver" and "Victory" the run hooks go before the jingle plays. The
    // sounds read nothing of the run's payloads, so the run's events are heard by name.
    static constexpr Entry kEntries[] = {
        {Bus::EnterLobby::name, &AudioManager::PlayLobbyBGM},
        {Bus::GameStart::name, &AudioManager::PlayIngameBGM},
        {Bus::GameStart::name, &AudioManager::RegisterIngameSound},
        {Bus::GameOver::name, &AudioManager::UnregisterIngameSound},
        {Bus::Victory::name, &AudioManager::UnregisterIngameSound},
        {Bus::Named<"StartSelectScroll">::name, &AudioManager::OnStartSelectScroll},
        {Bus::Named<"StartSelectWeapon">::name, &AudioManager::OnStartSelectWeapon},
        {Bus::GameOver::name, &AudioManager::OnGameOverSound},
        {Bus::Victory::name, &AudioManager::OnVictorySound},
        {Bus::Named<"TriggerNextArea">::name, &AudioManager::OnTriggerNextArea},
        {Bus::MeetAngel::name, &AudioManager::OnMeetAngel},
        {Bus::MeetDevil::name, &AudioManager::OnMeetDevil},
        {Bus::Named<"MeetBlackSmith">::name, &AudioManager::OnMeetBlackSmith},
        {Bus::MeetMerchant::name, &AudioManager::OnMeetMerchant},
        {Bus::Named<"GetAndShowScroll">::name, &AudioManager::OnGetAndShowScroll},
    };
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    // Subscribes in table order, which the order rule above relies on, and keeps each subscription
    // in the list that OnDestroy clears.
    for (const Entry& entry : kEntries) {
        subscriptions_.Add(bus->Subscribe(entry.name, this, entry.handler));
    }
}

void AudioManager::OnStart() {
    if (IsDestroyed()) {
        return;  // a duplicate about to go
    }
    // A missing key or missing preferences gives 0, so a first start is not muted.
    const int sound = preferences != nullptr ? preferences->GetInt(kSoundMuteKey, 0) : 0;
    const int music = preferences != nullptr ? preferences->GetInt(kMusicMuteKey, 0) : 0;
    // The setters also write the value back. They run before the subscriptions, so the first track
    // requested over the bus meets a source that already has its mute state.
    SetSoundMute(sound == 1);
    SetMusicMute(music == 1);
    SubscribeBus();
    Main::TimeScaleListener::Instance()->OnTimeScaleUpdate.Add(this,
                                                               &AudioManager::UpdateMixerPitch);
}

void AudioManager::OnDestroy() {
    // The manager normally lives as long as the app; when its world goes first (tests, app
    // shutdown) it leaves no handler behind that would call into freed memory.
    subscriptions_.Clear();
    // The listener may be destroyed first at shutdown, so its existence is checked before Instance
    // is asked for it.
    if (Main::TimeScaleListener::IsExist()) {
        Main::TimeScaleListener::Instance()->OnTimeScaleUpdate.Remove(
            this, &AudioManager::UpdateMixerPitch);
    }
    UnhookRunManager();
    bgmFade_.Kill();
}

}  // namespace Quarn::Audio
