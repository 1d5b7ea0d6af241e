// The run's pools: cast objects and numbers that end on time and come back clean, effects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/render/fx/ParticleSystem.h"
#include "engine/services/Preferences.h"
#include "run/pools/AutoDestroy.h"
#include "run/pools/EffectPoolManager.h"
#include "run/pools/HealthChangeManager.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "run/weapons/Projectile.h"
#include "tests/content/run/stage/StageFixture.h"

namespace Quarn::Testing {

namespace {

using Game::AutoDestroy;
using Game::DestroyType;

/// A projectile that can end itself the way a real one does when its range is flown.
class TestProjectile : public Game::Projectile {
public:
    // Runs the action it was given, if there is one. It does not clear the action, so a second
    // call runs it again, which the give-back test relies on.
    void End() {
        if (destroyAction_) {
            destroyAction_();
        }
    }
};

// Makes a template whose objects end after the given seconds, in real time or in game time. The
// builder runs later, each time an object is built, so it holds copies of both values. The key
// matters: pools are found by it, and two templates with the same key share one.
Engine::ObjectTemplate TimedTemplate(const std::string& key, float seconds, bool realTime) {
    return Engine::ObjectTemplate(key, [seconds, realTime](Engine::SceneObject& root) {
        auto& destroy = root.AddComponent<AutoDestroy>();
        destroy.destroyTime = seconds;
        destroy.ignoreTimeScale = realTime;
    });
}

class PoolsTest : public StageFixture {
protected:
    // Makes a new host with empty pools on each call, so a test calls it once and keeps the
    // reference.
    Game::HeroCastObjPoolManager& CastPools() {
        return world.CreateObject("CastPools").AddComponent<Game::HeroCastObjPoolManager>();
    }
};

TEST_F(PoolsTest, AHitEffectGoesBackAfterItsRealSecondEvenWhilePausedAndReturnsUnderItsFirstRoot) {
    auto& pools = CastPools();
    Engine::SceneObject& firstRoot = world.CreateObject("FirstRoot");
    Engine::SceneObject& laterRoot = world.CreateObject("LaterRoot");
    const Engine::ObjectTemplate fx = TimedTemplate("HitFx", 1.0f, true);

    Engine::SceneObject* effect = pools.GetCastObj(fx, &firstRoot);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), &firstRoot);
    world.GetTime().timeScale = 0.0f;
    // 59 frames are 0.98 seconds, just short of the lifetime, and two more make 1.02. The time
    // scale of zero does not hold the clock back, because the template asked for real time.
    Frames(59);
    EXPECT_TRUE(effect->ActiveSelf());
    Frames(2);
    EXPECT_FALSE(effect->ActiveSelf()) << "one real second, although the game is paused";
    EXPECT_EQ(pools.heroCastObjPool().Find("HitFx")->CountInactive(), 1u);

    world.GetTime().timeScale = 1.0f;
    EXPECT_EQ(pools.GetCastObj(fx, &laterRoot), effect) << "reused";
    EXPECT_TRUE(effect->ActiveSelf());
    // The first effect is in use again, so the pool has to build another. It goes under the root
    // named in the pool's first call, whatever root is passed now.
    Engine::SceneObject* second = pools.GetCastObj(fx, &laterRoot);
    ASSERT_NE(second, effect);
    EXPECT_EQ(second->Parent(), &firstRoot) << "a later root is ignored";
    // Half a second into its second life the effect must still be there; with the old clock
    // carried over it would have ended at once. After 62 frames both are past their second.
    Frames(30);
    EXPECT_TRUE(effect->ActiveSelf()) << "the reused effect started a new lifetime";
    Frames(32);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
}

TEST_F(PoolsTest, AGameTimeLifetimeWaitsForTheGame) {
    auto& pools = CastPools();
    Engine::SceneObject* number = pools.GetCastObj(TimedTemplate("Slow", 1.0f, false), nullptr);
    world.GetTime().timeScale = 0.0f;
    // Two real seconds pass but no game time, so the lifetime has not begun to run down; 61 frames
    // at normal speed then complete it.
    Frames(120);
    EXPECT_TRUE(number->ActiveSelf());
    world.GetTime().timeScale = 1.0f;
    Frames(61);
    EXPECT_FALSE(number->ActiveSelf());
}

TEST_F(PoolsTest, AProjectileEndsThroughThePoolAndASecondGiveBackIsRefused) {
    auto& pools = CastPools();
    const Engine::ObjectTemplate arrow("Arrow", [](Engine::SceneObject& root) {
        root.AddComponent<TestProjectile>();
        root.AddComponent<AutoDestroy>().destroyTime = 100.0f;  // the projectile takes precedence
    });
    Engine::SceneObject* first = pools.GetCastObj(arrow, nullptr);
    auto* projectile = first->GetComponent<TestProjectile>();
    // The capture has to exist before the second End(), or the logged error would be missed.
    Engine::LogCapture log;
    projectile->End();
    projectile->End();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "released twice"));
    // The refused give-back leaves one kept object, not two entries for the same one. Otherwise
    // the two objects taken below could be the same.
    EXPECT_EQ(pools.heroCastObjPool().Find("Arrow")->CountInactive(), 1u);

    Engine::SceneObject* a = pools.GetCastObj(arrow, nullptr);
    Engine::SceneObject* b = pools.GetCastObj(arrow, nullptr);
    EXPECT_EQ(a, first);
    EXPECT_NE(b, first) << "one object is never handed out twice";
}

TEST_F(PoolsTest, AnObjectThatOutlivesItsPoolsIsDestroyedWhenItEnds) {
    Engine::SceneObject& host = world.CreateObject("CastPools");
    auto& pools = host.AddComponent<Game::HeroCastObjPoolManager>();
    // A Ref turns false when its object is destroyed, so it can still be asked afterwards, where a
    // plain pointer could not.
    Engine::Ref<Engine::SceneObject> fx =
        pools.GetCastObj(TimedTemplate("Fx", 0.5f, true), nullptr);
    host.Destroy();
    // 40 frames are 0.67 seconds, past the half second the effect lives.
    Frames(40);
    EXPECT_FALSE(fx) << "nothing to go back to: the effect is destroyed";
}

TEST_F(PoolsTest, AHeroDistanceObjectEndsOnceItIsMoreThanItsDistanceBehind) {
    const struct {
        float heroZ;
        bool ends;
    } cases[] = {{10.0f, false}, {10.01f, true}, {-20.0f, false}};
    for (const auto& c : cases) {
        Engine::SceneObject& object = world.CreateObject("Marker");
        auto& destroy = object.AddComponent<AutoDestroy>();
        destroy.gameManager = manager;
        destroy.destroyType = DestroyType::HeroDist;
        bool ended = false;
        // With an action set, ending only raises the flag and the marker itself is left standing.
        destroy.SetDestroyAction([&ended] { ended = true; });
        heroObject->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, c.heroZ));
        Frame();
        EXPECT_EQ(ended, c.ends) << "hero at " << c.heroZ;
        // The marker's action refers to ended, so the marker is destroyed and stepped out of the
        // world before that variable goes out of scope.
        object.Destroy();
        Frame();
    }
    manager->GameData().SetHero(nullptr);
    Engine::SceneObject& lone = world.CreateObject("Lone");
    auto& loneEnd = lone.AddComponent<AutoDestroy>();
    loneEnd.gameManager = manager;
    loneEnd.destroyType = DestroyType::HeroDist;
    // Far enough behind that any hero near the start would end it, so only the missing hero can
    // keep it alive. It has no action, so ending would show as the object being destroyed.
    lone.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -100.0f));
    Frames(3);
    EXPECT_FALSE(lone.IsDestroyed()) << "without a hero nothing ends";
}

TEST_F(PoolsTest, ATakenParticleEffectRestartsItsSystems) {
    auto& pools = CastPools();
    const Engine::ObjectTemplate sparks("Sparks", [](Engine::SceneObject& root) {
        auto& system = root.AddComponent<Engine::ParticleSystem>();
        auto& destroy = root.AddComponent<Game::AutoDestroyParticle>();
        destroy.destroyTime = 0.5f;
        // Lists the system that has to be started again when the effect is taken from the pool.
        destroy.particles.emplace_back(&system);
    });
    Engine::SceneObject* effect = pools.GetCastObj(sparks, nullptr);
    auto* system = effect->GetComponent<Engine::ParticleSystem>();
    // Stopped by hand, so that finding it playing after the reuse can only come from the restart.
    system->Stop(true, true);
    EXPECT_FALSE(system->IsPlaying());
    Frames(31);
    ASSERT_FALSE(effect->ActiveSelf());
    ASSERT_EQ(pools.GetCastObj(sparks, nullptr), effect);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(PoolsTest, NumberTextsWithoutARootGoUnderTheTextRoot) {
    auto& texts = world.CreateObject("Texts").AddComponent<Game::HealthChangeManager>();
    Engine::SceneObject& textRoot = world.CreateObject("Text3DRoot");
    texts.Text3DRoot = &textRoot;
    Engine::SceneObject* number = texts.GetText(TimedTemplate("DamageText", 1.0f, true), nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Parent(), &textRoot);
    Frames(61);
    EXPECT_FALSE(number->ActiveSelf());
    // A newly made template with the same key finds the same pool and gets the finished number
    // back.
    EXPECT_EQ(texts.GetText(TimedTemplate("DamageText", 1.0f, true), nullptr), number);
}

TEST_F(PoolsTest, AnUnbuildableTemplateGivesNullWithAnError) {
    auto& pools = CastPools();
    Engine::LogCapture log;
    // The exception from the builder must not reach the caller: the pool logs an error naming the
    // key and returns null. A template without a builder gives null too.
    const Engine::ObjectTemplate broken(
        "Broken", [](Engine::SceneObject&) { throw std::runtime_error("no mesh"); });
    EXPECT_EQ(pools.GetCastObj(broken, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Broken"));
    EXPECT_EQ(pools.GetCastObj(Engine::ObjectTemplate(), nullptr), nullptr);
}

// Gives each test a preferences database in its own folder, named by process id and test name, so
// a stored VFXOn cannot reach another test.
class EffectPoolManagerTest : public StageFixture {
protected:
    EffectPoolManagerTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-stage-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears what an aborted run with the same process id may have left, so the database
        // starts empty.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        prefs = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
    }
    ~EffectPoolManagerTest() override {
        // The database is closed before its folder is deleted.
        prefs.reset();
        std::filesystem::remove_all(folder_);
    }
    // The manager takes VFXOn from the preferences as it is made, so a test has to store its value
    // before calling this.
    Effect::EffectPoolManager& Make() {
        return world.CreateObject("Effects").AddComponent<Effect::EffectPoolManager>(prefs.get());
    }

    std::filesystem::path folder_;
    std::unique_ptr<Engine::Preferences> prefs;
    // An empty object is enough, since only its parent, place and pooling are looked at.
    const Engine::ObjectTemplate glow{"Glow", [](Engine::SceneObject&) {}};
};

TEST_F(EffectPoolManagerTest, WithEffectsOffNothingIsSpawnedAndNoPoolExists) {
    prefs->SetInt("VFXOn", 0);
    auto& effects = Make();
    EXPECT_FALSE(effects.isVFXOn);
    EXPECT_EQ(effects.objPool(), nullptr);
    EXPECT_EQ(effects.Spawn(glow, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr), nullptr);
    // Without a pool and without an object the call simply has to return.
    effects.Despawn(nullptr, 0.0f);
}

TEST_F(EffectPoolManagerTest, EffectsAreOnByDefaultAndGoBackAfterTheirDelay) {
    auto& effects = Make();
    ASSERT_TRUE(effects.isVFXOn);
    ASSERT_NE(effects.objPool(), nullptr);
    EXPECT_EQ(effects.objPool()->Name(), "EffectPool");
    Engine::SceneObject& parent = world.CreateObject("Parent");
    Engine::SceneObject* effect =
        effects.Spawn(glow, glm::vec3(1.0f, 2.0f, 3.0f), glm::quat(1, 0, 0, 0), &parent);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), &parent);
    EXPECT_FLOAT_EQ(effect->GetTransform().Position().z, 3.0f);
    effects.Despawn(effect, 0.5f);
    // 25 frames are 0.42 seconds, before the delay of 0.5 is over; ten more make 0.58.
    Frames(25);
    EXPECT_TRUE(effects.objPool()->IsSpawned(effect));
    Frames(10);
    EXPECT_FALSE(effects.objPool()->IsSpawned(effect));
    // The effect is kept for the next Spawn and not destroyed.
    EXPECT_EQ(effects.objPool()->CountKept("Glow"), 1u);
}

}  // namespace

}  // namespace Quarn::Testing
