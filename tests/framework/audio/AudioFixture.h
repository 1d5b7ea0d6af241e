// A headless world with the null audio back end, a preferences store and the start scene's
// audio manager built from clips that all exist (copies of one short sound).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/audio/AudioManagerObject.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/TimeScaleListener.h"
#include "framework/events/Dispatcher.h"
#include "framework/playstate/AppServices.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Testing {

// Member order matters: the singleton scope and the driver both refer to the world, so they are
// declared after it and die before it. Derived fixtures or tests call Build themselves, after
// storing any preference the manager should read at its start.
class AudioFixture : public ::testing::Test {
protected:
    /// 20 frames a second: a cool-down of 0.1 s is two frames, a fade of 1.5 s thirty.
    static constexpr float kFrame = 0.05f;

    // Each key names a file below the audio folder, so music/lobbyBGM becomes
    // audio/music/lobbyBGM.wav. A new clip needs an entry here, both to get its file and to be
    // recognised by LastClip.
    static inline const char* kClipKeys[] = {"blip",
                                             "music/lobbyBGM",
                                             "music/ingameBGM_Normal",
                                             "music/ingameBGM_Hard",
                                             "music/ingameBGM_Hell",
                                             "music/ingameBGM_C4",
                                             "music/ingameBGM_C5",
                                             "music/ingameBGM_C6",
                                             "music/ingameBGM_C7",
                                             "music/ingameBGM_C8",
                                             "music/ingameBGM_C9",
                                             "music/ingameBGM_C10",
                                             "sfx/broFireAttack",
                                             "sfx/broAimSound",
                                             "sfx/btnCloseSound",
                                             "sfx/btnSelectSound",
                                             "sfx/btnMoneySound",
                                             "sfx/enterGame",
                                             "sfx/shootArrow",
                                             "sfx/enemyDeath",
                                             "sfx/getBuff",
                                             "sfx/getFlagBuff",
                                             "sfx/arrowHit",
                                             "sfx/swordHit",
                                             "sfx/heroHurt",
                                             "sfx/gameOver",
                                             "sfx/victory",
                                             "sfx/arrowThunder",
                                             "sfx/swordThunder",
                                             "sfx/selectWeapon",
                                             "sfx/selectScroll",
                                             "sfx/meetBoss",
                                             "sfx/chooseNode",
                                             "sfx/angel",
                                             "sfx/merchant",
                                             "sfx/blackSmith",
                                             "sfx/devil",
                                             "sfx/randomScrollGet"};

    // The process id keeps parallel test processes apart, and the counter keeps the fixtures
    // within one process apart.
    AudioFixture()
        : folder_(
              std::filesystem::temp_directory_path() /
              ("quarn-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        // Process ids are reused and copy_file throws when its target exists, so leftovers of an
        // earlier run have to go first.
        std::filesystem::remove_all(folder_);
        const std::filesystem::path blip =
            std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "audio" / "blip.wav";
        for (const char* key : kClipKeys) {
            const std::filesystem::path file = folder_ / "audio" / (std::string(key) + ".wav");
            std::filesystem::create_directories(file.parent_path());
            // The copies sound the same; tests tell them apart by key and clip handle, not by
            // content.
            std::filesystem::copy_file(blip, file);
        }
        auto owned = std::make_unique<Engine::NullAudioBackend>();
        // The raw pointer is taken before the move, which empties owned. From then on the back end
        // belongs to the audio system, and this pointer is good only as long as it is kept there.
        backend = owned.get();
        audio = &Engine::AudioSystem::Install(world, std::move(owned));
        audio->SetAudioFolder(folder_ / "audio");
        OpenPreferences();
    }

    ~AudioFixture() override {
        driver.reset();
        std::filesystem::remove_all(folder_);
    }

    void OpenPreferences() {
        // Closes the old store before the new one opens the same file; a plain assignment would
        // have both open for a moment. The services hold a bare pointer, so it is renewed along
        // with the store.
        preferences.reset();
        preferences = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
        services.preferences = preferences.get();
    }

    /// Builds the audio manager as the start scene does and runs its first frame (its start).
    void Build() {
        object = &Content::BuildAudioManager(world.GetSceneManager().ActiveScene(), services);
        // A failed assertion here returns from Build alone and skips the first frame. Each Build
        // overwrites object and manager, and both dangle once the object has been destroyed.
        manager = object->GetComponent<Audio::AudioManager>();
        ASSERT_NE(manager, nullptr);
        Frame();
    }

    void Frame() { driver->RunFrames(1); }
    void Frames(int count) { driver->RunFrames(count); }
    /// Runs frames for that many real seconds.
    void Seconds(double seconds) { driver->RunSeconds(seconds); }

    static Event::Dispatcher& Bus() { return *Event::Dispatcher::Instance(); }
    // These four accessors read through manager, so they need an earlier Build and a manager that
    // is still alive.
    Engine::AudioSource& NonStop() { return *manager->nonTimeScaleOneShotAudio.Get(); }
    Engine::AudioSource& Music() { return *manager->bgmAudioSource.Get(); }
    Engine::AudioSource& Pitched() { return *manager->pitchShotAudioSource.Get(); }
    Engine::AudioSource& GameClock() { return *manager->oneShotAudioSource.Get(); }

    /// The key of the clip of the voice started last, or "" when none is live.
    std::string LastClip() const {
        // Works back from the live voice's clip handle to a key by asking the audio system for
        // each listed clip in turn. A question mark means that a voice is live but its clip
        // matches no listed key.
        const auto* voice = LastVoice();
        if (voice == nullptr) {
            return "";
        }
        for (const char* key : kClipKeys) {
            auto clip = audio->GetClip(key);
            if (clip && clip->Handle() == voice->clip) {
                return key;
            }
        }
        return "?";
    }
    const Engine::NullAudioBackend::VoiceState* LastVoice() const {
        // Relies on the back end numbering voices from 1 in the order they start, which makes the
        // count also the newest handle: after three starts it looks up voice 3. The result is null
        // once that voice is no longer live, even if an older one still sounds.
        return backend->FindVoice(static_cast<Engine::AudioVoiceHandle>(backend->VoicesStarted()));
    }
    // A running total since the back end was made, so tests compare two readings to learn what an
    // action started.
    int Started() const { return backend->VoicesStarted(); }
    float Param(Engine::AudioMixer* mixer, const char* name) const {
        // Callers get -1 if the mixer lacks the parameter, along with a failed expectation that
        // gives its name.
        float value = -1.0f;
        EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
        return value;
    }

    static inline int counter_ = 0;
    std::filesystem::path folder_;
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    std::unique_ptr<Engine::HeadlessDriver> driver =
        std::make_unique<Engine::HeadlessDriver>(world, kFrame);
    Engine::NullAudioBackend* backend = nullptr;
    Engine::AudioSystem* audio = nullptr;
    std::unique_ptr<Engine::Preferences> preferences;
    Main::AppServices services;
    Engine::SceneObject* object = nullptr;
    Audio::AudioManager* manager = nullptr;
};

}  // namespace Quarn::Testing
