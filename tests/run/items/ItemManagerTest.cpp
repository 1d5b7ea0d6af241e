// Tests of the run's item manager: named items from the drop templates, and coin and orb drops.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/ObjectPoolRegistry.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/config/DropItemConfig.h"
#include "run/ItemManager.h"

namespace Quarn::Game {
namespace {

// Checks the item manager alone, with bare templates and no hero, enemy or run manager. Named
// items go from the configured list to the template registry and end up as fresh objects in
// CreatedItems, while coins and orbs come out of the shared "ItemPool" and are left out of that
// list. The tests call the manager straight after SetUp, before any frame has run, and step the
// world only where a deferred destruction has to take effect.
class ItemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : {"Item_Magnet", "Item_Bomb", "Drop_Gold", "Drop_Exp"}) {
            // The builders add nothing, which is enough here: the tests look at name, parent,
            // position and count, not at pickup behaviour.
            templates.Register(key, [](Engine::SceneObject&) {});
        }
        // Registered and listed like a good item, so the lookup succeeds and the failure comes
        // only while the object is being built.
        templates.Register("Item_Broken",
                           [](Engine::SceneObject&) { throw std::runtime_error("no model"); });
        auto config = std::make_shared<Item::DropItemConfig>();
        config->items = {"Item_Magnet", "Item_Bomb", "Item_Broken", "Item_Unregistered"};
        config->gold = "Drop_Gold";
        config->exp = "Drop_Exp";
        itemRoot = &world.CreateObject("Items");
        manager = &world.CreateObject("ItemManager").AddComponent<ItemManager>();
        manager->m_itemSetting = config;
        // The manager gets plain pointers to registries that the fixture owns.
        manager->templates = &templates;
        manager->pools = &pools;
        manager->m_ItemRoot = Engine::Ref<Engine::SceneObject>(itemRoot);
    }

    // Declared first because both registries are constructed from it; in reverse order, they are
    // destroyed before it.
    Engine::World world;
    Engine::TemplateRegistry templates{world};
    Engine::ObjectPoolRegistry pools{world};
    Engine::SceneObject* itemRoot = nullptr;
    ItemManager* manager = nullptr;
};

TEST_F(ItemManagerTest, NamedItemsComeFromTheTemplateOfThatNameUnderTheItemRoot) {
    const glm::vec3 where(1.0f, 0.0f, 4.5f);
    Engine::SceneObject* bomb = manager->CreateItem("Item_Bomb", where);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->Name(), "Item_Bomb");
    EXPECT_EQ(bomb->Parent(), itemRoot);
    EXPECT_EQ(bomb->GetTransform().Position(), where);
    Engine::SceneObject* second = manager->CreateItem("Item_Bomb", where);
    EXPECT_NE(second, bomb) << "named items are fresh instances, not pooled";
    // The list keeps the order of creation, so index 0 is the first bomb.
    ASSERT_EQ(manager->CreatedItems().size(), 2u);
    EXPECT_EQ(manager->CreatedItems()[0].Get(), bomb);
    // Creating named items must not even open the pool as a side effect.
    EXPECT_FALSE(pools.Contains("ItemPool"));
}

TEST_F(ItemManagerTest, ANameWithoutAUsableTemplateDropsNothing) {
    struct Case {
        const char* name;
        bool logsError;  // an authoring mistake, not just an item this run cannot drop
    };
    const Case cases[] = {
        {"Item_Shield", false},       // not in the configuration
        {"item_bomb", false},         // names are compared exactly
        {"Drop_Gold", false},         // the coin template is no named item
        {"Item_Unregistered", true},  // listed, but no template is registered under it
        {"Item_Broken", true},        // its builder fails
    };
    for (const Case& c : cases) {
        // A new capture for each name, so an error logged for one case cannot count for the next.
        Engine::LogCapture log;
        EXPECT_EQ(manager->CreateItem(c.name, glm::vec3(0.0f)), nullptr) << c.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.logsError) << c.name;
    }
    EXPECT_TRUE(manager->CreatedItems().empty());
    world.Step(1.0f / 60.0f);  // destruction is deferred to the end of the frame
    EXPECT_EQ(itemRoot->ChildCount(), 0u) << "a failed build leaves nothing behind";

    // Done last, as it leaves the fixture without a configuration. "Item_Bomb" has a working
    // template, so the null result comes from the missing configuration alone.
    manager->m_itemSetting.reset();
    EXPECT_EQ(manager->CreateItem("Item_Bomb", glm::vec3(0.0f)), nullptr)
        << "without a configuration nothing can be dropped";
}

TEST_F(ItemManagerTest, CoinsAndOrbsArePooledInstancesOfTheGoldAndExpTemplates) {
    const glm::vec3 where(0.0f, 0.0f, 7.0f);
    std::vector<Engine::SceneObject*> coins =
        manager->CreateGold(where, Enemy::EnemyType::NormalEnemy);
    ASSERT_EQ(coins.size(), 5u);
    for (Engine::SceneObject* coin : coins) {
        EXPECT_EQ(coin->Name(), "Drop_Gold");
        EXPECT_EQ(coin->Parent(), itemRoot);
        EXPECT_EQ(coin->GetTransform().Position(), where);
        EXPECT_TRUE(coin->ActiveSelf());
    }
    std::vector<Engine::SceneObject*> orbs = manager->CreateExp(where, 7.0f);
    // Three orbs would reach only 3 x 4 / 2 = 6, one short of 7; four reach 10.
    ASSERT_EQ(orbs.size(), 4u) << "7 experience take 4 orbs (4 x 5 / 2 >= 7)";
    EXPECT_EQ(orbs.front()->Name(), "Drop_Exp");
    // The 5 coins and 4 orbs add up in one pool, since both kinds are spawned from "ItemPool".
    EXPECT_EQ(pools.Pool("ItemPool").CountSpawned(), 9u);
    EXPECT_TRUE(manager->CreatedItems().empty()) << "drops are not named items";
    EXPECT_TRUE(manager->CreateGold(where, Enemy::EnemyType::Challenge).empty())
        << "a type without coins drops none";
}

// The count is the smallest n, at least 1, for which n x (n + 1) / 2 reaches the experience. For
// 11, four orbs give 10 and fall short, while five give 15.
TEST(ItemManagerExpTest, OrbCountIsTheSmallestTriangleReachingTheExperience) {
    struct Case {
        int exp;
        int orbs;
    };
    // The pairs 3 and 4, 6 and 7, 10 and 11 sit on both sides of a step, where an off-by-one would
    // show. For INT_MAX the sum that finally reaches it, 65536 x 65537 / 2 = 2147516416, is itself
    // larger than a 32-bit int can hold.
    const Case cases[] = {
        {-5, 1}, {0, 1}, {1, 1},  {2, 2},  {3, 2},           {4, 3},
        {6, 3},  {7, 4}, {10, 4}, {11, 5}, {INT_MAX, 65536},  // 65535 x 65536 / 2 falls just short;
                                                              // no overflow on the way
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemManager::GetExpStoneCount(c.exp), c.orbs) << c.exp;
    }
}

TEST_F(ItemManagerTest, ExperienceIsRoundedHalfToEvenBeforeCountingOrbs) {
    struct Case {
        float total;
        std::size_t orbs;
    };
    // The 3.5 row rules out truncation, as 3 would give 2 orbs instead of 3. The 3.4 row rules out
    // rounding up, as 4 would give 3 orbs instead of 2.
    const Case cases[] = {
        {2.5f, 2},   // 2 -> 2 orbs
        {3.5f, 3},   // 4 -> 3 orbs
        {3.4f, 2},   // 3 -> 2 orbs
        {-3.0f, 1},  // never fewer than one orb
    };
    for (const Case& c : cases) {
        // Orbs of earlier cases stay spawned, so the check uses the size of the returned list and
        // not the pool's count.
        EXPECT_EQ(manager->CreateExp(glm::vec3(0.0f), c.total).size(), c.orbs) << c.total;
    }
}

}  // namespace
}  // namespace Quarn::Game
