// The shipped world's buff chests and wind zones in the run scene: a brute of a crowd met in the
// chapter, killed by the hero's weapons, leaves a buff chest of the enemy-buff table, doubled by
// the drop-chest chance that "Treasure Hunter" raises; a chest lies at the plain path's end, a
// wind zone bends the arrows on the wide path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "engine/async/AwaitedWork.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "run/ItemManager.h"
#include "run/PlayerData.h"
#include "run/items/BuffItem.h"
#include "run/weapons/BasicArrow.h"
#include "run/weapons/DragonProjectile.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/AreaNode.h"
#include "run/world/AreaPortal.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

struct Kill {
    glm::vec3 position{0.0f};
    Engine::Ref<Engine::SceneObject> enemy;
    Game::EventType eventType = Game::EventType::Undefined;
    int level = 0;
};

// A seed of "Normal" whose chapter offers a crowd with brutes early, one of which, with
// "Treasure Hunter" owned, leaves two chests.
constexpr std::uint32_t kCrowdSeed = 11;

/// The x of the portal to a crowd in the nearest group ahead, else of its first portal.
float SteerForCrowds(const Game::WorldGenerator& world, float heroZ) {
    for (const auto& entry : world.areaZoneObjStack) {
        Engine::SceneObject* object = entry.Get();
        auto* group =
            object != nullptr ? object->GetComponent<Game::AreaTriggerGroupManager>() : nullptr;
        const float z = object != nullptr ? object->GetTransform().Position().z : 0.0f;
        if (group == nullptr || z < heroZ - 1.0f || z > heroZ + 3.0f) {
            continue;
        }
        for (const auto& portal : group->createdAreaTriggerObjs) {
            const auto* door = portal ? portal->GetComponent<Game::NextAreaTrigger>() : nullptr;
            if (door != nullptr && portal->ActiveSelf() && door->m_areaNode != nullptr &&
                door->m_areaNode->EventType == Game::EventType::MassiveEnemy) {
                return portal->GetTransform().Position().x;
            }
        }
    }
    return SteerFor(world, heroZ, 3.0f);
}

class BuffChestAndWindTest : public RunWiringFixture {
protected:
    // As the headless game does, each frame waits for the loads under way, so that a seed plays
    // the same frames (and the same draws) on any machine.
    void SetUp() override {
        Engine::AwaitedWork::SetHeadlessPatience(Engine::AwaitedWork::kGamePatience);
        RunWiringFixture::SetUp();
    }
    void TearDown() override {
        RunWiringFixture::TearDown();
        Engine::AwaitedWork::SetHeadlessPatience(std::nullopt);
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
    /// Notes each brute's death: where, in which node, and the enemies the hero's weapons
    /// reported killed.
    void WatchBrutes(std::vector<Kill>& kills) {
        // Every weapon of the hero reports its kills; the brute must be among them.
        Game::BaseHero& hero = *Run().GameData().Hero();
        const auto note = [this](Game::BaseEnemy* enemy) { weaponKills_.push_back(enemy); };
        const auto noteSword = [this](Game::BaseEnemy* enemy, Game::FlySword*) {
            weaponKills_.push_back(enemy);
        };
        for (auto* event : {&hero.OnArrowKillEnemy, &hero.OnDragonKillEnemy, &hero.OnDogKillEnemy,
                            &hero.OnSwordThunderKillEnemy, &hero.OnArrowThunderKillEnemy}) {
            event->Add(note);
        }
        hero.OnSwordKillEnemy.Add(noteSword);
        hero.OnBigSwordKillEnemy.Add(noteSword);
        Run().OnEnemyDeath.Add([this, &kills](Game::BaseEnemy* enemy) {
            const auto* config = enemy->GetEnemyConfig();
            if (config != nullptr && config->ID == "Brute") {
                const Game::AreaNode* node = Run().GetWorldGenerator()->curAreaNode;
                kills.push_back({enemy->GetSceneObject().GetTransform().Position(),
                                 Engine::Ref<Engine::SceneObject>(&enemy->GetSceneObject()),
                                 node != nullptr ? node->EventType : Game::EventType::Undefined,
                                 node != nullptr ? node->Level : 0});
            }
        });
    }
    bool KilledByTheHerosWeapons(const Kill& kill) const {
        return std::any_of(weaponKills_.begin(), weaponKills_.end(), [&](Game::BaseEnemy* enemy) {
            return kill.enemy && &enemy->GetSceneObject() == kill.enemy.Get();
        });
    }
    std::vector<Game::BaseEnemy*> weaponKills_;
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

TEST_F(BuffChestAndWindTest, ACrowdsBruteKilledInTheChapterLeavesABuffChestOfTheEnemyTable) {
    StartRun(kCrowdSeed);
    MakeHeroStrong();
    std::vector<Kill> kills;
    WatchBrutes(kills);
    // Checked in the frame after the kill, while the hero is still behind the chest.
    ASSERT_TRUE(Walk([&] { return !kills.empty(); }, 20000, SteerForCrowds))
        << "no brute of a crowd fell on the seed's chapter";
    const Kill& kill = kills.front();
    EXPECT_EQ(kill.eventType, Game::EventType::MassiveEnemy) << "the brute stood in a crowd";
    EXPECT_GT(kill.level, 1) << "met through a portal of the chapter";
    ASSERT_TRUE(kill.enemy) << "the fallen brute's object outlives its death in the pool";
    EXPECT_TRUE(KilledByTheHerosWeapons(kill)) << "a weapon of the hero felled it";
    EXPECT_FALSE(kill.enemy->ActiveSelf()) << "the fallen brute went back to the pool";
    const std::vector<Game::BuffItem*> single = ChestsOf(kill);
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
}

TEST_F(BuffChestAndWindTest, TreasureHunterTakenFromAnOfferDoublesACrowdsBruteChest) {
    StartRun(kCrowdSeed);
    MakeHeroStrong();
    // "Treasure Hunter" granted as a picked card grants it, with its shipped raise.
    Game::ScrollManager& scrolls = *Game::ScrollManager::Instance();
    const Game::ScrollData* hunter = scrolls.GetScroll("TreasureExtraDrop");
    ASSERT_NE(hunter, nullptr);
    Game::PlayerData& sheet = Run().m_PlayerData();
    const float chance = sheet.ExtraDropChestChance;
    Bus::Send<Bus::GetScroll>(Bus::ScrollList{hunter});
    EXPECT_TRUE(scrolls.ContainScroll(hunter->Config.get()));
    EXPECT_NEAR(sheet.ExtraDropChestChance - chance, hunter->Config->CurrentLevelValue(), 1e-6f);
    EXPECT_NEAR(sheet.ExtraDropChestChance.Value(), 0.1f, 1e-6f) << "the shipped raise";

    std::vector<Kill> kills;
    WatchBrutes(kills);
    std::size_t checked = 0;
    std::vector<Game::BuffItem*> doubled;
    ASSERT_TRUE(Walk(
        [&] {
            for (; checked < kills.size(); ++checked) {
                std::vector<Game::BuffItem*> chests = ChestsOf(kills[checked]);
                if (chests.size() == 2u) {
                    doubled = chests;
                    return true;
                }
            }
            return false;
        },
        40000, SteerForCrowds))
        << kills.size() << " brutes fell, none left two chests";
    const Kill& kill = kills[checked];
    EXPECT_EQ(kill.eventType, Game::EventType::MassiveEnemy);
    std::vector<glm::vec3> offsets;
    for (const Game::BuffItem* one : doubled) {
        offsets.push_back(one->GetSceneObject().GetTransform().Position() - kill.position);
        EXPECT_FALSE(one->buffKey.empty()) << "each chest carries its own buff";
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
