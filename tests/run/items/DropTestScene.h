// A run scene for the drop tests: the run manager and its managers as the run scene builds them
// (the item manager with the game's pickup templates, the experience manager), a hero body,
// stepped at a fixed 1/50 s.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/run/items/ItemContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/config/DropItemConfig.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/exp/ExpManager.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game::Testing {

// Builds a small run by hand, so that a test can kill an enemy or send an event and follow what
// comes of it. Heroes and enemies made here are given the run manager, which holds the item
// manager, which in turn has the templates and pools that drops come from. Tests advance time
// through the driver in steps of kStep, then read the outcome from the player sheet, the item pool
// or the experience manager.
constexpr float kStep = 1.0f / 50.0f;

/// An enemy configuration as the spawner's enemies carry it.
struct DropEnemyConfig : Creature::Enemy::EnemyConfig {};

class DropTestScene {
public:
    DropTestScene() {
        Engine::PhysicsLayers::ResetToDefaults();
        Framework::SingletonWorld::Set(&world);
        world.GetTime().fixedDeltaTime = kStep;
        managers.emplace(world);
        run = &managers->Run();
        // The tests place their own hero body (or none): the run spawns none of its own.
        run->m_heroConfig = nullptr;
        // The run scene's item drops on the shipped drop configuration and pickup templates.
        items = run->GetItemManager();
        itemRoot = items->m_ItemRoot.Get();
        registries = items->GetSceneObject().GetComponent<Content::ItemRegistries>();
        items->random = &random;
        exp = ExpManager::Instance();
        // The level table the play state would hand it: a level every 10, 20, 30 experience.
        exp->requireExpTable = {0, 10, 20, 30, 2147483647};
        driver.RunFrames(1);  // every manager starts
    }
    ~DropTestScene() {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
        Engine::PhysicsLayers::ResetToDefaults();
    }

    /// A hero body at where, recorded as the run's hero.
    BaseHero& MakeHero(const glm::vec3& where) {
        Engine::SceneObject& body = world.CreateObject("Hero");
        body.GetTransform().SetPosition(where);
        body.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        body.AddComponent<Engine::PhysicsBody>();
        BaseHero& hero = body.AddComponent<BaseHero>();
        hero.gameManager = run;
        run->GameData().SetHero(Engine::Ref<BaseHero>(&hero));
        return hero;
    }

    /// A ready enemy of that type at where, announced to the run manager as the spawner does.
    BaseEnemy& MakeEnemy(Enemy::EnemyType type, const glm::vec3& where,
                         const std::string& dropItem = "", int expValue = 3) {
        auto config = std::make_shared<DropEnemyConfig>();
        config->MaxHealth = 10;
        config->Exp = expValue;
        config->DropItem = dropItem;
        Engine::SceneObject& object = world.CreateObject("Enemy");
        object.GetTransform().SetPosition(where);
        BaseEnemy& enemy = object.AddComponent<BaseEnemy>();
        enemy.gameManager = run;
        enemy.Init(config, 1.0f, 1.0f);
        // Written after Init, so expValue stands whatever Init made of the configuration.
        enemy.Exp = expValue;
        enemy.InitType(type);
        // Comes last, so the run manager is handed an enemy with its health, experience and type
        // already set.
        run->OnGenerateNewEnemy(&enemy);
        return enemy;
    }

    // Coins and orbs share this pool: a kill with 5 coins and 4 orbs counts 9 spawned. Named items
    // are not in it.
    Engine::NamedObjectPool& Pool() { return registries->Pools().Pool("ItemPool"); }
    PlayerData& Sheet() { return run->m_PlayerData(); }

    Engine::World world;
    Engine::HeadlessDriver driver{world, kStep};
    Engine::Random random{42};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    Content::ItemRegistries* registries = nullptr;
    Engine::SceneObject* itemRoot = nullptr;
    ItemManager* items = nullptr;
    ExpManager* exp = nullptr;
};

}  // namespace Quarn::Game::Testing
