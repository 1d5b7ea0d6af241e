// Tests of the map's buff triggers through the physics step: only the hero's body counts, the
// buffs are given once, and the trigger goes a second of game time later.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/QuarnLocalization.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/buffs/BuffTriggerDispatcher.h"
#include "run/buffs/TempBuffEffectTextDisplayer.h"
#include "run/buffs/TempBuffManager.h"
#include "run/buffs/TempBuffTriggerDispatcher.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// Builds a small physics world with a hero body and a trigger box, teleports bodies in and out of
// the box, and checks what the contact does to the hero's sheet and to the trigger object. SetUp
// leaves the box without a dispatcher; a test adds the plain or the timed one to zone and fills
// buffData before the first contact. Place moves a body and runs one frame, so contact times can
// be counted in frames of 0.02 s. The label test at the end needs no world and compares texts.
constexpr float kStep = 1.0f / 50.0f;  // one fixed step per frame
const glm::vec3 kAway{0, 0, -10};
const glm::vec3 kInside{0, 0, 5};

class BuffTriggerTest : public ::testing::Test {
protected:
    // The singleton world is set before the managers are built, and TearDown drops the managers
    // before clearing it, so they live only while a world is set. The fixed step equals the
    // driver's frame length, which is what lets a test count physics steps as frames.
    void SetUp() override {
        Engine::PhysicsLayers::ResetToDefaults();
        Framework::SingletonWorld::Set(&world);
        world.GetTime().fixedDeltaTime = kStep;
        managers.emplace(world);
        run = &managers->Run();
        hero = &MakeBody("Hero");
        hero->AddComponent<BaseHero>().gameManager = run;
        zone = &world.CreateObject("Trigger");
        zone->GetTransform().SetPosition(kInside);
        auto& box = zone->AddComponent<Engine::BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
    }
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
        Engine::PhysicsLayers::ResetToDefaults();
    }

    // The hero and the stranger both come from here: they differ in name and in the BaseHero
    // component, which SetUp adds to the hero alone. The world owns the body; the caller just gets
    // a reference.
    Engine::SceneObject& MakeBody(const std::string& name) {
        Engine::SceneObject& body = world.CreateObject(name);
        body.GetTransform().SetPosition(kAway);
        body.AddComponent<Engine::SphereCollider>();
        body.AddComponent<Engine::PhysicsBody>();
        return body;
    }
    // Puts the body somewhere and lets one physics step see it there.
    void Place(Engine::SceneObject& body, const glm::vec3& where) {
        body.GetTransform().SetPosition(where);
        driver.RunFrames(1);
    }
    PlayerData& Sheet() { return run->m_PlayerData(); }

    Engine::World world;
    Engine::HeadlessDriver driver{world, kStep};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    Engine::SceneObject* hero = nullptr;
    Engine::SceneObject* zone = nullptr;
};

TEST_F(BuffTriggerTest, HeroGetsTheBuffsOnEachTouchAndTheTriggerGoesASecondLater) {
    auto& trigger = zone->AddComponent<BuffTriggerDispatcher>();
    trigger.buffData = {{"Def", 3.0f}, {"CritRate", 0.25f}};
    std::vector<std::string> pickups;
    run->OnPlayerGetBuffItem.Add(
        [&pickups](const std::string& source, const std::string& key, float value) {
            pickups.push_back(source + " " + key + " " + std::to_string(value));
        });
    // A Ref turns false once its object is destroyed, while the raw zone pointer would dangle, so
    // the checks around the removal go through this.
    const Engine::Ref<Engine::SceneObject> zoneRef = zone;

    // A body that is not the hero passes through without effect.
    Engine::SceneObject& other = MakeBody("Enemy");
    Place(other, kInside);
    Place(other, kAway);
    EXPECT_EQ(Sheet().Def, 0.0f);
    EXPECT_FALSE(trigger.IsSpent());

    Place(*hero, kInside);
    EXPECT_EQ(Sheet().Def, 3.0f);
    EXPECT_EQ(Sheet().CritRate, 0.25f);
    // The pickups follow the order of buffData, and std::to_string writes six decimals, hence
    // 3.000000.
    EXPECT_EQ(pickups, (std::vector<std::string>{"BuffTrigger Def 3.000000",
                                                 "BuffTrigger CritRate 0.250000"}));

    // Staying on it gives nothing more; leaving and touching again within the second gives
    // the list again.
    driver.RunFrames(1);
    EXPECT_EQ(Sheet().Def, 3.0f);
    Place(*hero, kAway);
    Place(*hero, kInside);
    EXPECT_EQ(Sheet().Def, 6.0f);
    EXPECT_EQ(Sheet().CritRate, 0.5f);
    EXPECT_EQ(pickups.size(), 4u);
    EXPECT_EQ(pickups[2], "BuffTrigger Def 3.000000");

    driver.RunFrames(44);  // 0.94 s after the first contact
    EXPECT_TRUE(zoneRef);
    // Staying, leaving and returning took 3 frames after the first touch, so 3 + 44 + 5 = 52
    // frames or 1.04 s have passed. That is only 0.98 s after the second touch, so this also shows
    // that touching again does not restart the countdown.
    driver.RunFrames(5);
    EXPECT_FALSE(zoneRef);
    EXPECT_EQ(Sheet().Def, 6.0f) << "the buffs stay for the run";
}

TEST_F(BuffTriggerTest, PausedGameKeepsTheSpentTrigger) {
    zone->AddComponent<BuffTriggerDispatcher>().buffData = {{"Def", 1.0f}};
    const Engine::Ref<Engine::SceneObject> zoneRef = zone;
    Place(*hero, kInside);
    world.GetTime().timeScale = 0.0f;
    // Frames keep running, but game time stands still at a scale of zero, so these 5 s do not
    // count towards the trigger's second.
    driver.RunSeconds(5.0);
    EXPECT_TRUE(zoneRef);
    world.GetTime().timeScale = 1.0f;
    driver.RunSeconds(1.1);
    EXPECT_FALSE(zoneRef);
    EXPECT_EQ(Sheet().Def, 1.0f);
}

TEST_F(BuffTriggerTest, TimedTriggerGivesTimedBuffsOfItsOwnSource) {
    ASSERT_NE(TempBuffManager::Instance(), nullptr) << "the run scene's timed buffs";
    TempBuffManager& buffs = *TempBuffManager::Instance();
    auto& trigger = zone->AddComponent<TempBuffTriggerDispatcher>();
    trigger.buffData = {{"DefMultiplier", 0.5f, 2.0f}, {"Def", 4.0f, 30.0f}};
    const Engine::Ref<Engine::SceneObject> zoneRef = zone;

    Place(*hero, kInside);
    EXPECT_EQ(Sheet().DefMultiplier, 0.5f);
    EXPECT_EQ(Sheet().Def, 4.0f);
    ASSERT_EQ(buffs.ActiveBuffs().size(), 1u);
    EXPECT_EQ(buffs.ActiveBuffs()[0].source, "TempBuffTrigger");
    Place(*hero, kAway);
    Place(*hero, kInside);
    EXPECT_EQ(Sheet().DefMultiplier, 0.5f) << "given once";

    driver.RunSeconds(1.1);
    EXPECT_FALSE(zoneRef);
    // The source's clock is its first entry's: both end at 2 s.
    driver.RunSeconds(1.1);
    // Two frames of moving plus 1.1 s twice make 2.24 s since the first contact. Def is taken back
    // as well, although its own entry asked for 30 s, and the undo happens with the trigger object
    // already gone.
    EXPECT_EQ(Sheet().DefMultiplier, 1.0f);
    EXPECT_EQ(Sheet().Def, 0.0f);
}

// The two cooldown keys read in opposite directions: 0.95 on NormalAtk shows as a gain of 5%,
// while 0.8 on Skill shows as a change of -20%. Other multipliers show their distance from 1,
// plain stats show the value with its sign, and the Item_ key stands alone, without prefix or
// number.
TEST(TempBuffLabelTest, LabelsShowTheChangeOfEachKeyFamily) {
    Localization::QuarnLocalization::SetService(nullptr);  // names read as their keys
    const struct {
        const char* key;
        float value;
        const char* text;
    } cases[] = {
        {"NormalAtk_CoolDownMultiplier", 0.95f, "Ability_NormalAtk_CoolDownMultiplier +5%"},
        {"Skill_CoolDownMultiplier", 0.8f, "Ability_Skill_CoolDownMultiplier -20%"},
        {"DefMultiplier", 0.875f, "Ability_DefMultiplier -12%"},  // 12.5 to even
        {"Def", 2.5f, "Ability_Def +2.5"},
        {"CritRate", 0.1f, "Ability_CritRate +0.1"},
        {"Item_Magnet", 1.0f, "Item_Magnet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TempBuffEffectTextDisplayer::GetBuffText(c.key, c.value), c.text) << c.key;
    }
}

}  // namespace
}  // namespace Quarn::Game
