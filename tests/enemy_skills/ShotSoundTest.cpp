// A shipped caster taken from the spawner's pool casts by itself with the start scene's audio
// manager built on the shipped clips: each shot that sounds is heard once, on the game-clock
// source, and a shot its process keeps silent is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/AudioManagerObject.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "content/run/world/EnemyContent.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/AudioManager.h"
#include "framework/playstate/AppServices.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

struct SoundCase {
    const char* name;
    std::function<std::shared_ptr<EnemyConfig>()> caster;
    int shots;   // projectiles the cast fires
    int sounds;  // shot sounds it plays
};

std::ostream& operator<<(std::ostream& out, const SoundCase& c) {
    return out << c.name;
}

class ShotSound : public ProcessFixture, public ::testing::WithParamInterface<SoundCase> {
protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        auto owned = std::make_unique<Engine::NullAudioBackend>();
        backend = owned.get();
        Engine::AudioSystem& audio = Engine::AudioSystem::Install(world, std::move(owned));
        audio.SetAudioFolder(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "audio");
        Engine::SceneObject& object =
            Content::BuildAudioManager(world.GetSceneManager().ActiveScene(), services);
        manager = object.GetComponent<Audio::AudioManager>();
        Frames(1);
        const auto clip = audio.GetClip(Content::kEnemyShotSound);
        ASSERT_NE(clip, nullptr) << "the shot clip ships";
        shotClip = clip->Handle();
        heard = backend->VoicesStarted();
        SpawnHero(glm::vec3(0.0f));
    }

    /// One frame; counts the voices of the shot clip it started and where they play.
    void Frame() {
        Frames(1);
        for (int voice = heard + 1; voice <= backend->VoicesStarted(); ++voice) {
            const auto* state = backend->FindVoice(static_cast<Engine::AudioVoiceHandle>(voice));
            if (state != nullptr && state->clip == shotClip) {
                ++shotSounds;
                onGameClock += manager->oneShotAudioSource->OneShotCount() > 0 ? 1 : 0;
                onPitchPath += manager->pitchShotAudioSource->OneShotCount() > 0 ? 1 : 0;
            }
        }
        heard = backend->VoicesStarted();
    }

    Engine::NullAudioBackend* backend = nullptr;
    Main::AppServices services;
    Audio::AudioManager* manager = nullptr;
    Engine::AudioClipHandle shotClip = 0;
    int heard = 0;
    int shotSounds = 0;
    int onGameClock = 0;
    int onPitchPath = 0;
};

TEST_P(ShotSound, EachSoundingShotOfAShippedCastIsHeardOnceOnTheGameClock) {
    const SoundCase& c = GetParam();
    auto& caster = SpawnAt(c.caster(), glm::vec3(0.0f, 0.0f, 5.0f));
    bool cast = false;
    for (int frame = 0; frame < 10 * kFramesPerSecond && !cast; ++frame) {
        Frame();
        cast = !caster.Skills().front()->IsAvailable();
    }
    ASSERT_TRUE(cast) << c.name << " never cast";
    // One cast only: the caster would cast again once its cooldown is over.
    caster.Skills().front()->SetCDTime(1000.0f, 1000.0f);
    std::vector<Engine::Ref<Engine::SceneObject>> shots;
    for (int frame = 0; frame < 4 * kFramesPerSecond; ++frame) {
        Frame();
        for (auto* shot : world.GetSceneManager().FindAllActive<Game::EnemyNormalProjectile>()) {
            Engine::SceneObject* object = &shot->GetSceneObject();
            if (std::none_of(shots.begin(), shots.end(),
                             [object](const auto& seen) { return seen.Get() == object; })) {
                shots.emplace_back(object);
            }
        }
    }
    EXPECT_EQ(static_cast<int>(shots.size()), c.shots) << "the whole cast was fired";
    EXPECT_EQ(shotSounds, c.sounds);
    EXPECT_EQ(onGameClock, c.sounds) << "through the one-shot source that follows the game speed";
    EXPECT_EQ(onPitchPath, 0);
}

const SoundCase kCases[] = {
    {"Bolter", [] { return Content::EnemyShotAssets().bolter; }, 1, 1},
    // Three shots spaced by their waits, each with its sound.
    {"Trident", [] { return Content::HazardEnemyAssets().trident; }, 3, 3},
    // The second shot of a double attack is fired without a sound.
    {"Twinshot", [] { return Content::HazardEnemyAssets().twinshot; }, 2, 1},
    {"Worm", [] { return Content::HazardEnemyAssets().worm; }, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(ShippedCasters, ShotSound, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The frames of a shipped caster's first shot sound and first shot.
struct CastFrames {
    int sound = -1;
    int shot = -1;
};

class ShotSoundTiming : public ShotSound {
protected:
    CastFrames FirstCast(const std::shared_ptr<EnemyConfig>& config) {
        SpawnAt(config, glm::vec3(0.0f, 0.0f, 5.0f));
        CastFrames at;
        for (int frame = 0; frame < 10 * kFramesPerSecond && (at.sound < 0 || at.shot < 0);
             ++frame) {
            const int before = shotSounds;
            Frame();
            if (at.sound < 0 && shotSounds > before) {
                at.sound = frame;
            }
            if (at.shot < 0 &&
                !world.GetSceneManager().FindAllActive<Game::EnemyNormalProjectile>().empty()) {
                at.shot = frame;
            }
        }
        return at;
    }
};

// The worm's spit sounds as its aim starts, its animation delay (0.3 s) before the spit
// leaves.
TEST_F(ShotSoundTiming, TheWormsSpitSoundsAsItsAimStarts) {
    const CastFrames worm = FirstCast(Content::HazardEnemyAssets().worm);
    ASSERT_GE(worm.sound, 0);
    ASSERT_GE(worm.shot, 0);
    EXPECT_NEAR(worm.shot - worm.sound, 18, 1);
}

// A plain straight shot sounds as it leaves.
TEST_F(ShotSoundTiming, ABoltersShotSoundsAsItLeaves) {
    const CastFrames bolter = FirstCast(Content::EnemyShotAssets().bolter);
    ASSERT_GE(bolter.shot, 0);
    EXPECT_EQ(bolter.sound, bolter.shot);
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
