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
#include "content/run/enemies/ControllerEnemyContent.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "enemy_skills/projectiles/BrotherFireBallProjectile.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/anim/Animator.h"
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

class ShotSoundFixture : public ProcessFixture {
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
        ++frames;
        for (int voice = heard + 1; voice <= backend->VoicesStarted(); ++voice) {
            const auto* state = backend->FindVoice(static_cast<Engine::AudioVoiceHandle>(voice));
            if (state != nullptr) {
                started.push_back({state->clip, frames});
            }
            if (state != nullptr && state->clip == shotClip) {
                ++shotSounds;
                onGameClock += manager->oneShotAudioSource->OneShotCount() > 0 ? 1 : 0;
                onPitchPath += manager->pitchShotAudioSource->OneShotCount() > 0 ? 1 : 0;
            }
        }
        heard = backend->VoicesStarted();
    }

    /// Runs frames until the enemy has started a cast of its own (its one skill went on
    /// cooldown); false when it never does.
    bool UntilItCasts(Game::BaseEnemy& caster) {
        for (int frame = 0; frame < 10 * kFramesPerSecond; ++frame) {
            Frame();
            if (!caster.Skills().front()->IsAvailable()) {
                return true;
            }
        }
        return false;
    }

    /// Runs frames for that long.
    void For(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond); ++frame) {
            Frame();
        }
    }

    Engine::NullAudioBackend* backend = nullptr;
    Main::AppServices services;
    Audio::AudioManager* manager = nullptr;
    Engine::AudioClipHandle shotClip = 0;
    int heard = 0;
    int frames = 0;
    /// Every voice started, with the frame it started in.
    std::vector<std::pair<Engine::AudioClipHandle, int>> started;
    int shotSounds = 0;
    int onGameClock = 0;
    int onPitchPath = 0;
};

class ShotSound : public ShotSoundFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ShotSound, EachSoundingShotOfAShippedCastIsHeardOnceOnTheGameClock) {
    const SoundCase& c = GetParam();
    auto& caster = SpawnAt(c.caster(), glm::vec3(0.0f, 0.0f, 5.0f));
    ASSERT_TRUE(UntilItCasts(caster)) << c.name << " never cast";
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

struct KilledCase {
    const char* name;
    std::function<std::shared_ptr<EnemyConfig>()> caster;
    float killAfter;  // seconds from the start of the cast, before its sound
    float settle;     // seconds until the cast has sounded
};

std::ostream& operator<<(std::ostream& out, const KilledCase& c) {
    return out << c.name;
}

class KilledCasterSound : public ShotSoundFixture,
                          public ::testing::WithParamInterface<KilledCase> {};

// The cast runs on after its caster's death and despawn, and so does its sound.
TEST_P(KilledCasterSound, TheCastOfACasterKilledBeforeItsSoundIsStillHeardOnce) {
    const KilledCase& c = GetParam();
    auto& caster = SpawnAt(c.caster(), glm::vec3(0.0f, 0.0f, 5.0f));
    ASSERT_TRUE(UntilItCasts(caster)) << c.name << " never cast";
    For(c.killAfter);
    ASSERT_EQ(shotSounds, 0) << "killed before its cast sounds";
    Kill(caster);
    Frame();
    ASSERT_FALSE(caster.IsActiveAndEnabled()) << "the pool took the dead caster back";
    For(c.settle);
    EXPECT_EQ(shotSounds, 1);
    EXPECT_EQ(onGameClock, 1) << "through the one-shot source that follows the game speed";
}

const KilledCase kKilledCases[] = {
    // Killed during its delay: the shot leaves with its sound.
    {"Bolter", [] { return Content::EnemyShotAssets().bolter; }, 0.45f, 2.0f},
    // Killed while it turns: the blast laid after the death sounds when it goes off.
    {"Sapper", [] { return Content::EnemyShotAssets().sapper; }, 0.1f, 3.0f},
};

INSTANTIATE_TEST_SUITE_P(ShippedCasters, KilledCasterSound, ::testing::ValuesIn(kKilledCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quarn::EnemySkillsTest

namespace Quarn::EnemySkillsTest {
namespace {

using RivalSound = ShotSoundFixture;

// The rival's aimed fire has no shot sound of its own: its fire pose sounds the aim when the
// marker appears and the fire when the fire ball drops, once each per cast.
TEST_F(RivalSound, TheRivalsFirePoseSoundsItsAimThenItsFireOncePerCast) {
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(world);
    const auto aimClip = audio.GetClip("sfx/broAimSound");
    const auto fireClip = audio.GetClip("sfx/broFireAttack");
    ASSERT_NE(aimClip, nullptr);
    ASSERT_NE(fireClip, nullptr);
    auto& rival = SpawnNow<Game::BrotherMonsterController>(Content::ControllerEnemyAssets().brother,
                                                           EnemyType::Invincible,
                                                           glm::vec3(0.6f, 0.0f, 2.0f), "Bro");
    ASSERT_TRUE(UntilItCasts(rival)) << "the rival never cast";
    const int castFrame = frames;
    rival.Skills().front()->SetCDTime(1000.0f, 1000.0f);
    int fireBallFrame = -1;
    for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
        Frame();
        if (fireBallFrame < 0 &&
            !world.GetSceneManager().FindAllActive<Game::BrotherFireBallProjectile>().empty()) {
            fireBallFrame = frames;
        }
    }
    std::vector<int> aims;
    std::vector<int> fires;
    for (const auto& [clip, frame] : started) {
        if (clip == aimClip->Handle()) {
            aims.push_back(frame);
        } else if (clip == fireClip->Handle()) {
            fires.push_back(frame);
        }
    }
    ASSERT_EQ(aims.size(), 1u);
    ASSERT_EQ(fires.size(), 1u) << "the fire is heard once";
    ASSERT_GT(fireBallFrame, 0) << "the fire dropped";
    // The marker shows a quarter second into the cast, the fire one second after it.
    EXPECT_NEAR(aims[0] - castFrame, kFramesPerSecond / 4, 2);
    EXPECT_NEAR(fires[0], fireBallFrame, 2) << "the fire sound comes with the fire ball";
    EXPECT_EQ(shotSounds, 0) << "no shot clip besides";
}

// A rival killed between its aim and its fire goes back to its pool mid-pose; the same body's
// next life starts idle, so the last life's fire is never heard.
TEST_F(RivalSound, ARivalKilledMidPoseStartsItsNextLifeIdle) {
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(world);
    const auto fireClip = audio.GetClip("sfx/broFireAttack");
    ASSERT_NE(fireClip, nullptr);
    const auto config = Content::ControllerEnemyAssets().brother;
    auto& rival = SpawnNow<Game::BrotherMonsterController>(config, EnemyType::Invincible,
                                                           glm::vec3(0.6f, 0.0f, 2.0f), "Bro");
    ASSERT_TRUE(UntilItCasts(rival)) << "the rival never cast";
    For(0.5f);
    Kill(rival);
    Frame();
    ASSERT_FALSE(rival.IsActiveAndEnabled()) << "the pool took the dead rival back";
    auto& again = SpawnNow<Game::BrotherMonsterController>(config, EnemyType::Invincible,
                                                           glm::vec3(0.6f, 0.0f, 2.0f), "Bro");
    ASSERT_EQ(&again, &rival) << "the pool handed the same body out again";
    // The rival walks ahead of the hero, always in its reach: the next life's own cast is held
    // off, so that a fire heard could only be the last life's.
    again.Skills().front()->SetCDTime(1000.0f, 1000.0f);
    const auto* animator = again.GetSceneObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Idle"));
    For(1.5f);
    for (const auto& [clip, frame] : started) {
        EXPECT_NE(clip, fireClip->Handle()) << "a fire heard at frame " << frame;
    }
}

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
