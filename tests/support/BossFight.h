// BossFight: a boss met and beaten the way a run meets and beats one: the boss comes from the
// run's enemy spawner, the hero walks into the shipped boss-stop zone of the boss's area, and
// the boss falls to a hit through its damage channel (its spawner then hears the death, tells
// the run and takes it back into its pool).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/run/world/WorldContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/EnemyType.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/GameManager.h"
#include "run/world/AreaNode.h"
#include "run/world/BossStageZone.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Testing {

/// Lays the shipped boss-stop zone of area on the lane just ahead of the hero, steps the hero
/// into it for the frames (step runs one) that take a physics step and back to where it stood;
/// the zone then goes. The zone
/// announces the first live boss of that area in the hero's run (none when there is none) as the
/// run's big-boss meeting. The hero's object needs its touch volume, as the shipped hero has.
template <class Step>
void WalkIntoBossZone(Engine::World& world, Engine::SceneObject& hero, const std::string& area,
                      Step&& step) {
    Engine::SceneObject* zone = Content::BossStageZoneTemplate().Instantiate(world, nullptr);
    if (zone == nullptr || zone->GetComponent<Game::BossStageZone>() == nullptr) {
        throw std::runtime_error("the boss-stop zone template built no zone");
    }
    zone->GetComponent<Game::BossStageZone>()->areaIdx = area;
    // Back to its place on its parent (the hero node, which may run on meanwhile) afterwards.
    const glm::vec3 stood = hero.GetTransform().LocalPosition();
    const glm::vec3 inside = hero.GetTransform().Position() + glm::vec3(0.0f, 0.0f, 2.0f);
    zone->GetTransform().SetPosition(inside);
    hero.GetTransform().SetPosition(inside);
    // Touches are found by the fixed physics steps, which a short frame may not reach.
    const double before = world.GetTime().fixedTime;
    for (int frame = 0; frame < 10 && world.GetTime().fixedTime == before; ++frame) {
        step();
    }
    hero.GetTransform().SetLocalPosition(stood);
    zone->Destroy();
    if (world.GetTime().fixedTime == before) {
        throw std::runtime_error("no physics step ran while the hero stood in the boss zone");
    }
}

/// One hit of the enemy's whole health through its damage channel, as a weapon's killing blow.
inline void KillByHit(Game::BaseEnemy& enemy,
                      Game::DamageOrigin origin = Game::DamageOrigin::Arrow) {
    enemy.OnHealthValueChange.Invoke(nullptr, origin, -enemy.CurrentHealth(), false, false);
}

/// The touch volume of the shipped hero (a trigger ball and a body) on a hero's object, so
/// that it walks into the run's triggers.
inline void GiveTouchVolume(Engine::SceneObject& hero) {
    auto& feel = hero.AddComponent<Engine::SphereCollider>();
    feel.SetRadius(0.45f);
    feel.SetTrigger(true);
    hero.AddComponent<Engine::PhysicsBody>();
}

/// A run's boss fights on the game's own path: bosses of configurations of their own (a bare
/// body) from the run's spawner, the world standing in the boss's area as the hero's portal
/// leaves it, the hero's walk into that area's boss zone and the kill through the damage channel.
class BossArena {
public:
    /// step runs one frame of the run's world.
    BossArena(Engine::World& world, Game::GameManager& run, Game::MonsterSpawnManager& spawner,
              std::function<void()> step)
        : world_(world), run_(&run), spawner_(&spawner), step_(std::move(step)) {}
    ~BossArena() {
        // The world may outlive the arena's nodes.
        if (Game::WorldGenerator* generator = Generator(); generator != nullptr) {
            for (const Game::AreaNode& node : areas_) {
                if (generator->curAreaNode == &node) {
                    generator->curAreaNode = nullptr;
                }
            }
        }
    }
    BossArena(const BossArena&) = delete;
    BossArena& operator=(const BossArena&) = delete;

    /// A boss named id of that type and health in that area, spawned and ready for play (the
    /// frames its pool takes are run). A big boss waits for its meeting before it takes hits.
    Game::BaseEnemy& Spawn(Quarn::Enemy::EnemyType type, const std::string& area,
                           std::int32_t health = 100,
                           const glm::vec3& position = glm::vec3(5.0f, 0.0f, 6.0f),
                           const std::string& id = "Warlord") {
        auto config = std::make_shared<Creature::Enemy::EnemyConfig>();
        config->ID = id;
        config->MaxHealth = health;
        const std::string body = "Body_" + id;
        const auto build = [](Engine::SceneObject& root) { root.AddComponent<Game::BaseEnemy>(); };
        config->AssetRefPrefab3D = Engine::ObjectTemplate(body, build);
        // A spawner that loads bodies by key (the run scene's) finds it where the content's are.
        if (Engine::TemplateRegistry* templates = spawner_.Get()->templates;
            templates != nullptr && !templates->Contains(body)) {
            templates->Register(body, build);
        }
        Game::BaseEnemy* made = nullptr;
        tasks_.push_back(
            spawner_.Get()->CreateMonster(config, nullptr, position, area, type, 1.0f, 1.0f,
                                          [&made](Game::BaseEnemy* enemy) { made = enemy; }));
        for (int frame = 0; frame < 5 && made == nullptr; ++frame) {
            step_();
        }
        if (made == nullptr) {
            throw std::runtime_error("the boss " + id + " did not spawn");
        }
        return *made;
    }

    /// The world stands in that area, as it does once the hero's portal led there.
    void EnterArea(const std::string& area) {
        Game::WorldGenerator* generator = Generator();
        if (generator == nullptr) {
            throw std::runtime_error("the run has no world generator");
        }
        areas_.emplace_back(1, area);
        generator->curAreaNode = &areas_.back();
    }

    /// The hero, in that area, walks into the area's boss zone: the run meets its first live
    /// boss (none when it has none).
    void Meet(Engine::SceneObject& hero, const std::string& area) {
        EnterArea(area);
        WalkIntoBossZone(world_, hero, area, step_);
    }

    /// A big boss of that area met by the hero.
    Game::BaseEnemy& MeetBigBoss(Engine::SceneObject& hero, const std::string& area,
                                 std::int32_t health = 100, const std::string& id = "Warlord") {
        Game::BaseEnemy& boss = Spawn(Quarn::Enemy::EnemyType::LevelBoss, area, health,
                                      glm::vec3(5.0f, 0.0f, 6.0f), id);
        Meet(hero, area);
        return boss;
    }

    /// The boss falls to one hit through its damage channel.
    static void Kill(Game::BaseEnemy& boss) {
        KillByHit(boss);
        if (!boss.IsDead()) {
            throw std::runtime_error("the boss did not die of its hit (not met yet?)");
        }
    }

private:
    Game::WorldGenerator* Generator() const {
        Game::GameManager* run = run_.Get();
        return run != nullptr ? run->m_WorldGenerator.Get() : nullptr;
    }

    Engine::World& world_;
    Engine::Ref<Game::GameManager> run_;
    Engine::Ref<Game::MonsterSpawnManager> spawner_;
    std::function<void()> step_;
    std::deque<Game::AreaNode> areas_;
    std::deque<Engine::Task<void>> tasks_;
};

}  // namespace Quarn::Testing
