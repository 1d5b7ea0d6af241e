// Flag gates through the frame loop and the physics step: the first body that touches a flag
// settles its group, only the hero gets the bonus, and groups come back from the pool clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/BuffHelper.h"
#include "run/FlagGroupManager.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/PlayerData.h"
#include "run/buffs/BuffConfig.h"
#include "run/flags/FlagBuffItem.h"
#include "run/flags/FlagGroupCreator.h"
#include "tests/run/npc/LaneContact.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Flag {
namespace {

constexpr float kStep = 1.0f / 50.0f;
constexpr float kGateZ = 20.0f;
constexpr float kFlagX[] = {-1.5f, 0.0f, 1.5f};
const glm::vec3 kAway{0, 0, -10};

glm::vec3 AtFlag(int i) {
    return {kFlagX[i], FlagGroupCreator::kHeight, kGateZ};
}

// A group of three flags across the lane, each a thin trigger box.
void BuildGroup(Engine::SceneObject& root) {
    auto& group = root.AddComponent<FlagGroupManager>();
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject& flagObject = root.GetWorld().CreateObject("Flag" + std::to_string(i));
        flagObject.SetParent(&root, false);
        flagObject.GetTransform().SetLocalPosition({kFlagX[i], 0, 0});
        auto& box = flagObject.AddComponent<Engine::BoxCollider>();
        box.SetSize({0.6f, 2, 0.4f});
        box.SetTrigger(true);
        auto& flag = flagObject.AddComponent<FlagBuffItem>();
        flag.groupIdx = i;
        group.flags.push_back(&flag);
    }
}

class FlagGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PhysicsLayers::ResetToDefaults();
        world.GetTime().fixedDeltaTime = kStep;
        managers.emplace(world);
        run = &managers->Run();
        hero = &MakeBody("Hero");
        hero->AddComponent<Game::BaseHero>().gameManager = run;
        // The run's own flag creator, dealing this test's groups.
        creator = run->m_FlagManager.Get();
        ASSERT_NE(creator, nullptr);
        creator->flagGroupTemplate = Engine::ObjectTemplate("FlagGroup", BuildGroup);
        // Every deal gives distinct keys with values that grow per deal, so a fresh deal is
        // told apart from the one before.
        creator->GetRandomFlagBuff = [this](int count) {
            ++deals;
            const char* keys[] = {"Def", "CritRate", "BossDmgMultiplier"};
            std::vector<Game::BuffData> dealt;
            for (int i = 0; i < count && i < 3; ++i) {
                dealt.push_back({1, keys[i], static_cast<float>(deals * 10 + i), "Blue"});
            }
            return dealt;
        };
        // The run manager records each new group itself, as the run scene wires it.
        run->OnPlayerGetBuffItem.Add([this](const std::string& source, const std::string& key,
                                            float value) {
            pickups.push_back(source + " " + key + " " + std::to_string(static_cast<int>(value)));
        });
        driver.RunFrames(1);
    }
    void TearDown() override {
        managers.reset();
        Engine::PhysicsLayers::ResetToDefaults();
    }

    Engine::SceneObject& MakeBody(const std::string& name) {
        return Testing::MakeLaneBody(world, name, kAway, 0.3f);
    }
    void Place(Engine::SceneObject& body, const glm::vec3& where) {
        Testing::StepBodyTo(driver, body, where);
    }
    FlagBuffItem& FlagOf(FlagGroupManager& group, int i) { return *group.flags[i].Get(); }
    static bool VolumeOn(FlagBuffItem& flag) {
        return flag.GetSceneObject().GetComponent<Engine::Collider>()->Enabled();
    }
    Game::PlayerData& Sheet() { return run->m_PlayerData(); }

    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world, kStep};
    std::optional<Quarn::Testing::RunManagers> managers;
    Game::GameManager* run = nullptr;
    Engine::SceneObject* hero = nullptr;
    FlagGroupCreator* creator = nullptr;
    int deals = 0;
    std::vector<std::string> pickups;
};

TEST_F(FlagGateTest, HeroTakesOneFlagAndTheGroupGoesTwoRealSecondsLater) {
    FlagGroupManager* group = creator->CreateFlag(1, kGateZ);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSceneObject().GetTransform().Position(), glm::vec3(0, 0.2f, kGateZ));
    ASSERT_EQ(run->GameData().Flag().size(), 1u);

    Place(*hero, AtFlag(1));
    EXPECT_EQ(Sheet().CritRate, 11.0f);
    EXPECT_EQ(Sheet().Def, 0.0f);
    EXPECT_EQ(pickups, std::vector<std::string>{"FlagBuffItem CritRate 11"});
    EXPECT_FALSE(FlagOf(*group, 1).GetSceneObject().ActiveSelf());
    for (int other : {0, 2}) {
        EXPECT_TRUE(FlagOf(*group, other).GetSceneObject().ActiveSelf()) << other;
        EXPECT_FALSE(VolumeOn(FlagOf(*group, other))) << other;
    }

    // The neighbours stay in sight but cannot be taken.
    Place(*hero, AtFlag(0));
    Place(*hero, AtFlag(2));
    EXPECT_EQ(Sheet().Def, 0.0f);
    EXPECT_EQ(pickups.size(), 1u);

    // The countdown runs in real time: a paused run does not hold the group.
    world.GetTime().timeScale = 0.0f;
    driver.RunSeconds(1.9);
    EXPECT_TRUE(group->GetSceneObject().ActiveSelf());
    driver.RunSeconds(0.2);
    EXPECT_FALSE(group->GetSceneObject().ActiveSelf());
    EXPECT_EQ(creator->FlagGroupPool().CountInactive(), 1u);
    EXPECT_TRUE(run->GameData().Flag().empty());
    EXPECT_EQ(Sheet().CritRate, 11.0f) << "the bonus stays for the run";
}

TEST_F(FlagGateTest, AFlagIsABuffPickupThatStaysAndIsAnnouncedAsAFlag) {
    FlagGroupManager* group = creator->CreateFlag(3, kGateZ);
    ASSERT_NE(group, nullptr);
    driver.RunFrames(1);
    FlagBuffItem& flag = FlagOf(*group, 0);
    EXPECT_EQ(flag.itemLabel.rfind("<color=#", 0), 0u) << flag.itemLabel;
    EXPECT_NE(flag.itemLabel.find(Game::BuffHelper::GetBuffString("Def", 10.0f)), std::string::npos)
        << flag.itemLabel;

    // Given through the pickup's own operation, the bonus still comes from the flag.
    Game::BuffItem& pickup = flag;
    pickup.GivePlayerBuff();
    EXPECT_EQ(Sheet().Def, 10.0f);
    EXPECT_EQ(pickups, std::vector<std::string>{"FlagBuffItem Def 10"});

    // Touched, it settles its group but is not removed like a dropped pickup: the group is
    // pooled and dealt again.
    Place(*hero, AtFlag(2));
    driver.RunFrames(1);
    EXPECT_FALSE(flag.IsUsed());
    EXPECT_TRUE(group->IsSettled());
    EXPECT_FALSE(flag.GetSceneObject().IsDestroyed());
}

TEST_F(FlagGateTest, AnyBodySettlesTheGroupButOnlyTheHeroGetsABonus) {
    FlagGroupManager* group = creator->CreateFlag(2, kGateZ);
    ASSERT_NE(group, nullptr);
    Engine::SceneObject& enemy = MakeBody("Enemy");
    Place(enemy, AtFlag(0));
    EXPECT_TRUE(group->IsSettled());
    EXPECT_FALSE(FlagOf(*group, 0).GetSceneObject().ActiveSelf());
    EXPECT_TRUE(pickups.empty());

    Place(*hero, AtFlag(1));
    EXPECT_EQ(Sheet().CritRate, 0.0f);
    EXPECT_EQ(Sheet().Def, 0.0f);
    EXPECT_TRUE(pickups.empty());
}

TEST_F(FlagGateTest, PooledGroupComesBackWithFreshBonusesAndAllItsFlags) {
    FlagGroupManager* first = creator->CreateFlag(1, kGateZ);
    ASSERT_NE(first, nullptr);
    Place(*hero, AtFlag(2));
    EXPECT_EQ(Sheet().BossDmgMultiplier, 1.0f + 12.0f);
    Place(*hero, kAway);

    // A restart inside the countdown returns the group; the countdown's own return that
    // follows is ignored, and it cannot send back the group once it is out again.
    Engine::LogCapture log;
    run->GameRestart();
    EXPECT_EQ(creator->FlagGroupPool().CountInactive(), 1u);
    EXPECT_EQ(Sheet().BossDmgMultiplier, 1.0f) << "a restart is a new run's sheet";
    FlagGroupManager* second = creator->CreateFlag(1, kGateZ);
    EXPECT_EQ(second, first) << "taken from the pool, not made anew";
    driver.RunSeconds(2.5);
    EXPECT_TRUE(second->GetSceneObject().ActiveSelf());
    EXPECT_EQ(run->GameData().Flag().size(), 1u);
    run->GameRestart();
    run->GameRestart();
    EXPECT_EQ(creator->FlagGroupPool().CountInactive(), 1u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);

    FlagGroupManager* third = creator->CreateFlag(1, kGateZ);
    ASSERT_EQ(third, first);
    EXPECT_FALSE(third->IsSettled());
    for (int i = 0; i < 3; ++i) {
        FlagBuffItem& flag = FlagOf(*third, i);
        EXPECT_TRUE(flag.GetSceneObject().ActiveSelf()) << i;
        EXPECT_TRUE(VolumeOn(flag)) << i;
        EXPECT_EQ(flag.buffValue, static_cast<float>(deals * 10 + i)) << i;
    }
    EXPECT_EQ(deals, 3);
    Place(*hero, AtFlag(2));
    EXPECT_EQ(Sheet().BossDmgMultiplier, 1.0f + 32.0f);
}

TEST_F(FlagGateTest, AmountDecidesWhetherAGroupIsPlaced) {
    const struct {
        int amount;
        bool placed;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        const std::size_t before = creator->FlagGroupPool().CountActive();
        FlagGroupManager* group = creator->CreateFlag(c.amount, kGateZ);
        EXPECT_EQ(group != nullptr, c.placed) << c.amount;
        EXPECT_EQ(creator->FlagGroupPool().CountActive(), before + (c.placed ? 1 : 0)) << c.amount;
    }
}

TEST_F(FlagGateTest, FlagsBeyondTheDealtBonusesKeepTheirState) {
    FlagGroupManager* group = creator->CreateFlag(1, kGateZ);
    ASSERT_NE(group, nullptr);
    Place(*hero, AtFlag(1));
    Place(*hero, kAway);
    run->GameRestart();
    // The table has only one bonus left.
    group->dealFlagBuffs = [](int) { return std::vector<Game::BuffData>{{1, "Def", 5, "Blue"}}; };
    ASSERT_EQ(creator->CreateFlag(1, kGateZ), group);
    EXPECT_TRUE(VolumeOn(FlagOf(*group, 0)));
    EXPECT_EQ(FlagOf(*group, 0).buffKey, "Def");
    EXPECT_FALSE(FlagOf(*group, 1).GetSceneObject().ActiveSelf()) << "not dealt: left as it was";
    EXPECT_FALSE(VolumeOn(FlagOf(*group, 2)));
}

// Without a dealer of its own a group draws from the running game's flag-bonus table, as a
// group made by the run scene does; Health comes out whole.
TEST_F(FlagGateTest, WithoutADealerTheRunsItemManagerDealsDistinctBonuses) {
    Engine::Random random(7);
    auto& items = world.CreateObject("Items").AddComponent<Game::ItemManager>();
    items.random = &random;
    items.gameManager = run;
    run->m_ItemManager = &items;
    Game::BuffConfig table;
    for (const char* key : {"Def", "CritRate", "Health"}) {
        Game::BuffKeyData row;
        row.weight = 100;
        row.buffKey = key;
        row.valueList.push_back({10, key, 2.5f, "Blue"});
        table.buffList.push_back(row);
    }
    items.Setup(std::vector<Game::BuffConfig>{table}, std::vector<Game::BuffConfig>{table});
    creator->GetRandomFlagBuff = nullptr;

    FlagGroupManager* group = creator->CreateFlag(1, kGateZ);
    ASSERT_NE(group, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i) {
        FlagBuffItem& flag = FlagOf(*group, i);
        EXPECT_TRUE(VolumeOn(flag)) << i;
        keys.push_back(flag.buffKey);
        EXPECT_EQ(flag.buffValue, flag.buffKey == "Health" ? 2.0f : 2.5f) << flag.buffKey;
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"CritRate", "Def", "Health"}));
    EXPECT_EQ(deals, 0) << "the test's own dealer is not used";
}

}  // namespace
}  // namespace Quarn::Flag
