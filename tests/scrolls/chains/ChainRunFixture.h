// A run for the weapon chains: the run scene's managers built by the game's own builder on the
// shipped data, the game's own hero made by the run from its configuration, the scroll manager
// over the shipped catalogue, enemies with bodies the hero's arrows and swords
// hit, and a fixed 1/60 s frame step.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "creatures/CreatureConfig.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/tables/TableSource.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/RunRandom.h"
#include "run/status/AbnormalStatusManager.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "tests/support/BossFight.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game::ChainTest {

/// One health change an enemy took, as its health channel saw it.
struct Hit {
    BaseEnemy* enemy = nullptr;
    DamageOrigin origin = DamageOrigin::Arrow;
    std::int64_t change = 0;
    bool crit = false;
};

class ChainRunFixture : public ::testing::Test {
protected:
    static constexpr int kStartFrames = 62;  // the hero arms its swords after 1 s

    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        RunRandom::Seed(20261228u);
        std::ifstream in(std::filesystem::path(QUARN_SOURCE_DIR) /
                         "data/config/scroll_container.json");
        TableSource source{"scroll_container.json"};
        catalogue = Game::ScrollContainer::Load(nlohmann::ordered_json::parse(in), source);
        catalogue.InitDict();

        // The run's managers from the run scene's own builder; the world generator is a bare
        // one (no areas are laid out), as the tests place their own enemies.
        managers.emplace(world);
        run = &managers->Run();
        run->m_WorldGenerator =
            &world.CreateObject("WorldGenerator").AddComponent<WorldGenerator>();
        run->m_WorldGenerator->gameManager = run;
        scrolls = run->m_ScrollManager.Get();
        ASSERT_NE(scrolls, nullptr) << "the run scene's scroll manager";
        scrolls->SetCatalogue(&catalogue);
        spawner = run->m_MonsterSpawnManager.Get();
        ASSERT_NE(spawner, nullptr) << "the run scene's enemy spawner";
        bosses.emplace(world, *run, *spawner, [this] { driver.RunFrames(1); });
        driver.RunFrames(1);
    }
    void TearDown() override {
        // The catalogue's assets outlive the world in the game; here they go first, so they
        // let go of the run's hero before it is destroyed.
        if (scrolls != nullptr) {
            scrolls->ResetScroll();
        }
        bosses.reset();
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    BaseHero& Hero() const { return *run->GameData().Hero(); }
    PlayerData& Sheet() const { return run->m_PlayerData(); }
    glm::vec3 HeroAt() const { return Hero().GetTransform().Position(); }

    /// The chain of that catalogue name ("Weapon_ThunderArrow").
    BaseLevelScroll& Chain(const std::string& name) {
        const ScrollData* entry = catalogue.GetByName(name);
        EXPECT_NE(entry, nullptr) << name;
        auto* chain =
            entry != nullptr ? dynamic_cast<BaseLevelScroll*>(entry->Config.get()) : nullptr;
        EXPECT_NE(chain, nullptr) << name;
        return *chain;
    }
    /// The scroll of that catalogue name as its class.
    template <class T>
    T& Scroll(const std::string& name) {
        const ScrollData* entry = catalogue.GetByName(name);
        EXPECT_NE(entry, nullptr) << name;
        auto* scroll = entry != nullptr ? dynamic_cast<T*>(entry->Config.get()) : nullptr;
        EXPECT_NE(scroll, nullptr) << name;
        return *scroll;
    }
    /// The chain's level asset (1 .. 7) as its class.
    template <class T>
    T& Level(const std::string& chain, int level) {
        auto* asset =
            dynamic_cast<T*>(Chain(chain).levelScrolls[static_cast<std::size_t>(level - 1)].get());
        EXPECT_NE(asset, nullptr) << chain << " level " << level;
        return *asset;
    }
    /// Grants the scroll of that name times times, as picking its card does.
    void Grant(const std::string& name, int times = 1) {
        const ScrollData* entry = catalogue.GetByName(name);
        ASSERT_NE(entry, nullptr) << name;
        for (int i = 0; i < times; ++i) {
            scrolls->TriggerScroll(entry->Config.get());
        }
    }

    /// A ready enemy of that health at an offset from the hero from the run's spawner (its pool,
    /// its death routing), with a body the hero's projectiles hit and the enemy's own status
    /// set; every health change it takes is recorded in hits. The frames the spawn takes run.
    BaseEnemy& SpawnEnemy(const glm::vec3& offset, std::int32_t health = 1000000000,
                          Quarn::Enemy::EnemyType type = Quarn::Enemy::EnemyType::NormalEnemy,
                          const std::string& area = "1_0") {
        return SpawnOf(EnemyOf(health), offset, type, area);
    }
    /// An enemy far ahead of the hero (out of its weapons' reach) killed by a hit of that
    /// origin through its damage channel: the run hears its death and its spawner takes it back
    /// into its pool, from which the next one comes.
    void KillAnEnemy(DamageOrigin origin = DamageOrigin::Arrow) {
        if (fodder_ == nullptr) {
            fodder_ = EnemyOf(100);
        }
        BaseEnemy& enemy = SpawnOf(fodder_, {0.0f, 0.0f, 60.0f});
        Testing::KillByHit(enemy, origin);
        if (!enemy.IsDead()) {
            throw std::runtime_error("the enemy did not die of its hit");
        }
    }
    /// A boss of that type from the run's spawner in that area, far ahead of the hero (out of
    /// its weapons' reach); a big boss waits for its meeting before it takes hits.
    BaseEnemy& SpawnBoss(Quarn::Enemy::EnemyType type, const std::string& area = "1_0",
                         std::int32_t health = 1000) {
        return SpawnEnemy({0.0f, 0.0f, 60.0f}, health, type, area);
    }
    /// The hero, in that area, walks into the area's boss zone: the run meets the area's first
    /// live boss.
    void MeetBoss(const std::string& area = "1_0") { bosses->Meet(Hero().GetSceneObject(), area); }
    /// The boss killed through its damage channel, a big one met first as the run meets it; its
    /// spawner tells the run of the death and takes it back into its pool.
    void KillBoss(BaseEnemy& boss) {
        if (Quarn::Enemy::IsBigBossType(boss.EnemyType()) && !boss.isReady) {
            MeetBoss(boss.AreaID);
        }
        Testing::BossArena::Kill(boss);
    }
    /// The recorded changes of that origin (and enemy, when given).
    std::vector<Hit> HitsOf(DamageOrigin origin, const BaseEnemy* enemy = nullptr) const {
        std::vector<Hit> found;
        for (const Hit& hit : hits) {
            if (hit.origin == origin && (enemy == nullptr || hit.enemy == enemy)) {
                found.push_back(hit);
            }
        }
        return found;
    }
    /// Steps until some change of that origin is recorded (at most frames frames).
    bool RunUntilHit(DamageOrigin origin, int frames = 600) {
        return driver.RunUntil([&] { return !HitsOf(origin).empty(); }, frames);
    }
    /// Steps until a critical hit of that origin is recorded after those already recorded (at
    /// most frames frames).
    bool RunUntilCrit(DamageOrigin origin, int frames = 1800) {
        const auto crits = [this, origin] {
            std::size_t count = 0;
            for (const Hit& hit : hits) {
                count += hit.origin == origin && hit.crit ? 1 : 0;
            }
            return count;
        };
        const std::size_t before = crits();
        return driver.RunUntil([&] { return crits() > before; }, frames);
    }

    /// An enemy configuration of that health whose body the hero's projectiles hit.
    static std::shared_ptr<Creature::Enemy::EnemyConfig> EnemyOf(std::int32_t health) {
        auto config = std::make_shared<Creature::Enemy::EnemyConfig>();
        config->ID = "dummy";
        config->MaxHealth = health;
        config->Attack = 0;
        config->AssetRefPrefab3D =
            Engine::ObjectTemplate("Body_dummy", [](Engine::SceneObject& root) {
                root.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.8f));
                auto& statuses = root.AddComponent<AbnormalStatusManager>();
                root.AddComponent<BaseEnemy>().castedStatusManager = &statuses;
            });
        return config;
    }
    BaseEnemy& SpawnOf(const std::shared_ptr<Creature::Enemy::EnemyConfig>& config,
                       const glm::vec3& offset,
                       Quarn::Enemy::EnemyType type = Quarn::Enemy::EnemyType::NormalEnemy,
                       const std::string& area = "1_0") {
        BaseEnemy* made = nullptr;
        tasks.push_back(spawner->CreateMonster(config, nullptr, HeroAt() + offset, area, type, 1.0f,
                                               1.0f, [&made](BaseEnemy* enemy) { made = enemy; }));
        for (int frame = 0; frame < 5 && made == nullptr; ++frame) {
            driver.RunFrames(1);
        }
        if (made == nullptr) {
            throw std::runtime_error("the enemy did not spawn");
        }
        // Each life starts with its own health channel: the recorder joins every one.
        made->OnHealthValueChange.Add(
            [this, made](IWeapon*, DamageOrigin origin, std::int64_t change, bool crit, bool) {
                hits.push_back({made, origin, change, crit});
            });
        return *made;
    }

    ScrollContainer catalogue;  // outlives the world, as the loaded catalogue outlives runs
    Engine::World world;
    Engine::HeadlessDriver driver{world};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    ScrollManager* scrolls = nullptr;
    MonsterSpawnManager* spawner = nullptr;
    std::deque<Engine::Task<void>> tasks;
    std::vector<Hit> hits;
    std::optional<Testing::BossArena> bosses;  // the boss fights of the run

private:
    std::shared_ptr<Creature::Enemy::EnemyConfig> fodder_;
};

}  // namespace Quarn::Game::ChainTest
