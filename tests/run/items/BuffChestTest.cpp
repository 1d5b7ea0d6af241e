// Tests of the run's buff tables and buff pickups: tables combined from copies, reweighted by
// flag level, chests drawing from the enemy-buff table, and a pickup that gives its buff once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DropTestScene.h"
#include "engine/ui/Text.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "run/items/BuffItem.h"
#include "run/items/FlagBuffWeights.h"

namespace Quarn::Game {
namespace {

using Enemy::EnemyType;
using Testing::DropTestScene;

// A row with four value entries of weight 10 and values 1 to 4; entry 1 is Blue, the others Green.
// The default row weight of 100 makes the factors in the tests easy to read.
BuffKeyData Row(const std::string& key, int weight = 100) {
    BuffKeyData row;
    row.weight = weight;
    row.buffKey = key;
    for (int i = 0; i < 4; ++i) {
        row.valueList.push_back({10, key, static_cast<float>(i + 1), i == 1 ? "Blue" : "Green"});
    }
    return row;
}

// The row weight followed by the weights of entries 1 onward. Entry 0 is left out because
// reweighting does not touch it; the test checks it apart.
std::vector<int> Weights(const BuffKeyData& row) {
    std::vector<int> weights{row.weight};
    for (std::size_t i = 1; i < row.valueList.size(); ++i) {
        weights.push_back(row.valueList[i].weight);
    }
    return weights;
}

TEST(FlagBuffWeightsTest, FlagLevelReweightsTheRowAndItsHigherValues) {
    struct Case {
        const char* key;
        int level;
        std::vector<int> weights;  // row, then value entries 1 to 3 (each 10, row 100)
    };
    // As the level grows, the higher entries open up and then gain weight: for Health they are 0
    // at level 9 and 15 at 90, which is 10 x 1.5. The ExtraCritDmgMulti keys change the row weight
    // too, from 0 at level 0, which shuts the row out, to 300 at 100. The pair at 49 and 50 pins a
    // step from 150 to 200.
    const Case cases[] = {
        {"Health", 9, {100, 0, 0, 0}},
        {"NormalAtk_ExtraDmg", 10, {100, 10, 10, 0}},
        {"Skill_ExtraDmg", 50, {100, 15, 10, 10}},
        {"Health", 90, {100, 15, 15, 15}},
        {"Skill_ExtraFlySpeed", 15, {100, 10, 0, 0}},
        {"NormalAtk_ExtraDistance", 20, {100, 10, 10, 10}},
        {"NormalAtk_ExtraCritDmgMulti", 0, {0, 0, 0, 0}},
        {"Skill_ExtraCritDmgMulti", 49, {150, 10, 10, 10}},
        {"Skill_ExtraCritDmgMulti", 50, {200, 10, 10, 10}},
        {"NormalAtk_ExtraCritDmgMulti", 95, {250, 15, 15, 15}},
        {"NormalAtk_ExtraCritDmgMulti", 100, {300, 15, 15, 15}},
        {"CritRate", 0, {100, 10, 10, 10}},  // no group: unchanged
    };
    for (const Case& c : cases) {
        // A fresh row for each case, because ReweightByFlagLevel changes the row in place and a
        // second call would start from changed weights.
        BuffKeyData row = Row(c.key);
        ReweightByFlagLevel(row, c.level);
        EXPECT_EQ(Weights(row), c.weights) << c.key << " at " << c.level;
        EXPECT_EQ(row.valueList[0].weight, 10) << "value entry 0 is never changed";
    }
    // 1.5 x 5 = 7.5 rounds half to even to 8; 1.5 x 3 = 4.5 to 4.
    BuffKeyData odd = Row("Health");
    odd.valueList[1].weight = 5;
    odd.valueList[2].weight = 3;
    ReweightByFlagLevel(odd, 90);
    EXPECT_EQ(odd.valueList[1].weight, 8);
    EXPECT_EQ(odd.valueList[2].weight, 4);
}

class BuffChestTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : {"Health", "NormalAtk_ExtraCritDmgMulti"}) {
            EnhanceFlagConfig::FlagData flag;
            flag.abilityName = key;
            flags.flagDatas.push_back(flag);
        }
        scene.items->flagConfig = &flags;
        scene.items->saveData = &save;
        // The two costs differ so that a test can tell which table a combined one took its cost
        // from.
        chestTable.RefreshCost = 7;
        chestTable.buffList = {Row("NormalAtk_ExtraCritDmgMulti"), Row("Health")};
        flagTable.RefreshCost = 3;
        flagTable.buffList = {Row("CritRate")};
    }

    DropTestScene scene;
    EnhanceFlagConfig flags;
    Common::GameSave save;
    BuffConfig chestTable;
    BuffConfig flagTable;
};

TEST_F(BuffChestTest, TablesAreCopiesReweightedByTheSavedFlagLevels) {
    // The level is saved before Setup, whose tables carry weights worked out from it.
    save.Flags.Set("NormalAtk_ExtraCritDmgMulti", 50);
    // The flag list is one row plus two: CritRate, the crit row and Health. The crit row goes from
    // 100 to 200 at level 50, while Health, with no saved level, keeps entry 0 alone.
    scene.items->Setup(std::vector<BuffConfig>{flagTable, chestTable},
                       std::vector<BuffConfig>{chestTable});
    BuffConfigData& flagData = scene.items->FlagBuffConfigData();
    ASSERT_EQ(flagData.buffList.size(), 3u) << "every row of every table, in order";
    EXPECT_EQ(flagData.RefreshCost, 3) << "the first table's refresh cost";
    EXPECT_EQ(flagData.buffList[0].buffKey, "CritRate");
    EXPECT_EQ(flagData.buffList[1].weight, 200) << "flag level 50 doubles a crit row";
    EXPECT_EQ(Weights(flagData.buffList[2]), (std::vector<int>{100, 0, 0, 0}))
        << "no health flag level: only value entry 0 can roll";
    EXPECT_EQ(chestTable.buffList[0].weight, 100) << "the asset is never changed";
}

TEST_F(BuffChestTest, ChestsFromOneKillEachDrawTheirOwnBuffAndAPickupGivesItOnce) {
    // Flag level 0: the crit row cannot be drawn, health rolls only its first value.
    scene.items->Setup(std::vector<BuffConfig>{flagTable}, std::vector<BuffConfig>{chestTable});
    // A chance of 1 makes the extra chest certain, so one kill leaves two.
    scene.Sheet().ExtraDropChestChance = 1.0f;
    scene.MakeEnemy(EnemyType::NormalEnemy, {0, 0, 5}, "RandomBuffChest").OnDeath();
    ASSERT_EQ(scene.items->CreatedItems().size(), 2u);
    std::vector<BuffItem*> chests;
    for (const auto& item : scene.items->CreatedItems()) {
        chests.push_back(item->GetComponent<BuffItem>());
        ASSERT_NE(chests.back(), nullptr);
        EXPECT_EQ(chests.back()->buffKey, "Health");
        EXPECT_EQ(chests.back()->buffValue, 1.0f);
    }
    EXPECT_NE(chests[0], chests[1]);

    std::vector<std::string> pickups;
    scene.run->OnPlayerGetBuffItem.Add(
        [&pickups](const std::string& source, const std::string& key, float) {
            pickups.push_back(source + " " + key);
        });
    const std::int64_t healthBefore = scene.Sheet().Health;
    // Taken before the pickup, because chests[0] is a plain pointer to a component that goes with
    // its object; the Ref can still be asked afterwards.
    const Engine::Ref<Engine::SceneObject> first(&chests[0]->GetSceneObject());
    scene.driver.RunFrames(1);
    // rfind with position 0 looks at the start of the text alone, so this is a starts-with test.
    EXPECT_EQ(chests[0]->itemLabel.rfind("<color=#00FF00>", 0), 0u) << chests[0]->itemLabel;

    // The hero runs through the first chest only (they lie 0.45 apart).
    scene.MakeHero(first->GetTransform().Position() + glm::vec3(-0.8f, 0, 0.3f));
    scene.driver.RunFrames(1);
    EXPECT_FALSE(first) << "the pickup is gone at the end of the frame";
    EXPECT_EQ(pickups, std::vector<std::string>{"BuffItem Health"});
    EXPECT_GT(scene.Sheet().Health, healthBefore);
    scene.driver.RunFrames(5);
    EXPECT_EQ(pickups.size(), 1u) << "given once, though the hero still stands there";
    // The second chest is still at index 1, though the first one is gone.
    EXPECT_EQ(scene.items->CreatedItems()[1]->GetComponent<BuffItem>()->IsUsed(), false);
}

TEST_F(BuffChestTest, LabelTakesTheColourOfTheDrawnEntry) {
    BuffConfig blue;
    BuffKeyData row = Row("CritRate");
    // One row with one entry leaves the draw no choice, so the colour is known in advance.
    row.valueList = {{10, "CritRate", 0.05f, "Blue"}};
    blue.buffList = {row};
    scene.items->Setup(std::vector<BuffConfig>{flagTable}, std::vector<BuffConfig>{blue});
    Engine::SceneObject* chest = scene.items->CreateItem("RandomBuffChest", {0, 0, 0});
    ASSERT_NE(chest, nullptr);
    scene.driver.RunFrames(1);
    EXPECT_EQ(chest->GetComponent<BuffItem>()->itemLabel.rfind("<color=#104EFF>", 0), 0u);
    // And the chest shows it over itself.
    auto* label = chest->GetComponentInChildren<Engine::Text>(true);
    ASSERT_NE(label, nullptr) << "the chest's template draws its label";
    EXPECT_EQ(label->GetText(), chest->GetComponent<BuffItem>()->itemLabel);
}

TEST_F(BuffChestTest, TwoContactsInTheFrameOfThePickupGiveTheBuffOnce) {
    scene.items->Setup(std::vector<BuffConfig>{flagTable}, std::vector<BuffConfig>{flagTable});
    // The chest and the hero stand 60 apart, so the physics makes no contact of its own and the
    // two calls below are the only ones.
    Engine::SceneObject* chest = scene.items->CreateItem("RandomBuffChest", {0, 0, 30});
    ASSERT_NE(chest, nullptr);
    BaseHero& hero = scene.MakeHero({0, 0, -30});
    auto* heroBody = hero.GetSceneObject().GetComponent<Engine::Collider>();
    auto* item = chest->GetComponent<BuffItem>();
    const float before = scene.Sheet().CritRate;
    item->OnTriggerEnter(*heroBody);  // two of the hero's colliders, or two steps of one frame
    // No frame runs between the calls, so the chest is still there for the second one and must
    // itself refuse to give again.
    item->OnTriggerEnter(*heroBody);
    EXPECT_FLOAT_EQ(scene.Sheet().CritRate, before + item->buffValue);
}

}  // namespace
}  // namespace Quarn::Game
