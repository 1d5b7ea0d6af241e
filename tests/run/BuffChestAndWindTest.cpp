// The shipped world's buff chests and wind zones in the run scene: a brute killed by the hero's
// weapons leaves a buff chest of the enemy-buff table, doubled
// by the drop-chest chance that "Treasure Hunter" raises; a chest lies at the plain path's end, a
// wind zone bends the arrows on the wide path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "run/ItemManager.h"
#include "run/PlayerData.h"
#include "run/items/BuffItem.h"
#include "run/weapons/BasicArrow.h"
#include "run/weapons/DragonProjectile.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/AreaNode.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

struct Kill {
    glm::vec3 position{0.0f};
    std::size_t chestsBefore = 0;
};

class BuffChestAndWindTest : public RunWiringFixture {
protected:
    /// A shipped brute, spawned by the run's spawn manager a few steps ahead of the hero.
    void SpawnBruteAhead() {
        const glm::vec3 hero = Run().GetHeros()->GetTransform().Position();
        Run()
            .m_MonsterSpawnManager
            ->CreateMonster(Content::EnemyConfigAssets().brute, Run().GetEnemyRoot(),
                            glm::vec3(0.0f, 0.0f, hero.z + 7.0f),
                            Run().GetWorldGenerator()->curAreaNode->ID,
                            Quarn::Enemy::EnemyType::NormalEnemy, 1.0f, 1.0f)
            .Detach();
    }
    Game::ItemManager& Items() { return *Run().m_ItemManager.Get(); }
    /// The buff chests lying in the run now.
    std::vector<Game::BuffItem*> BuffChests() {
        std::vector<Game::BuffItem*> chests;
        for (const auto& item : Items().CreatedItems()) {
            if (item && item->Name() == "RandomBuffChest") {
                if (auto* buff = item->GetComponent<Game::BuffItem>()) {
                    chests.push_back(buff);
                }
            }
        }
        return chests;
    }
    /// Notes each brute's death with the chests that lay before its drops.
    void WatchBrutes(std::vector<Kill>& kills) {
        Run().OnEnemyDeath.Add([this, &kills](Game::BaseEnemy* enemy) {
            const auto* config = enemy->GetEnemyConfig();
            if (config != nullptr && config->ID == "Brute") {
                kills.push_back({enemy->GetSceneObject().GetTransform().Position(),
                                 Items().CreatedItems().size()});
            }
        });
    }
    /// The chests within reach of where the kill happened, made by that kill's drops.
    std::vector<Game::BuffItem*> ChestsOf(const Kill& kill) {
        std::vector<Game::BuffItem*> near;
        for (Game::BuffItem* chest : BuffChests()) {
            const glm::vec3 at = chest->GetSceneObject().GetTransform().Position();
            if (glm::length(at - kill.position) < 0.35f) {
                near.push_back(chest);
            }
        }
        return near;
    }
};

TEST_F(BuffChestAndWindTest, ABruteKilledInTheRunLeavesABuffChestThatTreasureHunterDoubles) {
    StartRun(7);
    MakeHeroStrong();
    std::vector<Kill> kills;
    WatchBrutes(kills);
    // Checked in the frame after the kill, while the hero is still behind the chest.
    // The brutes stand on paths the chapter's length does not reach yet: one is called in.
    SpawnBruteAhead();
    ASSERT_TRUE(Walk([&] { return !kills.empty(); }, 3000)) << "the brute did not fall";
    const std::vector<Game::BuffItem*> single = ChestsOf(kills.front());
    ASSERT_EQ(single.size(), 1u) << "a brute drops one buff chest";
    const Game::BuffItem& chest = *single.front();
    EXPECT_FALSE(chest.buffKey.empty()) << "the chest carries a buff of the enemy-buff table";
    const auto& rows = Items().EnemyBuffConfigData().buffList;
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return row.buffKey == chest.buffKey;
    })) << chest.buffKey;

    // The hero that runs into the chest takes its buff for the rest of the run.
    const std::string key = chest.buffKey;
    const float value = chest.buffValue;
    std::vector<std::string> pickups;
    Run().OnPlayerGetBuffItem.Add([&pickups](const std::string& source, const std::string& what,
                                             float) { pickups.push_back(source + " " + what); });
    const float before = Run().m_PlayerData().GetAttribute<float>(key).Value();
    const Engine::Ref<Engine::SceneObject> taken(&single.front()->GetSceneObject());
    Engine::SceneObject* heroNode = Run().GetHeros();
    for (int frame = 0; frame < 20 && taken; ++frame) {
        heroNode->GetTransform().SetPosition(taken->GetTransform().Position());
        driver->RunFrames(1);
    }
    EXPECT_FALSE(taken) << "the chest is gone once taken";
    EXPECT_EQ(pickups, std::vector<std::string>{"BuffItem " + key});
    EXPECT_NE(Run().m_PlayerData().GetAttribute<float>(key).Value(), before)
        << key << " by " << value;

    // "Treasure Hunter", as an offer grants it, raises the chance of a second chest.
    Game::ScrollManager& scrolls = *Game::ScrollManager::Instance();
    const Game::ScrollData* hunter = scrolls.GetScroll("TreasureExtraDrop");
    ASSERT_NE(hunter, nullptr);
    Game::PlayerData& sheet = Run().m_PlayerData();
    const float chance = sheet.ExtraDropChestChance;
    scrolls.TriggerScroll(hunter->Config.get());
    EXPECT_NEAR(sheet.ExtraDropChestChance - chance, hunter->Config->CurrentLevelValue(), 1e-6f);
    EXPECT_GT(sheet.ExtraDropChestChance.Value(), 0.0f);
    // Past a sure chance every brute's chest comes twice.
    sheet.ExtraDropChestChance.SetValue(1.0f);
    const std::size_t seen = kills.size();
    SpawnBruteAhead();
    ASSERT_TRUE(Walk([&] { return kills.size() > seen; }, 3000)) << "the second brute did not fall";
    const std::vector<Game::BuffItem*> doubled = ChestsOf(kills.back());
    ASSERT_EQ(doubled.size(), 2u) << "the drop comes twice";
    std::vector<glm::vec3> offsets;
    for (const Game::BuffItem* one : doubled) {
        offsets.push_back(one->GetSceneObject().GetTransform().Position() - kills.back().position);
    }
    std::sort(offsets.begin(), offsets.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    EXPECT_NEAR(offsets[0].x, -0.2f, 1e-4f);
    EXPECT_NEAR(offsets[0].z, 0.2f, 1e-4f);
    EXPECT_NEAR(offsets[1].x, 0.2f, 1e-4f);
    EXPECT_NEAR(offsets[1].z, 0.0f, 1e-4f);
}

TEST_F(BuffChestAndWindTest, TheWidePathsWindZoneBendsTheArrowsFlyingThroughIt) {
    StartRun(7);
    MakeHeroStrong();
    Game::WindArea* wind = nullptr;
    std::vector<std::pair<Game::BasicArrow*, float>> entered;
    bool bent = false;
    const auto windZone = [this]() -> Game::WindArea* {
        std::vector<Game::WindArea*> zones;
        RunScene().CollectActive(zones);
        return zones.empty() ? nullptr : zones.front();
    };
    ASSERT_TRUE(Walk(
        [&] {
            if (wind == nullptr) {
                wind = windZone();
                return false;
            }
            const float z = wind->GetSceneObject().GetTransform().Position().z;
            std::vector<Game::BasicArrow*> arrows;
            RunScene().CollectActive(arrows);
            for (Game::BasicArrow* arrow : arrows) {
                const float at = arrow->GetTransform().Position().z;
                const bool known = std::any_of(entered.begin(), entered.end(),
                                               [arrow](const auto& e) { return e.first == arrow; });
                if (!known && at > z - 0.5f && at < z) {
                    entered.emplace_back(arrow, arrow->curDir.x);
                } else if (known && at > z + 2.0f) {
                    for (const auto& [which, x] : entered) {
                        bent = bent || (which == arrow && arrow->curDir.x > x + 0.3f);
                    }
                }
            }
            return bent;
        },
        30000))
        << (wind == nullptr ? "no wind zone was placed" : "no arrow was bent");
    const Game::WindArea& zone = *wind;
    EXPECT_GT(zone.windForce.x, 0.0f);
    EXPECT_FLOAT_EQ(zone.GetSceneObject().GetTransform().Position().x, 0.0f);
}

TEST_F(BuffChestAndWindTest, ThePlainPathEndsWithABuffChestLyingInTheLane) {
    StartRun(1);
    const Game::AreaNode* node = Run().GetWorldGenerator()->curAreaNode;
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->baseAreaConfig, nullptr);
    ASSERT_EQ(node->baseAreaConfig->name, "Area_Forest_Normal") << "the seed's first path";
    const std::vector<Game::BuffItem*> chests = BuffChests();
    ASSERT_EQ(chests.size(), 1u);
    const glm::vec3 at = chests.front()->GetSceneObject().GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FALSE(chests.front()->buffKey.empty()) << "a buff of the enemy-buff table";
}

}  // namespace
}  // namespace Quarn::Testing
